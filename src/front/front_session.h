#pragma once
// The run of the front screens: start-up, the signed-in player, saving, and the few things the screens
// ask of the program around them (fullscreen, quitting).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "global/player_files.h"

namespace front {

/// What the program running the screens does for them; empty functions do nothing (tests, headless).
struct Host {
    std::function<void(bool)> set_fullscreen;
    std::function<void()> quit;
};
Host& host();

/// Who the game starts for.
enum class StartUp {
    player,    // a person: the system's language at the first start, the player's preferences
    scripted,  // a script, which must play the same everywhere: neither of those
};

/// Start-up, before the first screen: the settings are loaded and their language applied; for a player,
/// at the very first start (no settings file yet) the system's language is taken when a catalogue
/// exists for it and the settings are written; the front's bindings are added to the game's keys and,
/// for a player, the preferences applied.
void start_up(StartUp who = StartUp::player);

/// The first screen's prefab: the menu when "remember me" signed the player in, else the sign-in.
std::string first_screen();

/// A player is signed in (or the preview profile stands in).
bool signed_in();

/// The preview profile: a made-up player who is never saved, for looking at the screens
/// (`--screen`); signed in only when nobody is.
void sign_in_preview();
bool is_preview();

/// Saves the profile after a change of saved fields (never the preview's): false when it could not be
/// written. What is in memory stays, and every later save writes it all again.
bool save_profile();
/// The same, and a failure is posted as a notice that says what is kept (`kept_key`, a catalogue key).
bool save_profile_or_tell(std::string_view kept_key = "LC_SAVE_KEPT_PROGRESS");
/// True while the last save of the profile failed.
bool profile_unsaved();
/// Saves the settings; a failure is posted as a notice that the setting is kept until the game ends.
bool save_settings_or_tell();

/// The words for a failed save: "Could not save: <why>. <what is kept>; <what the player can do>."
std::string save_failure_text(SaveProblem why, std::string_view kept_key);

/// A message for the front screen that shows now or next, as a warning; notices wait in turn, each
/// shown for its time (words already waiting are not queued twice).
void post_notice(std::string text);
/// The oldest notice waiting, taken away.
std::optional<std::string> take_notice();

/// Whether anything this run does can be kept; when not, the words that say so (also on stderr).
std::string nothing_kept_text();

/// Fullscreen on or off: the setting, the settings file and the window.
void set_fullscreen(bool on);

/// Asks the program to end.
void quit();

}  // namespace front
