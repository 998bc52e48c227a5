/*
 * Turns script text into a sorted list of commands, and turns input events back into script lines.
 * parse() goes through the text line by line: cut() splits a line into tick, verb and words,
 * find_verb() looks the verb up in kVerbs, and that row's parser checks the words and fills either
 * the Command or the session options in Script. A parser that rejects its words throws a Fault,
 * which parse() turns into one message with the line's number and text, giving up the whole
 * script. line_for() goes the other way and writes forms that these parsers read.
 */
#include "tools/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/compat.h"
#include "engine/storage.h"
#include "global/global.h"
#include "tools/store_fields.h"

namespace script {
namespace {

using engine::InputEvent;
using engine::Vec2;

// 64 MiB (64 times 2^20 bytes), the limit load() hands to read_file.
constexpr std::size_t kMaxScriptBytes = 64u << 20;

// What separates words, and what trim takes off a line's ends: the one definition of blank, with
// form feed, vertical tab and carriage return in it.
constexpr std::string_view kBlank = " \t\n\v\f\r";

// One line cut into its tick, verb, words and the text after the verb.
struct Line {
    std::uint64_t tick = 0;
    std::string verb;
    std::vector<std::string> words;  // after the verb
    std::string rest;                // everything after the verb, trimmed
    std::vector<std::string> rests;  // for each word, the line from that word on, trimmed
};

// Returns a copy, so the result outlives the text it was cut from. A text of nothing but blanks
// gives an empty string, and the early return keeps npos out of the length sum below.
std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlank);
    return std::string(s.substr(first, last - first + 1));
}

// The words of a text, each with where it starts.
struct Word {
    std::string text;
    std::size_t at;
};

// A run of blanks counts as one separator, so no empty words come out and an empty text gives an
// empty list. For "5 set a" the words start at 0, 2 and 6.
std::vector<Word> split(std::string_view s) {
    std::vector<Word> out;
    for (std::size_t pos = s.find_first_not_of(kBlank); pos != std::string_view::npos;
         pos = s.find_first_not_of(kBlank, pos)) {
        // The last word may have no blank after it: find_first_of then gives npos, which min
        // brings down to the text's size. The next search starts there, finds nothing and ends the
        // loop.
        const std::size_t end = std::min(s.find_first_of(kBlank, pos), s.size());
        out.push_back({std::string(s.substr(pos, end - pos)), pos});
        pos = end;
    }
    return out;
}

// The whole word has to be the number: anything left over, as in "12x", gives nullopt, and so does
// an empty word or a value out of T's range. The finite check keeps infinities and NaN out of
// coordinates.
template <class T>
std::optional<T> parse_number(std::string_view s) {
    T v{};
    const auto [end, ec] = engine::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    return v;
}

// A script line's own fault; the caller adds where it was.
struct Fault {
    std::string why;
};

using Parser = void (*)(const Line&, Command&, Script&);

double coordinate(const std::string& w) {
    auto v = parse_number<double>(w);
    if (!v) throw Fault{"\"" + w + "\" is not a number of pixels"};
    return *v;
}

// Reads words[first] and the one after it without checking that they exist, so the verbs check
// their word count before calling this. Braces evaluate left to right, so a bad X is reported
// before a bad Y.
Vec2 point(const Line& l, std::size_t first) {
    return {coordinate(l.words[first]), coordinate(l.words[first + 1])};
}

int touch_index(const std::string& w) {
    auto v = parse_number<int>(w);
    if (!v || *v < 0 || *v > 31) throw Fault{"\"" + w + "\" is not a touch index (0 to 31)"};
    return *v;
}

// After the three names, a number from 1 to 32 is taken as well, which is how line_for() writes a
// button without a name: a recorded "mouse_down 4 10 20" reads back as button 4.
int mouse_button(const std::string& w) {
    if (w == "left") return engine::kMouseLeft;
    if (w == "middle") return engine::kMouseMiddle;
    if (w == "right") return engine::kMouseRight;
    auto v = parse_number<int>(w);
    if (!v || *v < 1 || *v > 32) throw Fault{"\"" + w + "\" is not a mouse button (left, middle, right)"};
    return *v;
}

// Gives the first key bound to the action, the same key by which line_for() recognises an action,
// so a recorded press comes back as that key while the bindings stay the same. The lookup happens
// during parsing, so the actions have to be in the shared Input before a script is parsed.
std::int32_t action_key(const std::string& action) {
    const engine::Input& in = engine::Input::shared();
    if (!in.has_action(action)) throw Fault{"no input action is called \"" + action + "\""};
    const auto keys = in.keys_for(action);
    if (keys.empty()) throw Fault{"the action \"" + action + "\" has no key"};
    return keys.front();
}

