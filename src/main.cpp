// Deep Haul: the thin entry point. Everything else lives in deephaul_game.
#include <cstdio>
#include <memory>

#include "engine/app.h"
#include "engine/asset_root.h"
#include "engine/check_data.h"
#include "engine/prefab.h"
#include "front/pause.h"
#include "front/session.h"
#include "game/command_line.h"
#include "game/game.h"
#include "game/game_setup.h"
#include "game/sandbox.h"
#include "global/global.h"

namespace {

// The scene a --screen option asks for: a front screen, or for "pause" a dive with its pause menu.
std::unique_ptr<engine::Node> screen_scene(const std::string& screen) {
    if (!front::signed_in()) front::first_screen();  // "remember me" first
    if (screen != "sign_in" && !front::signed_in()) front::sign_in_preview();
    if (screen == "pause") {
        if (std::unique_ptr<engine::Node> dive = engine::PrefabRegistry::shared().instance("game/game")) return dive;
        // Until the dive scene is part of the build, the sandbox sea stands in for it behind the menu.
        auto dive = std::make_unique<Game>();
        dive->add_child(make_sandbox_scene());
        return dive;
    }
    return engine::PrefabRegistry::shared().instance("front/" + screen);
}

}  // namespace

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
        std::printf("Deep Haul %s\nassets: %s\n", engine::version(), engine::asset_root().string().c_str());
        return 0;
    }
    if (cl.check_data) return engine::check_data(engine::asset_root());

    front::start_up();
    cl.app.fullscreen = cl.fullscreen.value_or(global.set_fullscreen);
    cl.app.icon = engine::asset_path("front/icon.png");
    engine::App app(cl.app);
    if (!app.ok()) {
        std::fprintf(stderr, "deephaul: %s\n", app.error().c_str());
        return 1;
    }
    register_game_prefabs();
    SceneRequestBinding scene_requests(app.tree());
    front::host().set_fullscreen = [&app](bool on) { app.set_fullscreen(on); };
    front::host().quit = [&app] { app.request_quit(); };
    // F11 is a choice of the player's like the setting, and is kept the same way.
    app.on_fullscreen_toggled = [](bool on) {
        global.set_fullscreen = on;
        global.save_settings();
    };
    // The pause stands beside the scenes, so it outlives each of them.
    auto& pause = app.tree().root().add_child(std::make_unique<front::PauseController>());
    const engine::Handle<front::PauseController> pause_handle = pause.handle<front::PauseController>();
    app.on_focus_lost = [pause_handle] {
        if (auto* p = pause_handle.get()) p->open();
    };

    if (cl.scene == "sandbox") {
        app.open_scene(make_sandbox_scene());
    } else if (!cl.screen.empty()) {
        app.open_scene(screen_scene(cl.screen));
        if (cl.screen == "pause") pause.open();
    } else {
        app.open_scene(engine::PrefabRegistry::shared().instance(front::first_screen()));
    }
    const int code = app.run();
    front::host() = {};
    return code;
}
