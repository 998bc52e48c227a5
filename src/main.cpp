// Deep Haul: the thin entry point. Everything else lives in deephaul_game.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_setup.h"
#include "app/key_bindings.h"
#include "app/run_session.h"
#include "engine/app.h"
#include "engine/asset_list.h"
#include "engine/asset_notice.h"
#include "engine/asset_root.h"
#include "engine/browser.h"
#include "engine/check_data.h"
#include "engine/input.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/storage.h"
#include "front/confirm.h"
#include "front/front_session.h"
#include "front/pause.h"
#include "game/game.h"
#include "global/action_bindings.h"
#include "global/global.h"
#include "showcase/actors_scene.h"
#include "showcase/sandbox.h"
#include "tools/script.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/widgets.h"
#include "tools/state_dump.h"
#endif

namespace {

#ifdef __EMSCRIPTEN__
// The page asks for the state dump between frames (window.deephaul.stateDump()), so that tests can
// read a browser run as they read a desktop one.
engine::App* g_app = nullptr;
extern "C" EMSCRIPTEN_KEEPALIVE const char* deephaul_state_dump() {
    static std::string text;
    text =
        g_app ? state_dump::text(state_dump::make(g_app->tree(), g_app->ticks_run())) : std::string("null");
    return text.c_str();
}
// The middle of a widget of the current scene ("Game/GUI/skip"), in the canvas's pixels, as "x y";
// "" when there is no such widget on the screen. Tests tap there.
extern "C" EMSCRIPTEN_KEEPALIVE const char* deephaul_widget_centre(const char* path) {
    static std::string text;
    text.clear();
    engine::Node* scene = g_app ? g_app->tree().current_scene() : nullptr;
    std::string p = path ? path : "";
    if (scene != nullptr && (p == scene->name() || p.starts_with(scene->name() + "/")))
        p = p.substr(std::min(p.size(), scene->name().size() + 1));
    engine::Node* node = scene ? (p.empty() ? scene : scene->get_node(p)) : nullptr;
    if (auto* widget = dynamic_cast<engine::Widget*>(node)) {
        const engine::Vec2 c = widget->to_global(widget->size * 0.5);
        text = std::to_string(c.x) + " " + std::to_string(c.y);
    }
    return text.c_str();
}
#endif

// The scene a --screen option asks for without a script: a front screen, or for "pause" a dive with its
// pause menu.
std::unique_ptr<engine::Node> screen_scene(const std::string& screen) {
    if (screen == "start") return engine::PrefabRegistry::shared().instance(front::first_screen());
    if (!front::signed_in()) front::first_screen();  // "remember me" first
    if (screen != "sign_in" && !front::signed_in()) front::sign_in_preview();
    if (screen == "pause") {
        if (std::unique_ptr<engine::Node> dive = engine::PrefabRegistry::shared().instance(Game::kPrefab))
            return dive;
        // Without a dive scene in the build, the sandbox sea stands in for it behind the menu.
        auto dive = std::make_unique<Game>();
        dive->add_child(make_sandbox_scene());
        return dive;
    }
    return engine::PrefabRegistry::shared().instance("front/" + screen);
}

// The exit code of a run that ends in main itself. In the browser the page hears of it (a run whose
// frames began ends in its last frame instead, and main does not come back).
int ended(int code) {
#ifdef __EMSCRIPTEN__
    engine::end_in_browser(code);
#endif
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl = parse_command_line(argc, argv);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "deephaul: %s\n\n%s", cl.error.c_str(), usage_text().c_str());
        return ended(2);
    }
    if (cl.help) {
        std::fputs(usage_text().c_str(), stdout);
        return ended(0);
    }
    if (cl.version) {
        std::printf("Deep Haul %s\nassets: %s\n", engine::version(), engine::asset_root().string().c_str());
        return ended(0);
    }
    if (cl.check_data) return ended(engine::check_data(engine::asset_root()));
    // Every asset is checked against the asset list before anything decodes one (a damaged file is
    // never decoded), while the start goes on; the player hears of damage once, when the window is up,
    // on standard error and on the screen.
    engine::start_asset_check();

    // The game's keys first, with the front's actions and pads: a script names keys by the actions they
    // are bound to.
    install_default_bindings();
    bindings::add_front_bindings(engine::Input::shared());
    // A script is read whole before anything starts, so a faulty one stops the run at once.
    std::optional<script::Script> script;
    if (!cl.script.empty()) {
        std::string error;
        script = script::load(cl.script, error);
        if (!script) {
            std::fprintf(stderr, "deephaul: %s\n", error.c_str());
            return ended(2);
        }
        if (script->screen) {
            cl.app.width = static_cast<int>(script->screen->x);
            cl.app.height = static_cast<int>(script->screen->y);
        }
    }
    // Every file the run will write is checked now, not after the whole run.
    std::vector<std::filesystem::path> outputs = {cl.dump_state, cl.record, cl.app.screenshot};
    if (script) {
        for (const script::Command& c : script->commands)
            if (c.kind == script::Kind::Dump || c.kind == script::Kind::Screenshot)
                outputs.emplace_back(c.path);
    }
    for (const auto& file : outputs) {
        if (const std::string why = check_writable(file); !why.empty()) {
            std::fprintf(stderr, "deephaul: %s\n", why.c_str());
            return ended(2);
        }
    }

    // Saves cut short by a crash or a kill leave their temporaries behind; nothing else removes them.
    engine::sweep_stale_temporaries(engine::data_dir());
    // A scripted run plays the same on every machine: no language of the system's and no player's
    // preferences come into it.
    front::start_up(script ? front::StartUp::scripted : front::StartUp::player);
    cl.app.fullscreen = cl.fullscreen.value_or(global.set_fullscreen);
    cl.app.icon = engine::asset_path("front/icon.png");
    engine::App app(cl.app);
    if (!app.ok()) {
        std::fprintf(stderr, "deephaul: %s\n", app.error().c_str());
        return ended(1);
    }
    register_game_prefabs();