std::int32_t key_word(const std::string& w) {
    auto k = parse_key(w);
    if (!k) throw Fault{"\"" + w + "\" is not a key (a key code, or one character)"};
    return *k;
}

// Demands exactly `count` words; parsers call it before they index l.words. The "T" in the message
// stands for the tick.
void need(const Line& l, std::size_t count, const char* usage) {
    if (l.words.size() != count) throw Fault{std::string("usage: T ") + usage};
}

// Checks the tick, not the place in the file: "0 seed 5" may stand below later ticks, while "1
// seed 5" is refused.
void at_start(const Line& l) {
    if (l.tick != 0) throw Fault{"\"" + l.verb + "\" names how the session starts: it goes at tick 0"};
}

// A parser gets the cut line, a Command whose tick, line and text are already set, and the Script.
// The Command's kind starts as Input, so the input verbs fill in only the event.
struct Verb {
    const char* name;
    Parser parse;
};

// The verb table. A new verb is one row here (and a line in the README).
const Verb kVerbs[] = {
    {"press",
     [](const Line& l, Command& c, Script&) {
         need(l, 1, "press ACTION");
         c.event = InputEvent::key_press(action_key(l.words[0]));
     }},
    {"repeat",
     [](const Line& l, Command& c, Script&) {
         need(l, 1, "repeat ACTION");
         c.event = InputEvent::key_press(action_key(l.words[0]), true);
     }},
    {"release",
     [](const Line& l, Command& c, Script&) {
         need(l, 1, "release ACTION");
         c.event = InputEvent::key_release(action_key(l.words[0]));
     }},
    {"key_press",
     [](const Line& l, Command& c, Script&) {
         need(l, 1, "key_press KEY");
         c.event = InputEvent::key_press(key_word(l.words[0]));
     }},
    {"key_repeat",
     [](const Line& l, Command& c, Script&) {
         need(l, 1, "key_repeat KEY");
         c.event = InputEvent::key_press(key_word(l.words[0]), true);
     }},
    {"key_release",
     [](const Line& l, Command& c, Script&) {
         need(l, 1, "key_release KEY");
         c.event = InputEvent::key_release(key_word(l.words[0]));
     }},
    {"touch_down",
     [](const Line& l, Command& c, Script&) {
         need(l, 3, "touch_down INDEX X Y");
         c.event = InputEvent::touch_press(touch_index(l.words[0]), point(l, 1));
     }},
    {"drag",
     [](const Line& l, Command& c, Script&) {
         // Three words or five and nothing between, so a DX without its DY is refused instead of
         // being read past the end of the words.
         if (l.words.size() != 3 && l.words.size() != 5) throw Fault{"usage: T drag INDEX X Y [DX DY]"};
         c.event = InputEvent::touch_drag(touch_index(l.words[0]), point(l, 1),
                                          l.words.size() == 5 ? point(l, 3) : Vec2{});
     }},
    {"touch_up",
     [](const Line& l, Command& c, Script&) {
         need(l, 3, "touch_up INDEX X Y");
         c.event = InputEvent::touch_release(touch_index(l.words[0]), point(l, 1));
     }},
    {"mouse_down",
     [](const Line& l, Command& c, Script&) {
         need(l, 3, "mouse_down left|right X Y");
         c.event = InputEvent::mouse_press(mouse_button(l.words[0]), point(l, 1));
     }},
    {"mouse_up",
     [](const Line& l, Command& c, Script&) {
         need(l, 3, "mouse_up left|right X Y");
         c.event = InputEvent::mouse_release(mouse_button(l.words[0]), point(l, 1));
     }},
    {"mouse_move",
     [](const Line& l, Command& c, Script&) {
         if (l.words.size() != 2 && l.words.size() != 4) throw Fault{"usage: T mouse_move X Y [DX DY]"};
         c.event = InputEvent::mouse_motion(point(l, 0), l.words.size() == 4 ? point(l, 2) : Vec2{});
     }},
    {"text",
     [](const Line& l, Command& c, Script&) {
         // The rest of the line, as typed into the focused text field (a phone's keyboard, an input method).
         if (l.rest.empty()) throw Fault{"usage: T text STRING"};
         // Blanks inside the text stay as typed, because `rest` is cut from the line and not
         // joined from its words. Blanks at either end are gone, trimmed by cut().
         c.event = InputEvent::text_input(l.rest);
     }},
    {"click",
     [](const Line& l, Command& c, Script&) {
         need(l, 1, "click NODE");
         c.kind = Kind::Click;
         // A single word, so a node path with a blank in it fails the count above. The file paths
         // of dump and screenshot take the rest of the line instead and may hold blanks.
         c.path = l.words[0];
     }},
    {"set",
     [](const Line& l, Command& c, Script&) {
         // At least two, not exactly two: JSON may hold blanks, so `set a [1, 2]` arrives as three
         // words.
         if (l.words.size() < 2) throw Fault{"usage: T set NAME VALUE (VALUE in JSON)"};
         c.kind = Kind::Set;
         c.name = l.words[0];
         // The line from the value's first word on: for `set a [1, 2]` this is `[1, 2]`, where
         // words[1] would be only `[1,`.
         const std::string json = l.rests[1];
         // The last argument turns exceptions off, so bad JSON comes back as a discarded value and
         // the next line can report it in a script's own terms.
         c.value = nlohmann::json::parse(json, nullptr, false);
         if (c.value.is_discarded()) throw Fault{"the value " + json + " is not JSON"};
         if (!store_fields::is_known(c.name))
             throw Fault{"no store value or profile field is called \"" + c.name + "\""};
         // Run with check_only to find out at parse time whether the field takes this value. The
         // value to be set travels in the Command until its tick.
         const std::string fault = store_fields::set_value(global, c.name, c.value, /*check_only=*/true);
         if (!fault.empty()) throw Fault{fault};
     }},
    {"dump",
     [](const Line& l, Command& c, Script&) {
         if (l.rest.empty()) throw Fault{"usage: T dump PATH"};
         c.kind = Kind::Dump;
         c.path = l.rest;
     }},
    {"screenshot",
     [](const Line& l, Command& c, Script&) {
         if (l.rest.empty()) throw Fault{"usage: T screenshot PATH"};
         c.kind = Kind::Screenshot;
         c.path = l.rest;
     }},
    {"close",
     [](const Line& l, Command& c, Script&) {
         need(l, 0, "close");
         c.kind = Kind::Close;
     }},
    {"quit",
     [](const Line& l, Command& c, Script&) {
         need(l, 0, "quit");
         c.kind = Kind::Quit;
     }},
    // The session's start, at tick 0 only; they make no command.
    {"seed",
     [](const Line& l, Command&, Script& s) {
         need(l, 1, "seed S");
         at_start(l);
         auto v = parse_number<std::uint64_t>(l.words[0]);
         if (!v) throw Fault{"\"" + l.words[0] + "\" is not a seed (a whole number)"};
         // A later seed line overwrites an earlier one without complaint; player, day and screen
         // do the same.
         s.seed = *v;
     }},
    {"player",
     [](const Line& l, Command&, Script& s) {
         need(l, 1, "player MAIL");
         at_start(l);
         s.player = l.words[0];
     }},
    {"day",
     [](const Line& l, Command&, Script& s) {
         need(l, 1, "day N");
         at_start(l);
         auto v = parse_number<int>(l.words[0]);
         if (!v || *v < 0 || *v > 9) throw Fault{"\"" + l.words[0] + "\" is not a day (0 to 9)"};
         s.day = *v;
     }},
    {"screen",
     [](const Line& l, Command&, Script& s) {
         need(l, 2, "screen W H");
         at_start(l);
         auto w = parse_number<int>(l.words[0]), h = parse_number<int>(l.words[1]);
         // Each side has to lie within 64 to 16384, both ends allowed, so "32 600" fails on its
         // width. The empty optionals are tested first, which keeps the comparisons from reading a
         // missing number.
         if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384)
             throw Fault{"\"" + l.words[0] + " " + l.words[1] + "\" is not a screen size"};
         s.screen = Vec2{double(*w), double(*h)};
     }},
};

