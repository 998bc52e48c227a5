#pragma once
// The run of the front screens: start-up, the signed-in player, saving, and the few things the screens
// ask of the program around them (fullscreen, quitting).
#include <functional>
#include <string>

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

/// Saves the profile after a change of saved fields (never the preview's).
void save_profile();

/// Fullscreen on or off: the setting, the settings file and the window.
void set_fullscreen(bool on);

/// Asks the program to end.
void quit();

}  // namespace front
