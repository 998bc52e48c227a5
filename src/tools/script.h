#pragma once
// Scripts of scripted runs: one command a line, "T VERB ARGS", applied after T ticks have run (0:
// before the first tick); commands of equal T keep their file order; "#" starts a comment. The
// README's section on scripted runs lists every verb. A recording of a session is such a script.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/vec2.h"

namespace script {

/// What a command does when its tick comes.
enum class Kind {
    Input,       // delivers `event`, as the window would
    Click,       // a left press and release at the centre of the widget at `path`
    Set,         // sets the store value or profile field `name` to `value`
    Dump,        // writes the state dump to `path`
    Screenshot,  // draws a frame and writes it to `path`
    Close,       // a close of the window, as SDL's quit event brings it (the game may ask first)
    Quit,        // ends the run
};

struct Command {
    std::uint64_t tick = 0;
    int line = 0;      // in the file, from 1
    std::string text;  // the line as written, for messages
    Kind kind = Kind::Input;
    engine::InputEvent event;
    std::string path;  // Click: a node path; Dump, Screenshot: a file
    std::string name;  // Set
    nlohmann::json value;
};

/// A parsed script: its commands in the order they apply, and the session's start options it names
/// (lines "0 seed S", "0 player MAIL", "0 day N", "0 screen W H").
struct Script {
    std::vector<Command> commands;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> player;
    std::optional<int> day;
    std::optional<engine::Vec2> screen;
    /// The tick of the last line; 0 for a script without commands.
    std::uint64_t last_tick() const { return commands.empty() ? 0 : commands.back().tick; }
};

/// Parses a whole script. On the first malformed line: nullopt, and `error` names the line and why.
std::optional<Script> parse(std::string_view text, std::string& error);
/// Reads and parses a file; a file that cannot be read is an error too.
std::optional<Script> load(const std::filesystem::path& file, std::string& error);

/// The verbs a script knows, for --help and messages.
std::vector<std::string> verbs();
/// How scripts are written, for --help.
std::string help_text();

/// A key argument: an SDL key code of two or more digits ("27", "08"), or one character ("x").
std::optional<std::int32_t> parse_key(std::string_view word);

/// The line of a script that reproduces one input event at tick `tick` (a recording's line).
std::string line_for(std::uint64_t tick, const engine::InputEvent& event);

}  // namespace script
