// The front screens' costs: a tick (every container lays itself out on every tick) and a software-
// rendered 1280x720 frame of the busiest screens, with the preview player signed in.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/key_bindings.h"
#include "engine/canvas.h"
#include "engine/prefab.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "front/front_session.h"
#include "front/result_screen.h"
#include "front/screens.h"
#include "global/global.h"

namespace {

struct FrontScreen {
    explicit FrontScreen(const std::string& prefab) {
        const auto data = std::filesystem::temp_directory_path() / "deephaul_bench_front";
        std::filesystem::create_directories(data);
        setenv("DEEPHAUL_DATA_DIR", data.c_str(), 1);
        install_default_bindings();
        front::register_front_prefabs();
        register_game_over_prefab();
        global = Global{};
        front::sign_in_preview();
        engine::set_visible_screen_size({1280, 720});
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        canvas = std::make_unique<engine::Canvas>(renderer);
        canvas->set_output_surface(surface);  // as the game finds its window's surface
        tree = std::make_unique<engine::SceneTree>();
        tree->change_scene_to_prefab(prefab);
        for (int i = 0; i < 3; ++i) tree->tick();
        // Warm: every image loaded and every text laid out.
        draw();
        draw();
    }
    ~FrontScreen() {
        tree.reset();
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        global = Global{};
    }
    void draw() {
        canvas->render_frame(tree->root());
        SDL_RenderFlush(renderer);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<engine::Canvas> canvas;
    std::unique_ptr<engine::SceneTree> tree;
};

// The result screen with what the preview player's profile earns when its ladders are checked.
const char* const kScreens[] = {"front/sign_in",      "front/menu",     "front/shop",
                                "front/achievements", "front/settings", "game/game_over"};

void BM_FrontTick(benchmark::State& state) {
    FrontScreen s(kScreens[state.range(0)]);
    for (auto _ : state) s.tree->tick();
    state.SetLabel(kScreens[state.range(0)]);
}
BENCHMARK(BM_FrontTick)->DenseRange(0, 5);

void BM_FrontFrame(benchmark::State& state) {
    FrontScreen s(kScreens[state.range(0)]);
    for (auto _ : state) s.draw();
    state.SetLabel(kScreens[state.range(0)]);
}
BENCHMARK(BM_FrontFrame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
