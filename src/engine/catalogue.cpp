/*
 * Looks up texts by key in JSON tables, one file per locale, with English underneath. Lookups and
 * locale changes both pass through ensure_loaded, which reads the files once and then does nothing
 * until the loaded flag is dropped. A text missing from the current table is sought in the English
 * one, and failing that the key itself is returned.
 */
#include "engine/catalogue.h"

#include <nlohmann/json.hpp>

#include "engine/asset_root.h"
#include "engine/json_file.h"

namespace engine {

namespace {

constexpr std::string_view kEnglish = "en";

// Locale names end up in a file path: only plain names such as "en" or "pt_BR" are accepted.
bool plain_name(std::string_view name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// An empty result means the entry is good; read() leaves out an entry with a fault and keeps the
// rest of the file. Lengths count bytes, so accented letters in UTF-8 use up more than one.
std::string catalogue_entry_fault(const std::string& key, const nlohmann::json& text) {
    if (key.empty()) return "an empty key";
    if (key.size() > kMaxCatalogueKey)
        return "the key \"" + key.substr(0, 40) + "...\" is longer than " + std::to_string(kMaxCatalogueKey) +
               " bytes";
    if (!text.is_string()) return "the text of \"" + key + "\" is not a string";
    if (text.get_ref<const std::string&>().size() > kMaxCatalogueText)
        return "the text of \"" + key + "\" is longer than " + std::to_string(kMaxCatalogueText) + " bytes";
    return {};
}

Catalogue::Catalogue(std::filesystem::path locale_dir) : locale_dir_(std::move(locale_dir)) {}

std::filesystem::path Catalogue::dir() const {
    return locale_dir_ ? *locale_dir_ : asset_path("locale");
}

std::optional<Catalogue::Table> Catalogue::read(std::string_view name) const {
    if (!plain_name(name)) return std::nullopt;
    const std::optional<nlohmann::json> doc = read_json_file(dir() / (std::string(name) + ".json"));
    if (!doc || !doc->is_object()) return std::nullopt;
    Table table;
    for (const auto& [key, value] : doc->items()) {
        if (catalogue_entry_fault(key, value).empty()) table.emplace(key, value.get<std::string>());
    }
    return table;
}

void Catalogue::ensure_loaded() {
    if (loaded_) return;
    // Set before reading, so a missing or broken file is not tried again at each lookup.
    loaded_ = true;
    ++generation_;
    loaded_from_ = dir();
    // Keeps the name as wanted, before the fallback below may change it. With no readable "xx"
    // file, asked_ stays "xx" while locale_ becomes "en", so set_locale("xx") again returns early
    // instead of rereading.
    asked_ = locale_;
    english_ = read(kEnglish).value_or(Table{});
    // Stays empty for English, whose lookups fall through to english_.
    current_.clear();
    if (locale_ != kEnglish) {
        if (auto table = read(locale_)) {
            current_ = std::move(*table);
        } else {
            locale_ = std::string(kEnglish);
        }
    }
}

void Catalogue::set_locale(std::string_view name) {
    const std::string wanted = plain_name(name) ? std::string(name) : std::string(kEnglish);
    // The same locale from the same folder is already loaded: every settings load asks again.
    if (loaded_ && wanted == asked_ && loaded_from_ == dir()) return;
    locale_ = wanted;
    loaded_ = false;
    ensure_loaded();
}

void Catalogue::reload() {
    loaded_ = false;
    ensure_loaded();
}

std::string Catalogue::tr(std::string_view key) {
    ensure_loaded();
    if (auto it = current_.find(key); it != current_.end()) return it->second;
    if (auto it = english_.find(key); it != english_.end()) return it->second;
    return std::string(key);
}

Catalogue& catalogue() {
    static Catalogue shared;
    return shared;
}

}  // namespace engine
