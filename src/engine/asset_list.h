#pragma once
// The asset list of an asset root ("assets.list"): every file the build made, each with the checksum
// (BLAKE2b-256) of the file as built. The game checks every asset against it once, at start, and never
// decodes a file that differs from the game's own (a damaged image can hang the system's image library) or
// one the list does not name.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AssetListEntry {
    std::string path;      // relative to the root, "object/grass/grass.png"
    std::string checksum;  // 64 lower-case hex digits; empty in a list without checksums
};

struct AssetList {
    std::vector<AssetListEntry> entries;
    /// Lines that name no path inside the root ("../x", "/etc/passwd"), as written.
    std::vector<std::string> bad_lines;
    /// Some entry has a checksum: only then are files checked (an entry without one is damaged, and
    /// a file the list does not name is refused).
    bool checksummed = false;
};

/// Reads `root`/assets.list: lines "CHECKSUM  PATH" (as b2sum writes them) or "PATH" alone.
/// nullopt when there is no list to read.
std::optional<AssetList> read_asset_list(const std::filesystem::path& root);

/// The BLAKE2b-256 of a file's bytes as 64 lower-case hex digits, as "b2sum -l 256" gives it; ""
/// when it cannot be read.
std::string file_checksum(const std::filesystem::path& file);

/// A listed file that cannot be used as it is.
struct AssetDamage {
    std::string path;  // relative to the root
    std::string why;   // "missing", "differs from the game's own file"
};

/// Each listed file checked against its checksum (a list without checksums: only that it is there).
std::vector<AssetDamage> verify_assets(const std::filesystem::path& root, const AssetList& list);

/// Begins checking the current asset root on a thread of its own, so the start goes on meanwhile:
/// asset_damage waits for it, asset_refusal checks its one file itself until it is done. Without it
/// both check the whole root at their first call.
void start_asset_check();

/// The damage of the current asset root, checked once (again only when the root changes).
const std::vector<AssetDamage>& asset_damage();

/// Why `file` must not be decoded, or "" when it may: a file of the current asset root that differs
/// from its checksum, is missing, or is not in a checksummed list. Files outside the root, and every
/// file of a root whose list has no checksums, may be decoded.
std::string asset_refusal(const std::filesystem::path& file);

/// The damage in words, one sentence for the player and the log ("" when nothing is damaged):
/// "2 of the game's files are damaged and are not used: a.png (differs ...), b.ogg (missing).
/// Installing the game again mends them."
std::string damage_summary(const std::vector<AssetDamage>& damage);

}  // namespace engine
