#pragma once
// Texts of the game by catalogue key, one JSON file per locale ("locale/<name>.json").
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

/// Longest key and text a catalogue holds; longer entries are faults of the file and are left out.
inline constexpr std::size_t kMaxCatalogueKey = 256;
inline constexpr std::size_t kMaxCatalogueText = std::size_t{64} * 1024;

/// Why a catalogue entry cannot be used ("" when it can): an empty or overlong key, a text that is not
/// a string or is overlong.
std::string catalogue_entry_fault(const std::string& key, const nlohmann::json& text);

// The text catalogue: tr(key) in the current locale, English where the locale lacks a key, the key itself
// where English lacks it too. A locale whose file is missing or unreadable keeps English.
class Catalogue {
  public:
    // Reads the catalogue files from `locale_dir`; by default the asset root's "locale" folder at the time
    // of each load.
    Catalogue() = default;
    explicit Catalogue(std::filesystem::path locale_dir);

    // Switches to the named locale; an empty, unknown or unreadable one falls back to English. The
    // locale already loaded from the same folder is not read again (reload() reads it again).
    void set_locale(std::string_view name);
    const std::string& locale() const { return locale_; }
    std::string tr(std::string_view key);
    // Reads the files again (after the asset root has moved).
    void reload();
    // Changes whenever the texts may have changed (a load, a new locale): a cache of translations made
    // under another value is stale.
    std::uint64_t generation() const { return generation_; }

  private:
    // Looked up by a key's view, without making a string of it first (the HUD asks every tick).
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Table = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    std::filesystem::path dir() const;
    std::optional<Table> read(std::string_view name) const;
    void ensure_loaded();

    std::optional<std::filesystem::path> locale_dir_;
    std::string locale_ = "en";
    std::string asked_;                  // the locale the last load was asked for (locale_ may be English)
    std::filesystem::path loaded_from_;  // the folder of the last load
    Table english_;
    Table current_;
    bool loaded_ = false;
    std::uint64_t generation_ = 0;
};

// The catalogue the whole game reads through tr().
Catalogue& catalogue();

}  // namespace engine