// The same verbs by other names.
struct Alias {
    const char* words;  // the alias as its first one or two words
    const char* verb;
};
// Matched word by word right after the tick, so several blanks between "touch" and "down" do no
// harm. The first row that fits wins, so an alias whose words begin another's would have to stand
// after it.
const Alias kAliases[] = {
    {"touch down", "touch_down"}, {"touch drag", "drag"},   {"touch up", "touch_up"},
    {"mouse down", "mouse_down"}, {"mouse up", "mouse_up"}, {"mouse move", "mouse_move"},
    {"shot", "screenshot"},
};

// An exact, case-sensitive match on the table's names; cut() has replaced aliases by then. nullptr
// means there is no such verb, which parse() reports.
const Verb* find_verb(std::string_view name) {
    for (const Verb& v : kVerbs)
        if (name == v.name) return &v;
    return nullptr;
}

// These verbs write into Script and leave their Command unfilled. parse() asks here before it
// appends, so a new session option needs its name here as well as a row in kVerbs; without it a
// default Input command would join the list.
bool is_directive(std::string_view verb) {
    return verb == "seed" || verb == "player" || verb == "day" || verb == "screen";
}

// Cuts a line; false for a blank or comment line.
bool cut(std::string_view raw, Line& l) {
    // Everything from the first "#" on is dropped before words are cut, even inside a JSON string
    // or a path. With no "#", find gives npos and substr keeps the whole line.
    const std::string text = trim(raw.substr(0, raw.find('#')));
    const std::vector<Word> words = split(text);
    if (words.empty()) return false;
    auto tick = parse_number<std::uint64_t>(words[0].text);
    if (!tick) throw Fault{"a line starts with its tick, a whole number, not \"" + words[0].text + "\""};
    if (words.size() < 2) throw Fault{"a tick without a verb"};
    l.tick = *tick;
    std::size_t taken = 2;
    l.verb = words[1].text;
    for (const Alias& a : kAliases) {
        const std::vector<Word> aw = split(a.words);
        const auto same = [](const Word& x, const Word& y) { return x.text == y.text; };
        // The size test has to come first, as std::equal reads aw.size() words starting at the
        // second. In "12 touch down 0 5 6" the alias has two words, so `taken` becomes 3 and the
        // arguments start at "0".
        if (words.size() >= 1 + aw.size() && std::equal(aw.begin(), aw.end(), words.begin() + 1, same)) {
            l.verb = a.verb;
            taken = 1 + aw.size();
            break;
        }
    }
    for (std::size_t i = taken; i < words.size(); ++i) {
        l.words.push_back(words[i].text);
        // The offsets in `at` count from the start of `text`, the trimmed line, so the cut is made
        // there and not in `raw`.
        l.rests.push_back(trim(std::string_view(text).substr(words[i].at)));
    }
    // The text after the verb's words, for the verbs that take the rest of the line.
    l.rest = l.rests.empty() ? std::string() : l.rests.front();
    return true;
}

