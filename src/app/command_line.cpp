/*
 * Turns argv into a CommandLine by looking each argument up in one table, kOptions, whose entries
 * pair a name with a small handler. parse_command_line walks the arguments from left to right; a
 * handler checks its value and writes it into the CommandLine, and the first error text ends the
 * walk. Options that depend on or exclude one another are mostly judged after the walk, so their
 * order on the line does not matter; the scene choices are compared as they are read. usage_text
 * prints the same table, so parsing and help share one list.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <utility>

#include "engine/compat.h"
#include "tools/script.h"

namespace {

/// One option: its name, the name of its value (empty for a flag), its help line, and what it does.
/// A handler returns an error text, or "" when the value was understood.
struct Option {
    const char* name;
    // Must be a string, not null: its first character is read to decide whether the option takes
    // the next argument as its value.
    const char* value_name;
    const char* help;
    // A plain function pointer, so the lambdas in the table may capture nothing and store their
    // results through cl. The view points into argv, hence the handlers that keep text copy it
    // into a string or path. A flag is passed an empty view.
    std::string (*apply)(CommandLine& cl, std::string_view value);
};

// Accepts decimal digits only, and all of s: std::from_chars on an unsigned type takes no sign, no
// leading space and no "0x". A number beyond 64 bits sets ec and fails. With "12x" the parse stops
// at the x, so ptr is not last and the result is false although out already holds 12; callers use
// out only after true.
bool parse_count(std::string_view s, std::uint64_t& out) {
    if (s.empty()) return false;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    const auto result = std::from_chars(first, last, out);
    return result.ec == std::errc{} && result.ptr == last;
}

// The order here is the order of the help text. An entry is all a stand-alone option needs; one
// that only works beside others also needs a check in combination_fault or at the end of
// parse_command_line.
const Option kOptions[] = {
    {"--headless", "", "run without a display: dummy video and audio, software renderer, 1280x720",
     [](CommandLine& cl, std::string_view) -> std::string {
         cl.app.headless = true;
         return {};
     }},
    {"--ticks", "N", "run N ticks (1/60 s each) and exit; headless runs go as fast as they can",
     [](CommandLine& cl, std::string_view v) -> std::string {
         std::uint64_t n = 0;
         if (!parse_count(v, n))
             return "--ticks wants a whole number of ticks, not \"" + std::string(v) + "\"";
         cl.app.ticks = n;
         return {};
     }},
    {"--screenshot", "PATH", "write the last frame as a PNG image when the run ends",
     [](CommandLine& cl, std::string_view v) -> std::string {
         if (v.empty()) return "--screenshot needs a file path";
         cl.app.screenshot = std::filesystem::path(std::string(v));
         return {};
     }},
    {"--sandbox", "", "open the sandbox sea: seaweed, stones and a diver to steer",
     [](CommandLine& cl, std::string_view) -> std::string {
         // cl.scene holds one name, so a second, different scene has to be caught now, before it
         // overwrites the first. Giving --sandbox twice passes, as the name is the same.
         if (!cl.scene.empty() && cl.scene != "sandbox")
             return "--sandbox and --actors open different scenes: choose one";
         cl.scene = "sandbox";
         return {};
     }},
    {"--screen", "NAME",
     "open a front screen at once: start (the first screen), sign_in, menu, days, shop, achievements, "
     "settings, keys, rules, pause; a preview profile stands in when nobody is signed in (never saved); with "
     "--script the run starts there",
     [](CommandLine& cl, std::string_view v) -> std::string {
         static constexpr std::string_view kScreens[] = {"start", "sign_in",      "menu",     "days",
                                                         "shop",  "achievements", "settings", "keys",
                                                         "rules", "pause"};
         for (std::string_view s : kScreens) {
             if (v == s) {
                 cl.screen = std::string(v);
                 return {};
             }
         }
         return "--screen: no screen called \"" + std::string(v) + "\"";
     }},
    {"--size", "WxH", "the window (or the headless surface) in pixels, such as 640x360",
     [](CommandLine& cl, std::string_view v) -> std::string {
         const auto x = v.find('x');
         std::uint64_t w = 0, h = 0;
         // "640x360" splits at index 3 into "640" and "360". The tests run left to right, so a
         // text without an x never reaches substr; "640x" leaves an empty height and "640x360x2" a
         // height of "360x2", and parse_count refuses both.
         if (x == std::string_view::npos || !parse_count(v.substr(0, x), w) ||
             !parse_count(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384)
             return "--size wants a width and height from 64 to 16384, such as 1280x720, not \"" +
                    std::string(v) + "\"";
         cl.app.width = static_cast<int>(w);
         cl.app.height = static_cast<int>(h);
         return {};
     }},
    {"--actors", "", "open the actors' scene: the boat, a diver to steer, sharks and coins",
     [](CommandLine& cl, std::string_view) -> std::string {
         if (!cl.scene.empty() && cl.scene != "actors")
             return "--sandbox and --actors open different scenes: choose one";
         cl.scene = "actors";
         return {};
     }},
    {"--skin", "N", "the diver's look in the actors' scene (with --actors), 1 to 8",
     [](CommandLine& cl, std::string_view v) -> std::string {
         std::uint64_t n = 0;
         if (!parse_count(v, n) || n < 1 || n > 8)
             return "--skin wants a look from 1 to 8, not \"" + std::string(v) + "\"";
         cl.skin = static_cast<int>(n);
         return {};
     }},
    {"--zoom", "Z",
     "the view scale in the actors' scene (with --actors or --lineup), 0.25 to 4 (0.5 looks twice as close)",
     [](CommandLine& cl, std::string_view v) -> std::string {
         double z = 0;
         const auto res = engine::from_chars(v.data(), v.data() + v.size(), z);
         // The range test is written as a negated "inside" so that a NaN, for which both
         // comparisons are false, is refused too.
         if (res.ec != std::errc{} || res.ptr != v.data() + v.size() || !(z >= 0.25 && z <= 4))
             return "--zoom wants a view scale from 0.25 to 4, not \"" + std::string(v) + "\"";
         cl.zoom = z;
         return {};
     }},
    {"--lineup", "", "the actors' scene shows the diver's eight looks side by side",
     [](CommandLine& cl, std::string_view) -> std::string {
         // --lineup picks the same scene as --actors, so the two may be given together in either
         // order; only --sandbox clashes.
         if (!cl.scene.empty() && cl.scene != "actors")
             return "--sandbox and --lineup open different scenes: choose one";
         cl.scene = "actors";
         cl.lineup = true;
         return {};
     }},
    {"--under-water", "", "start the actors' scene with the diver under water (with --actors)",
     [](CommandLine& cl, std::string_view) -> std::string {
         cl.under_water = true;
         return {};
     }},
    {"--fullscreen", "", "start in fullscreen, whatever the settings say",
     [](CommandLine& cl, std::string_view) -> std::string {
         // This and --windowed write the same field, so when both are given the later one wins.
         cl.fullscreen = true;
         return {};
     }},
    {"--windowed", "", "start in a window, whatever the settings say",
     [](CommandLine& cl, std::string_view) -> std::string {
         cl.fullscreen = false;
         return {};
     }},
    {"--player", "MAIL",
     "sign this player in (the file loaded when there is one, else a first game), also on the screen of "
     "--screen; default player@localhost",
     [](CommandLine& cl, std::string_view v) -> std::string {
         if (v.empty()) return "--player needs a mail address";
         // Only an empty address is refused here; the form of a session's player address is
         // checked by sign_in in run_session.cpp.
         cl.player = std::string(v);
         return {};
     }},
    {"--day", "N", "open the dive of day N (0 to 9) directly; default: the furthest day the player reached",
     [](CommandLine& cl, std::string_view v) -> std::string {
         std::uint64_t n = 0;
         if (!parse_count(v, n) || n > 9)
             return "--day wants a day from 0 to 9, not \"" + std::string(v) + "\"";
         // The field is optional because 0 is a real day and must stay distinct from "not given".
         cl.day = static_cast<int>(n);
         return {};
     }},
    {"--seed", "S", "fix the random source, so the same seed and script give the same run",
     [](CommandLine& cl, std::string_view v) -> std::string {
         std::uint64_t n = 0;
         if (!parse_count(v, n)) return "--seed wants a whole number, not \"" + std::string(v) + "\"";
         cl.seed = n;
         return {};
     }},
    {"--script", "FILE",
     "drive the run by a script of \"T VERB ARGS\" lines (see the README); it ends after the last line",
     [](CommandLine& cl, std::string_view v) -> std::string {
         if (v.empty()) return "--script needs a file";
         cl.script = std::filesystem::path(std::string(v));
         return {};
     }},
    {"--dump-state", "PATH",
     "write the store, the profile and the scene's nodes as JSON when the run ends (not with --sandbox, "
     "--actors, --lineup)",
     [](CommandLine& cl, std::string_view v) -> std::string {
         if (v.empty()) return "--dump-state needs a file path";
         cl.dump_state = std::filesystem::path(std::string(v));
         return {};
     }},
    {"--autoplay", "",
     "the bot plays the dive (of --day, as --player) by the screen and the player's inputs, and prints one "
     "JSON line of how it went",
     [](CommandLine& cl, std::string_view) -> std::string {
         cl.autoplay = true;
         return {};
     }},
    {"--autoplay-ticks", "N",
     "the bot gives up after N ticks (default 108000, half an hour); the dive then counts as an exit",
     [](CommandLine& cl, std::string_view v) -> std::string {
         std::uint64_t n = 0;
         if (!parse_count(v, n) || n == 0)
             return "--autoplay-ticks wants a whole number of ticks above 0, not \"" + std::string(v) + "\"";
         cl.autoplay_ticks = n;
         return {};
     }},
    {"--autoplay-surfacing", "",
     "the bot goes under only to pick up finds and surfaces whenever a shark hunts it",
     [](CommandLine& cl, std::string_view) -> std::string {
         cl.autoplay_surfacing = true;
         return {};
     }},
    {"--record", "PATH",
     "write the session's start and every input as a script that replays it (not with --sandbox, --actors, "
     "--lineup)",
     [](CommandLine& cl, std::string_view v) -> std::string {
         if (v.empty()) return "--record needs a file path";
         cl.record = std::filesystem::path(std::string(v));
         return {};
     }},
    {"--check-data", "",
     "load every image, sound, animation, particle and locale file; exit with the error count",
     [](CommandLine& cl, std::string_view) -> std::string {
         cl.check_data = true;
         return {};
     }},
    {"--version", "", "print the version and exit",
     [](CommandLine& cl, std::string_view) -> std::string {
         cl.version = true;
         return {};
     }},
    {"--help", "", "print this help and exit",
     [](CommandLine& cl, std::string_view) -> std::string {
         cl.help = true;
         return {};
     }},
};

const Option* find_option(std::string_view arg) {
    // The one short form; it has no entry in the table, so the option list in the help text does
    // not show it.
    if (arg == "-h") arg = "--help";
    for (const Option& o : kOptions) {
        if (arg == o.name) return &o;
    }
    return nullptr;
}

// Options that mean something only beside others are refused at once when they would be ignored.
std::string combination_fault(const CommandLine& cl) {
    // --help and --version take precedence: beside them this conflict is not reported.
    if (cl.check_data && !cl.help && !cl.version &&
        (!cl.scene.empty() || !cl.screen.empty() || !cl.script.empty() || !cl.dump_state.empty() ||
         !cl.record.empty() || !cl.app.screenshot.empty() || !cl.player.empty() || cl.day || cl.autoplay))
        return "--check-data checks the assets and ends: it runs no scene, session or screenshot";
    if (!cl.scene.empty()) {
        // The sandbox and the actors' scene are showcases of their own, not sessions: no script drives
        // them, no dump or recording is made of them, and nobody signs in to them.
        const char* scene = cl.scene == "sandbox" ? "--sandbox" : cl.lineup ? "--lineup" : "--actors";
        // Each pair tells whether an option was given and what to call it in the message. The
        // first given one in this order is reported: for "--actors --day 3 --player a" that is
        // --player, though --day came first on the line.
        const std::pair<bool, const char*> session_options[] = {
            {!cl.script.empty(), "--script"}, {!cl.dump_state.empty(), "--dump-state"},
            {!cl.record.empty(), "--record"}, {!cl.player.empty(), "--player"},
            {cl.day.has_value(), "--day"},    {!cl.screen.empty(), "--screen"},
        };
        for (const auto& [given, name] : session_options)
            if (given)
                return std::string(scene) + " opens a showcase of its own: it takes no " + name + " (" +
                       name + " goes with a dive or the front screens)";
    }
    // This branch covers both no scene at all and the sandbox. skin and zoom are tested for being
    // given, not for their value.
    if (cl.scene != "actors") {
        if (cl.skin) return "--skin is the diver's look in the actors' scene: it goes with --actors";
        if (cl.zoom)
            return "--zoom is the view scale of the actors' scene: it goes with --actors or --lineup";
        if (cl.under_water)
            return "--under-water starts the actors' scene under water: it goes with --actors";
    } else if (cl.lineup && (cl.skin || cl.under_water)) {
        // --zoom is left out of this check, since it applies to the line-up too. With both options
        // given, --skin is the one named.
        return std::string("--lineup shows every look under water: it takes no ") +
               (cl.skin ? "--skin" : "--under-water");
    }
    return {};
}

}  // namespace

// On failure error is set and the fields read before it keep their values, so a caller has to look
// at error before using the rest.
CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine cl;
    for (int i = 1; i < argc && cl.error.empty(); ++i) {
        const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        const Option* o = find_option(arg);
        if (o == nullptr) {
            cl.error = "unknown option \"" + std::string(arg) + "\"";
            break;
        }
        std::string_view value;
        if (*o->value_name != '\0') {
            if (i + 1 >= argc || argv[i + 1] == nullptr) {
                cl.error = std::string(o->name) + " needs a value";
                break;
            }
            // The value is taken whatever it looks like, and ++i keeps it from being read as an
            // option: "--ticks --headless" hands "--headless" to the --ticks handler, which
            // refuses it as no number.
            value = argv[++i];
        }
        cl.error = o->apply(cl, value);
    }
    // Each check from here on runs only while error is empty, so the first fault found is the one
    // told.
    if (cl.error.empty() && cl.autoplay && !cl.script.empty())
        cl.error = "--autoplay plays by itself: it takes no --script";
    if (cl.error.empty() && cl.autoplay && (!cl.screen.empty() || !cl.scene.empty()))
        cl.error = "--autoplay plays a dive: it takes no --screen, --sandbox or --actors";
    if (cl.error.empty() && (cl.autoplay_ticks || cl.autoplay_surfacing) && !cl.autoplay)
        cl.error = "--autoplay-ticks and --autoplay-surfacing go with --autoplay";
    if (cl.error.empty()) cl.error = combination_fault(cl);
    return cl;
}

std::string usage_text() {
    std::string out = "usage: deephaul [options]\n\noptions:\n";
    for (const Option& o : kOptions) {
        std::string left = o.name;
        if (*o.value_name != '\0') left += std::string(" ") + o.value_name;
        // With a left column of up to 20 characters, 295 characters of help fit beside the fixed
        // parts, the newline and the closing zero; snprintf cuts a longer line off, its newline
        // included.
        char line[320];
        std::snprintf(line, sizeof line, "  %-20s %s\n", left.c_str(), o.help);
        out += line;
    }
    out += "\n" + script::help_text();
    return out;
}
