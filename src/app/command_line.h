#pragma once
// The game's command line: what a run of deephaul is asked to do.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/app.h"

/// What the command line asks for.
struct CommandLine {
    engine::AppOptions app;
    bool help = false;
    bool version = false;
    bool check_data = false;
    std::optional<bool> fullscreen;  // set by --fullscreen / --windowed, else the game's setting decides
    /// The scene to open instead of the game's first screen ("sandbox", "actors"); empty for the game itself.
    std::string scene;
    /// A front screen to open at once with a preview profile when nobody is signed in ("shop").
    std::string screen;
    /// The actors' scene: the diver's look (1 to 8), and whether the diver starts under water.
    std::optional<int> skin;
    bool under_water = false;
    bool lineup = false;
    /// The actors' scene: the view scale of the diver's camera (0.5 looks twice as close).
    std::optional<double> zoom;
    // The dive a run opens directly, and how it is driven (scripted runs).
    std::string player;                           // --player MAIL
    std::optional<int> day;                       // --day N
    std::optional<std::uint64_t> seed;            // --seed S
    std::filesystem::path script;                 // --script FILE
    std::filesystem::path dump_state;             // --dump-state PATH
    std::filesystem::path record;                 // --record PATH
    bool autoplay = false;                        // --autoplay: the bot plays the dive
    std::optional<std::uint64_t> autoplay_ticks;  // --autoplay-ticks N
    bool autoplay_surfacing = false;              // --autoplay-surfacing
    std::string error;                            // non-empty: the line could not be understood
};

/// Reads the options; an unknown option or a bad value fills `error`.
CommandLine parse_command_line(int argc, const char* const* argv);
/// The --help text, one line per option.
std::string usage_text();