// Uses the shortest digits that read back as the same double, so a recorded position is unchanged
// when parsed again. The string is built up to `end`, as to_chars writes no terminating zero.
std::string shortest(double v) {
    char text[64];
    const auto end = engine::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

std::string pos_words(Vec2 p) {
    return shortest(p.x) + " " + shortest(p.y);
}

}  // namespace

// Returns nothing of the lines before a bad one, and writes `error` only in that case. An empty
// text is a valid script without commands.
std::optional<Script> parse(std::string_view text, std::string& error) {
    Script s;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // A line ends at a line feed, a carriage return and line feed, or a carriage return alone
        // (files from old Macs).
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view raw = text.substr(start, end - start);
        ++number;
        // Steps over the character that ended the line. When the text stops without a line end,
        // `start` becomes its size plus one and the loop is over.
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
        try {
            Line l;
            if (!cut(raw, l)) continue;
            const Verb* v = find_verb(l.verb);
            if (v == nullptr) throw Fault{"no verb is called \"" + l.verb + "\""};
            Command c;
            c.tick = l.tick;
            c.line = number;
            c.text = trim(raw);
            v->parse(l, c, s);
            if (!is_directive(l.verb)) s.commands.push_back(std::move(c));
        } catch (const Fault& f) {
            error = "line " + std::to_string(number) + ": " + f.why + ": " + trim(raw);
            return std::nullopt;
        } catch (const std::exception& e) {
            // Whatever else a line sets off is still that line's fault.
            error = "line " + std::to_string(number) + ": " + e.what() + ": " + trim(raw);
            return std::nullopt;
        }
    }
    // Lines may stand in any tick order in the file. Script::last_tick() takes the last command's
    // tick, so it depends on this sort; the sort has to be stable for commands of one tick to keep
    // their order.
    std::stable_sort(s.commands.begin(), s.commands.end(),
                     [](const Command& a, const Command& b) { return a.tick < b.tick; });
    return s;
}

std::optional<Script> load(const std::filesystem::path& file, std::string& error) {
    auto text = engine::read_file(file, kMaxScriptBytes);
    if (!text) {
        error = "the script " + file.string() + " cannot be read";
        return std::nullopt;
    }
    std::string why;
    auto s = parse(*text, why);
    if (!s) error = "the script " + file.string() + ", " + why;
    return s;
}

// Names come in table order, without the aliases.
std::vector<std::string> verbs() {
    std::vector<std::string> out;
    for (const Verb& v : kVerbs) out.emplace_back(v.name);
    return out;
}

