#pragma once
// A session of the game without the front screens: a player signed in by mail address, a day's dive
// opened directly, and the run driven by the window or by a script, with state dumps and a recording
// that replays it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/script.h"

namespace engine {
class App;
}

/// What a session starts from and how it runs; empty fields take the script's start lines, then the
/// defaults (player "player@localhost", the profile's day, a seed from the clock).
struct SessionOptions {
    std::string player;
    std::optional<int> day;
    std::optional<std::uint64_t> seed;
    std::optional<script::Script> script;
    std::filesystem::path dump_state;
    std::filesystem::path record;
    /// Ends the run after this many ticks.
    std::optional<std::uint64_t> ticks;
    /// The last frame, written when the run ends.
    std::filesystem::path screenshot;
    /// A front screen's prefab to start on instead of a dive ("front/sign_in"): no day is set up, and
    /// nobody is signed in by the session unless a player is named (`player` or the script's); the
    /// script goes through the screens as a player would.
    std::string front_screen;
    /// The dive opens with its pause menu open (--screen pause).
    bool pause_menu = false;
    /// The bot plays the dive (its day and seed are the session's) and the run ends when it is over;
    /// how it went is printed as one line on standard output.
    std::optional<std::uint64_t> autoplay_ticks;
    bool autoplay = false;
    bool autoplay_surfacing = false;
};

inline constexpr const char* kDefaultPlayer = "player@localhost";

/// Signs the player in (the file loaded when there is one, else a first game made and saved), applies
/// the day, opens its dive and runs until the script, the tick count, a quit or the window ends it.
/// Returns the exit code: 0; 1 when the player's file cannot be read here or the screenshot not
/// written; 2 for a fault of the script's (a node it names is missing, a dump it cannot write).
int run_session(engine::App& app, const SessionOptions& options);

/// Checks that a file can be written where a path points (its folder exists); "" when it can.
std::string check_writable(const std::filesystem::path& file);
