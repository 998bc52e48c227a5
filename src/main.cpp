// Deep Haul: the thin entry point. Everything else lives in deephaul_game.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/asset_root.h"
#include "engine/check_data.h"
#include "engine/sound.h"
#include "engine/storage.h"
#include "game/actors_scene.h"
#include "game/bindings.h"
#include "game/command_line.h"
#include "game/game_setup.h"
#include "game/sandbox.h"
#include "game/script.h"
#include "game/session.h"
#include "global/global.h"

int main(int argc, char** argv) {
    CommandLine cl = parse_command_line(argc, argv);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "deephaul: %s\n\n%s", cl.error.c_str(), usage_text().c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("Deep Haul %s\n", engine::version());
        return 0;
    }
    if (cl.check_data) return engine::check_data(engine::asset_root());

    // The game's keys first: a script names keys by the actions they are bound to.
    install_default_bindings();
    // A script is read whole before anything starts, so a faulty one stops the run at once.
    std::optional<script::Script> script;
    if (!cl.script.empty()) {
        std::string error;
        script = script::load(cl.script, error);
        if (!script) {
            std::fprintf(stderr, "deephaul: %s\n", error.c_str());
            return 2;
        }
        if (script->screen) {
            cl.app.width = static_cast<int>(script->screen->x);
            cl.app.height = static_cast<int>(script->screen->y);
        }
    }
    std::vector<std::filesystem::path> outputs = {cl.dump_state, cl.record};
    if (script) {
        for (const script::Command& c : script->commands)
            if (c.kind == script::Kind::Dump || c.kind == script::Kind::Screenshot) outputs.emplace_back(c.path);
    }
    for (const auto& file : outputs) {
        if (const std::string why = check_writable(file); !why.empty()) {
            std::fprintf(stderr, "deephaul: %s\n", why.c_str());
            return 2;
        }
    }

    // Saves cut short by a crash or a kill leave their temporaries behind; nothing else removes them.
    engine::sweep_stale_temporaries(engine::data_dir());
    global.load_settings();
    cl.app.fullscreen = cl.fullscreen.value_or(global.set_fullscreen);
    engine::App app(cl.app);
    if (!app.ok()) {
        std::fprintf(stderr, "deephaul: %s\n", app.error().c_str());
        return 1;
    }
    register_game_prefabs();
    SceneRequestBinding scene_requests(app.tree());
    // Sounds end on the game's own clock, so a run that goes faster than real time hears them end on
    // the same ticks as a real one.
    engine::set_sound_clock(engine::SoundClock::Game);
    if (cl.scene == "actors") {
        ActorsOptions actors;
        actors.skin = cl.skin;
        actors.under_water = cl.under_water;
        actors.zoom = cl.zoom;
        actors.lineup = cl.lineup;
        app.open_scene(make_actors_scene(actors));
        return app.run();
    }
    if (cl.scene == "sandbox") {
        app.open_scene(make_sandbox_scene());
        return app.run();
    }
    // Until the front screens exist, the game opens the signed-in player's dive directly.
    SessionOptions session;
    session.player = cl.player;
    session.day = cl.day;
    session.seed = cl.seed;
    session.script = std::move(script);
    session.dump_state = cl.dump_state;
    session.record = cl.record;
    session.ticks = cl.app.ticks;
    session.screenshot = cl.app.screenshot;
    return run_session(app, session);
}