// Written by hand, unlike verbs(), which reads the table: a new or changed verb needs its text
// changed here too.
std::string help_text() {
    return R"(scripts (--script FILE): one command a line, "T VERB ARGS", applied after T ticks (0: before the
first tick; "set" lines at 0 even before the dive scene is built); equal T keep their order; # comments.
  T press|repeat|release ACTION        a key event of the action's first key (ui_left, ui_space, ...)
  T key_press|key_repeat|key_release KEY   any key: an SDL key code of two digits or more, or one character
  T touch_down|touch_up INDEX X Y      a finger down or up, in screen pixels
  T drag INDEX X Y [DX DY]             a finger moving
  T mouse_down|mouse_up left|right X Y a mouse button;  T mouse_move X Y [DX DY]
  T click NODE                         a left click at the centre of a widget ("GUI/but_panel/diving")
  T text STRING                        the rest of the line (up to a #) typed into the focused text field
  T set NAME VALUE                     a store value, or a profile field as profile.NAME; VALUE in JSON
  T dump PATH                          the state dump now;  T screenshot PATH   a frame as PNG
  T close                              a close of the window (its close button): on a front screen the
                                       game saves, or asks when that fails; a dive ends the run
  T quit                               the end of the run
  0 seed S | 0 player MAIL | 0 day N | 0 screen W H   how the session starts (a recording's first lines)
A faulty line, file or value ends the run before its first tick with exit code 2.
)";
}

// A lone digit is a character, not a code: "5" gives 53, the code of '5', while "05" gives 5 and
// "27" gives 27. Longer words that are not whole numbers give nullopt.
std::optional<std::int32_t> parse_key(std::string_view word) {
    if (auto code = parse_number<std::int32_t>(word); code && word.size() > 1) return code;
    if (word.size() == 1) {
        const auto c = static_cast<unsigned char>(word[0]);
        // Both cases of a letter give the lower-case code, so "A" and "a" are both 97.
        if (c >= 'A' && c <= 'Z') return static_cast<std::int32_t>(c - 'A' + 'a');
        if (c > ' ' && c < 0x7f) return static_cast<std::int32_t>(c);
    }
    return std::nullopt;
}

// Writes the forms that cut() and the verb parsers read. An event type without a case here becomes
// a line starting with "#", which parse() skips as a comment.
std::string line_for(std::uint64_t tick, const InputEvent& e) {
    const std::string t = std::to_string(tick) + " ";
    const auto key_line = [&](const char* action_verb, const char* key_verb) {
        // The first key of an action is written as the action.
        const engine::Input& in = engine::Input::shared();
        // Only an action's first key counts, because action_key() gives back just that one. A key
        // bound second is written by its code instead, or the replay would press a different key.
        // If two actions share a first key, the one listed earlier names the line.
        for (const std::string& action : in.actions()) {
            const auto keys = in.keys_for(action);
            if (!keys.empty() && keys.front() == e.key) return t + action_verb + " " + action;
        }
        // Two digits at least, so a code is never read back as a character.
        return t + key_verb + " " + (e.key >= 0 && e.key < 10 ? "0" : "") + std::to_string(e.key);
    };
    const auto button = [&] {
        switch (e.button) {
            case engine::kMouseLeft:
                return std::string("left");
            case engine::kMouseMiddle:
                return std::string("middle");
            case engine::kMouseRight:
                return std::string("right");
            default:
                return std::to_string(e.button);
        }
    };
    switch (e.type) {
        case engine::InputType::KeyPress:
            return e.repeat ? key_line("repeat", "key_repeat") : key_line("press", "key_press");
        case engine::InputType::KeyRelease:
            return key_line("release", "key_release");
        case engine::InputType::MouseButtonPress:
            return t + "mouse_down " + button() + " " + pos_words(e.position);
        case engine::InputType::MouseButtonRelease:
            return t + "mouse_up " + button() + " " + pos_words(e.position);
        case engine::InputType::MouseMotion:
            return t + "mouse_move " + pos_words(e.position) + " " + pos_words(e.relative);
        case engine::InputType::TouchPress:
            return t + "touch_down " + std::to_string(e.index) + " " + pos_words(e.position);
        case engine::InputType::TouchRelease:
            return t + "touch_up " + std::to_string(e.index) + " " + pos_words(e.position);
        case engine::InputType::TouchDrag:
            return t + "drag " + std::to_string(e.index) + " " + pos_words(e.position) + " " +
                   pos_words(e.relative);
        case engine::InputType::TextInput:
            // A "#" would start a comment: the text is written up to it.
            return t + "text " + e.text.substr(0, e.text.find('#'));
        default:
            break;
    }
    return "# " + t + "an event of no known kind";
}

}  // namespace script
