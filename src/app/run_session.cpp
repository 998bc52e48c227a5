#include "app/run_session.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GUI/gui.h"
#include "engine/app.h"
#include "engine/browser.h"
#include "engine/focus.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "engine/storage.h"
#include "engine/text_entry.h"
#include "engine/widgets.h"
#include "front/front_session.h"
#include "front/pause.h"
#include "front/sign_in.h"
#include "game/game.h"
#include "global/global.h"
#include "global/player_files.h"
#include "tools/autoplay.h"
#include "tools/state_dump.h"
#include "tools/store_fields.h"

namespace {

// Which game made a recording: its version, and the make of its random streams (what a seed makes
// changed when the rules and the looks came to draw apart, so older recordings need not replay).
std::string made_by() {
    return std::string(engine::version()) + " (random streams 2: rules and looks apart)";
}

// A fault of the run that ends it with exit code 2 (bad input) or 1 (the machine's).
struct RunFault {
    int code;
    std::string message;
};

// The lines of a recording, written as one script when the session ends.
class Recorder {
  public:
    void line(std::string text) { lines_.push_back(std::move(text)); }
    std::string text() const {
        std::string out;
        for (const std::string& l : lines_) out += l + "\n";
        return out;
    }

  private:
    std::vector<std::string> lines_;
};

std::string name_of(const std::string& mail) {
    const auto at = mail.find('@');
    return at == std::string::npos || at == 0 ? mail : mail.substr(0, at);
}

// The player of a run: the address is checked as the sign-in screen checks it, and the profile
// opened (from its previous generation when the latest save was damaged) or made.
void sign_in(const std::string& typed) {
    if (const front::SignInError e = front::check_mail(typed); e != front::SignInError::none)
        throw RunFault{2, "--player: " + tr(front::error_key(e))};
    const std::string mail = normalised_mail(typed);
    global.player_mail = mail;
    global.player_name = name_of(mail);
    global.player_password.clear();
    if (player_file_exists(mail)) {
        global.load_game();
        if (global.players.find(global.player_name) == global.players.end()) {
            const LoadFound found = last_game_load().found;
            const std::string why = found == LoadFound::damaged ? "is damaged, and no earlier save opens"
                                    : found == LoadFound::other_device ? "was written on another device"
                                                                       : "cannot be read on this device";
            throw RunFault{1, "the player file of " + mail + " " + why + "; it is left as it is"};
        }
        front::post_notice(front::restored_save_notice(mail));
        return;
    }
    global.load_first_game();
    global.save_game();
}

// A warning that stays at the top of the dive screen for the whole run, clear of the dialog box and
// the info line.
void show_warning(engine::Node& gui, const std::string& text, int notices) {
    constexpr double kWidth = 820;
    const double kHeight = 84.0 * notices;
    const engine::Vec2 screen = engine::visible_screen_size();
    auto panel = std::make_unique<engine::Panel>("save_warning");
    panel->color = engine::Color{0.35f, 0.04f, 0.04f, 0.85f};
    panel->position = {(screen.x - kWidth) / 2, 12};
    panel->size = {kWidth, kHeight};
    auto label = std::make_unique<engine::Label>("text", text);
    label->position = {14, 8};
    label->size = {kWidth - 28, kHeight - 16};
    label->font_size = 18;
    label->wrap = true;
    panel->add_child(std::move(label));
    gui.add_child(std::move(panel));
}

// A value as one JSON text, numbers as the shortest text that reads back the same.
std::string json_text(const nlohmann::ordered_json& value) {
    std::string text = state_dump::text(value);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Input that types: keys, text, and the pad (whose buttons move through and press the keys of an
// on-screen keyboard as keys do).
bool typed_input(const engine::InputEvent& e) {
    switch (e.type) {
        case engine::InputType::KeyPress:
        case engine::InputType::KeyRelease:
        case engine::InputType::TextInput:
        case engine::InputType::PadButtonPress:
        case engine::InputType::PadButtonRelease:
        case engine::InputType::PadAxis:
            return true;
        default:
            return false;
    }
}

bool password_field_focused() {
    const engine::FocusScope* scope = engine::FocusScope::active();
    const auto* field = scope ? dynamic_cast<const engine::TextEntry*>(scope->focused()) : nullptr;
    return field != nullptr && field->secret;
}

std::uint64_t clock_seed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

class Session {
  public:
    Session(engine::App& app, const SessionOptions& options)
        : app_(app), options_(options), front_screen_(options.front_screen) {
        if (options_.script) script_ = &*options_.script;
    }
    ~Session() {
        app_.tree().input_observer = nullptr;
        app_.tick_step = nullptr;
        app_.run_over = nullptr;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    int run();

  private:
    void start();
    void record_start(const std::string& mail, int day, std::uint64_t seed);
    void apply_due();
    void apply(const script::Command& c);
    void click(const script::Command& c);
    bool over() const;
    void run_headless();
    void run_window();
    /// One frame of a windowed run: the events, the ticks due, the drawing; false once it is over.
    void hook_steps();
    /// Runs one part of the session; a fault ends it with the fault's exit code, said on stderr.
    template <class F>
    int guarded(F&& step);
    void step();
    void finish();

    engine::App& app_;
    const SessionOptions& options_;
    std::string front_screen_;  // the front screen the session starts on; empty: the dive
    const script::Script* script_ = nullptr;
    std::size_t next_ = 0;  // the next command of the script
    std::uint64_t t_ = 0;   // ticks run by the session
    bool quit_ = false;
    bool recording_ = false;
    bool withholding_ = false;  // the last input went to a password field and was left out
    Recorder recorder_;
    std::unique_ptr<autoplay::Bot> bot_;
#ifdef __EMSCRIPTEN__
    int code_ = 0;  // a fault's exit code, once a frame met one
#endif
};

int Session::run() {
    int code = guarded([this] { start(); });
    if (code != 0) return code;
    if (app_.options().headless) {
        code = guarded([this] { run_headless(); });
    } else {
#ifdef __EMSCRIPTEN__
        // The browser runs the frames; the session ends in the last one.
        hook_steps();
        engine::run_in_browser(
            [this] {
                bool more = false;
                code_ = guarded([&] { more = app_.frame(); });
                return more && code_ == 0;
            },
            [this] { return code_ != 0 ? code_ : guarded([this] { finish(); }); });
#else
        code = guarded([this] { run_window(); });
#endif
    }
    return code != 0 ? code : guarded([this] { finish(); });
}

template <class F>
int Session::guarded(F&& step) {
    try {
        step();
        return 0;
    } catch (const RunFault& f) {
        std::fprintf(stderr, "deephaul: %s\n", f.message.c_str());
        return f.code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deephaul: the session failed: %s\n", e.what());
        return 1;
    }
}

void Session::start() {
    const std::string mail = !options_.player.empty()     ? options_.player
                             : script_ && script_->player ? *script_->player
                                                          : std::string(kDefaultPlayer);
    const std::uint64_t seed = options_.seed              ? *options_.seed
                               : script_ && script_->seed ? *script_->seed
                                                          : clock_seed();
    engine::set_session_seed(seed);
    // On the front screens the script signs in and chooses the day itself, unless the player is named
    // (--player, or the script's "0 player"): then the screen opens with that player signed in. A player
    // whose profile has a password is not played without it: the sign-in opens, the address filled in.
    const bool named_player = !options_.player.empty() || (script_ && script_->player);
    bool redirected = false;
    if ((front_screen_.empty() || named_player) && front::needs_password(mail)) {
        front_screen_ = "front/sign_in";
        front::prefill_sign_in(normalised_mail(mail));
        std::fprintf(stderr, "deephaul: %s has a password: the sign-in screen opens\n", mail.c_str());
        redirected = true;
    }
    const bool front = !front_screen_.empty();
    if (!redirected && (!front || named_player)) sign_in(mail);
    int day = 0;
    if (!front) {
        day = options_.day ? *options_.day
              : script_ && script_->day
                  ? *script_->day
                  : std::clamp(static_cast<int>(global.self_data->day), 0, global.sp_day_max);
        global.sp_day_change = day;
        global.day_change(day);
    }
    if (options_.autoplay) {
        autoplay::Options bot;
        bot.day = day;
        bot.seed = seed;
        bot.max_ticks = options_.autoplay_ticks.value_or(autoplay::kDefaultMaxTicks);
        bot.escape_by_surfacing = options_.autoplay_surfacing;
        bot_ = std::make_unique<autoplay::Bot>(bot);
        // The bot plays as a player who has come this far: the day's items are unlocked.
        if (!front && global.self_data) global.self_data->day = std::max<double>(global.self_data->day, day);
    }
    recording_ = !options_.record.empty();
    if (recording_) {
        if (front) {
            recorder_.line(
                "# A session of Deep Haul " + made_by() +
                " from its front screens, recorded; replay it with: deephaul --headless --screen start "
                "--script THIS_FILE");
            recorder_.line("0 seed " + std::to_string(seed));
            if (named_player) recorder_.line("0 player " + mail);
        } else {
            record_start(mail, day, seed);
        }
        app_.tree().input_observer = [this](const engine::InputEvent& e) {
            // Nothing a player types while a password field has the focus goes into a recording: not
            // the text, not the keys (a key code spells the letter, a bound key names its action), not
            // the pad. One note marks where input was withheld, and tells nothing of how much.
            if (typed_input(e) && password_field_focused()) {
                if (!withholding_)
                    recorder_.line("# " + std::to_string(t_) + " input into a password field withheld");
                withholding_ = true;
                return;
            }
            withholding_ = false;
            recorder_.line(script::line_for(t_, e));
        };
    }
    // "set" lines at tick 0 shape the start: they apply before the dive scene is built.
    if (script_) {
        for (const script::Command& c : script_->commands)
            if (c.tick == 0 && c.kind == script::Kind::Set) apply(c);
    }
    const std::string first = front ? front_screen_ : std::string(Game::kPrefab);
    if (!app_.tree().change_scene_to_prefab(first)) throw RunFault{2, "no screen " + first};
    app_.tree().tick();  // the bare tree's tick that puts the scene in place
    if (options_.pause_menu)
        if (front::PauseController* pause = front::pause_controller(app_.tree().root())) pause->open();
    // A run that can keep nothing says so at once (start-up told standard error); the front screens
    // show it themselves.
    if (!front) {
        std::string notices;
        int count = 0;
        for (; auto notice = front::take_notice(); ++count)
            notices += (notices.empty() ? "" : "\n") + *notice;
        engine::Node* scene = app_.tree().current_scene();
        auto* gui = scene ? dynamic_cast<GUI*>(scene->find_child("GUI")) : nullptr;
        if (gui && count > 0) show_warning(*gui, notices, count);
    }
    apply_due();
}

void Session::record_start(const std::string& mail, int day, std::uint64_t seed) {
    const engine::Vec2 screen = engine::visible_screen_size();
    recorder_.line("# A session of Deep Haul " + made_by() +
                   ", recorded; replay it with: deephaul --headless --script THIS_FILE");
    recorder_.line("0 seed " + std::to_string(seed));
    recorder_.line("0 player " + mail);
    recorder_.line("0 day " + std::to_string(day));
    recorder_.line("0 screen " + std::to_string(static_cast<int>(screen.x)) + " " +
                   std::to_string(static_cast<int>(screen.y)));
    // Where the session started from, so that a replay starts there too whatever files it finds
    // (no password or token is written down).
    recorder_.line("# the settings and the profile as the session found them");
    for (const std::string& name : store_fields::setting_names()) {
        if (state_dump::is_secret(name)) continue;
        recorder_.line("0 set " + name + " " + json_text(store_fields::value_of(global, name)));
    }
    for (const std::string& name : store_fields::saved_profile_field_names()) {
        if (state_dump::is_secret(name)) continue;
        const std::string key = "profile." + name;
        recorder_.line("0 set " + key + " " + json_text(store_fields::value_of(global, key)));
    }
}

void Session::apply_due() {
    if (!script_) return;
    const auto& commands = script_->commands;
    while (next_ < commands.size() && commands[next_].tick <= t_ && !quit_) {
        const script::Command& c = commands[next_++];
        if (c.tick == 0 && c.kind == script::Kind::Set) continue;  // applied before the scene was built
        apply(c);
    }
}

void Session::apply(const script::Command& c) {
    engine::SceneTree& tree = app_.tree();
    const std::string where = "script line " + std::to_string(c.line) + " (" + c.text + "): ";
    switch (c.kind) {
        case script::Kind::Input:
            tree.push_input(c.event);
            tree.deliver_queued_input();
            break;
        case script::Kind::Click:
            click(c);
            break;
        case script::Kind::Set: {
            const std::string fault = store_fields::set_value(global, c.name, c.value);
            if (!fault.empty()) throw RunFault{2, where + fault};
            if (recording_ && state_dump::is_secret(c.name))
                recorder_.line("# " + std::to_string(t_) + " set " + c.name + ", a secret, withheld");
            else if (recording_)
                recorder_.line(std::to_string(t_) + " set " + c.name + " " +
                               json_text(nlohmann::ordered_json(c.value)));
            break;
        }
        case script::Kind::Dump: {
            const std::string fault = state_dump::write(c.path, state_dump::make(tree, t_));
            if (!fault.empty()) throw RunFault{2, where + fault};
            if (recording_) recorder_.line("# " + std::to_string(t_) + " dump " + c.path);
            break;
        }
        case script::Kind::Screenshot:
            if (!app_.save_screenshot(c.path))
                throw RunFault{2, where + "the screenshot could not be written"};
            if (recording_) recorder_.line("# " + std::to_string(t_) + " screenshot " + c.path);
            break;
        case script::Kind::Close: {
            // The window's close, through SDL's queue and the app's own handling of it, at once.
            SDL_Event e{};
            e.type = SDL_QUIT;
            if (SDL_PushEvent(&e) < 0)
                throw RunFault{2, where + "the close could not be sent: " + SDL_GetError()};
            app_.pump_events();
            if (recording_) recorder_.line(std::to_string(t_) + " close");
            break;
        }
        case script::Kind::Quit:
            quit_ = true;
            break;
    }
}

void Session::click(const script::Command& c) {
    engine::SceneTree& tree = app_.tree();
    engine::Node* scene = tree.current_scene();
    std::string path = c.path;
    if (scene != nullptr && (path == scene->name() || path.starts_with(scene->name() + "/")))
        path = path.substr(std::min(path.size(), scene->name().size() + 1));
    engine::Node* node = scene ? (path.empty() ? scene : scene->get_node(path)) : nullptr;
    const std::string where = "script line " + std::to_string(c.line) + " (" + c.text + "): ";
    if (node == nullptr) throw RunFault{2, where + "the scene holds no node " + c.path};
    auto* widget = dynamic_cast<engine::Widget*>(node);
    if (widget == nullptr) throw RunFault{2, where + c.path + " is not a widget on the screen"};
    // As a desktop click comes: the mouse button and the first finger, down then up.
    const engine::Vec2 p = widget->to_global(widget->size * 0.5);
    tree.push_input(engine::InputEvent::mouse_press(engine::kMouseLeft, p));
    tree.push_input(engine::InputEvent::touch_press(0, p));
    tree.push_input(engine::InputEvent::mouse_release(engine::kMouseLeft, p));
    tree.push_input(engine::InputEvent::touch_release(0, p));
    tree.deliver_queued_input();
}

bool Session::over() const {
    if (quit_ || app_.quit_requested()) return true;
    if (bot_ && bot_->done()) return true;
    if (options_.ticks) return t_ >= *options_.ticks;
    // A script without a tick count ends after its last line.
    return script_ && next_ >= script_->commands.size() && t_ >= script_->last_tick();
}

void Session::step() {
    if (bot_) bot_->act(app_.tree(), t_);
    app_.tree().tick();
    ++t_;
    apply_due();
}

void Session::run_headless() {
    // Nobody watches: no frame is drawn but the screenshots asked for, and the events are looked at
    // once for every second of game time (a script's input goes to the tree itself).
    while (true) {
        if (t_ % 60 == 0) app_.pump_events();
        if (over()) break;
        step();
    }
}

void Session::hook_steps() {
    // The app's frames pace the session; each tick a frame runs is the session's step.
    app_.tick_step = [this] { step(); };
    app_.run_over = [this] { return over(); };
}

void Session::run_window() {
    hook_steps();
    app_.loop();
    app_.tick_step = nullptr;
    app_.run_over = nullptr;
}

void Session::finish() {
    if (!options_.dump_state.empty()) {
        const std::string fault = state_dump::write(options_.dump_state, state_dump::make(app_.tree(), t_));
        if (!fault.empty()) throw RunFault{2, fault};
    }
    if (recording_) {
        recorder_.line(std::to_string(t_) + " quit");
        if (!engine::write_file_atomic(options_.record, recorder_.text()))
            throw RunFault{2, "the recording could not be written to " + options_.record.string()};
    }
    if (!options_.screenshot.empty() && !app_.save_screenshot(options_.screenshot))
        throw RunFault{1, "could not write the screenshot " + options_.screenshot.string()};
    if (bot_) {
        autoplay::Report report = bot_->report();
        report.ticks = t_;
        std::printf("%s\n", autoplay::report_line(report).c_str());
        std::fflush(stdout);
    }
}

}  // namespace

int run_session(engine::App& app, const SessionOptions& options) {
#ifdef __EMSCRIPTEN__
    // The browser runs the session's frames after this call has gone: the session outlives it.
    static std::unique_ptr<Session> session;
    session = std::make_unique<Session>(app, options);
    return session->run();
#else
    Session session(app, options);
    return session.run();
#endif
}

std::string check_writable(const std::filesystem::path& file) {
    if (file.empty()) return {};
    std::error_code ec;
    const std::filesystem::path dir =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(dir, ec))
        return "no folder " + dir.string() + " to write " + file.string() + " in";
    if (std::filesystem::is_directory(file, ec)) return file.string() + " is a folder";
    return {};
}
