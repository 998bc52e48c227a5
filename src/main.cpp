// Deep Haul: the thin entry point. Everything else lives in deephaul_game.
#include <cstdio>
#include <memory>

#include "engine/app.h"
#include "engine/asset_root.h"
#include "engine/check_data.h"
#include "game/actors_scene.h"
#include "game/bindings.h"
#include "game/command_line.h"
#include "game/game_setup.h"
#include "game/sandbox.h"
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

    global.load_settings();
    cl.app.fullscreen = cl.fullscreen.value_or(global.set_fullscreen);
    engine::App app(cl.app);
    if (!app.ok()) {
        std::fprintf(stderr, "deephaul: %s\n", app.error().c_str());
        return 1;
    }
    register_game_prefabs();
    install_default_bindings();
    SceneRequestBinding scene_requests(app.tree());
    if (cl.scene == "actors") {
        ActorsOptions actors;
        actors.skin = cl.skin;
        actors.under_water = cl.under_water;
        actors.zoom = cl.zoom;
        actors.lineup = cl.lineup;
        app.open_scene(make_actors_scene(actors));
        return app.run();
    }
    // Until the front screens exist, the sandbox is the first scene (with or without --sandbox).
    app.open_scene(make_sandbox_scene());
    return app.run();
}