#ifdef __EMSCRIPTEN__
    g_app = &app;
#endif
    SceneRequestBinding scene_requests(app.tree());
    // Sounds end on the game's own clock, so a run that goes faster than real time hears them end on
    // the same ticks as a real one.
    engine::set_sound_clock(engine::SoundClock::Game);
    front::host().set_fullscreen = [&app](bool on) { app.set_fullscreen(on); };
    front::host().quit = [&app] { app.request_quit(); };
    // Closing the window on a front screen does what the menu's Quit does: nothing unsaved goes unasked.
    app.may_close = [&app] { return front::may_close(app.tree().current_scene()); };
    // F11 is a choice of the player's like the setting, and is kept the same way.
    app.on_fullscreen_toggled = [](bool on) {
        global.set_fullscreen = on;
        front::save_settings_or_tell();
    };
    // The pause stands beside the scenes, so it outlives each of them.
    auto& pause = app.tree().root().add_child(std::make_unique<front::PauseController>());
    const engine::Handle<front::PauseController> pause_handle = pause.handle<front::PauseController>();
    if (const auto& damage = engine::asset_damage(); !damage.empty()) {
        std::fprintf(stderr, "deephaul: %s\n", engine::damage_summary(damage).c_str());
        app.tree().root().add_child(std::make_unique<engine::AssetNotice>(damage.size()));
    }
    app.on_focus_lost = [pause_handle] {
        if (auto* p = pause_handle.get()) p->open();
    };
    const auto finish = [](int code) {
        front::host() = {};
        return ended(code);
    };

    // The showcases and the front screens draw from the same random source as a session does.
    if (cl.seed) engine::rng().set_session_seed(*cl.seed);
    if (cl.scene == "actors") {
        ActorsOptions actors;
        actors.skin = cl.skin;
        actors.under_water = cl.under_water;
        actors.zoom = cl.zoom;
        actors.lineup = cl.lineup;
        app.open_scene(make_actors_scene(actors));
        return finish(app.run());
    }
    if (cl.scene == "sandbox") {
        app.open_scene(make_sandbox_scene());
        return finish(app.run());
    }
    // A scripted run, or one naming a player or a day, is a session: by default it opens that player's
    // dive directly; with --screen it starts on that front screen (the player of --player signed in,
    // else the script signs in). A run asked only for a dump or a recording is a session of the
    // game's first screen.
    const bool wants_output = !cl.dump_state.empty() || !cl.record.empty();
    if (script || !cl.player.empty() || cl.day || cl.autoplay || wants_output) {
        if (!script && cl.player.empty() && !cl.day && !cl.autoplay && cl.screen.empty()) cl.screen = "start";
        SessionOptions session;
        session.player = cl.player;
        session.day = cl.day;
        session.seed = cl.seed;
        session.script = std::move(script);
        session.dump_state = cl.dump_state;
        session.record = cl.record;
        session.ticks = cl.app.ticks;
        session.screenshot = cl.app.screenshot;
        session.autoplay = cl.autoplay;
        session.autoplay_ticks = cl.autoplay_ticks;
        session.autoplay_surfacing = cl.autoplay_surfacing;
        if (cl.screen == "pause")
            session.pause_menu = true;
        else if (!cl.screen.empty())
            session.front_screen = cl.screen == "start" ? front::first_screen() : "front/" + cl.screen;
        return finish(run_session(app, session));
    }
    if (!cl.screen.empty()) {
        app.open_scene(screen_scene(cl.screen));
        if (cl.screen == "pause") pause.open();
    } else {
        app.open_scene(engine::PrefabRegistry::shared().instance(front::first_screen()));
    }
    return finish(app.run());
}
