#pragma once
// The player's files: the file name a mail address gives, the two generations every save keeps, and
// what the store's last save or load found, for the screens to tell the player.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

/// A mail address as addresses are compared: spaces at both ends trimmed, the letters A to Z in lower
/// case. Other letters are kept as typed.
std::string normalised_mail(std::string_view mail);

/// The name of a player's file in the data directory: the normalised address with every byte outside
/// a-z, 0-9, "@", ".", "_", "+", "-" (and a "." in front) written as "%XX", then ".diver". Two addresses
/// that differ after normalising never share a name, and the address can be read back from it.
std::string player_file_name(std::string_view mail);

/// The normalised address a name made by player_file_name stands for; "" for any other name.
std::string mail_of_player_file(std::string_view name);

/// The file name's longest allowed length, the ending of the previous generation included.
inline constexpr std::size_t kMaxPlayerFileName = 255;
/// The ending of a file's previous generation, added to the file's own name.
inline constexpr std::string_view kPreviousEnding = ".previous";

/// True when a player file for this mail address exists in the data directory (readable or not),
/// under its name or under a name an older version gave it.
bool player_file_exists(const std::string& mail);

/// Why a save failed.
enum class SaveProblem {
    none,
    disk_full,
    not_writable,  // read-only, or no permission
    no_folder,     // the data folder is missing or is not a folder
    no_device,     // the device's identifier, which locks the files, cannot be had
    name_refused,  // the address cannot name a file
    taken,         // a first game, never saved, whose address has a saved file now: it is not replaced
    other,
};

/// What the last save_game found (none when it saved).
SaveProblem last_game_save_problem();
/// What the last save_settings found (none when it saved).
SaveProblem last_settings_save_problem();
/// Whether saving is possible right now: the folder, the identifier and a trial write.
SaveProblem saving_problem();

/// What a load found of a file and its previous generation.
enum class LoadFound {
    missing,       // no file
    latest,        // the latest save opened
    previous,      // the latest did not open; the previous generation did
    damaged,       // neither opened; the latest was written here and changed since
    other_device,  // neither opened; the latest was written on another device
    undecided,     // neither opened; an older file, damaged or from another device
    no_device,     // the device's identifier cannot be had right now
    refused,       // the address names no file
};

struct LoadReport {
    LoadFound found = LoadFound::missing;
    LoadFound latest = LoadFound::missing;  // what the latest file alone gave
    std::string restored_when;              // when found is previous: when that save was made, local time
};

/// What the last load_game found.
const LoadReport& last_game_load();
/// What the last load_settings found of the settings file and of the remembered-password file.
const LoadReport& last_settings_load();

/// Removes the settings' remembered-password file and its previous generation (when saving them
/// fails, a full disk still lets them go). True when neither is left.
bool remove_remembered_password();

/// Moves the files of `mail` that do not open aside, renamed with today's date (they are kept, never
/// removed), so that the address can start afresh. True when no file under the address is left;
/// `moved` receives the new name of the latest file.
bool move_player_files_aside(const std::string& mail, std::string* moved = nullptr);

/// Copies the file at `path` to its previous generation when `good` says its bytes are whole, before
/// the file is replaced; the copy is itself crash-safe. Used by every file that keeps two generations.
void keep_previous_generation(const std::filesystem::path& path,
                              const std::function<bool(std::string_view)>& good);

/// Local time of a file's last change as "YYYY-MM-DD HH:MM"; "" when unknown.
std::string file_time_text(const std::filesystem::path& path);

/// The save problem of the last write of this thread.
SaveProblem save_problem_of_last_write();
