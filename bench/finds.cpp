// What the finds cost: a tick and a software-drawn 1280x720 frame of the endless day's dive in play,
// with the day's 500 coins and 3 chests against none (no sharks, so that only the finds differ), the
// diver swimming a wide square through the coin field.
#include "sea/finds.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/game_setup.h"
#include "app/key_bindings.h"
#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "engine/sound.h"
#include "game/game.h"
#include "global/global.h"
#include "sea_bench.h"

namespace {

struct FindsScene {
    engine::SceneTree tree;
    int held = 0;
    int i = 0;

    // The limits are written after day_change(9), so nothing that call sets can replace them, and
    // before the Game scene is entered.
    explicit FindsScene(int coins) {
        seabench::sign_in_bench_player("deephaul_bench_finds");
        global.sp_day_change = 9;
        global.day_change(9);
        global.shark_max = 0;
        global.ob_coin_max = coins;
        // Chests follow the coins: an argument of 0 leaves no finds, 500 brings 3 chests as well.
        global.chest_max = coins > 0 ? 3 : 0;
        global.game_first_start = false;
        global.debag_dont_kill = true;
        register_game_prefabs();
        install_default_bindings();
        tree.change_scene_to_prefab(Game::kPrefab);
        tree.tick();
        // 600 warm-up steps leave i at 600 with LEFT held, so measuring starts mid-side and the
        // next turn comes at i = 720.
        for (int k = 0; k < 10 * 60; ++k) step();
    }
    // A wide square: each arrow held for four seconds.
    void step() {
        static const int32_t keys[] = {SDLK_DOWN, SDLK_RIGHT, SDLK_UP, SDLK_LEFT};
        // The old arrow is released before the next is pressed, so the two never overlap. The
        // first step has i = 0 and moves held from 0 to 1, so the route opens with RIGHT.
        if (i % 240 == 0) {
            tree.push_input(engine::InputEvent::key_release(keys[held]));
            held = (held + 1) % 4;
            tree.push_input(engine::InputEvent::key_press(keys[held]));
        }
        ++i;
        tree.tick();
    }
};

void BM_FindsPlayTick(benchmark::State& state) {
    FindsScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.step();
    // Looked up after the timed loop, so the search costs the measurement nothing; without the
    // node the counters are left out.
    if (auto* finds = scene.tree.current_scene()->get_node_as<sea::Finds>("sea/finds")) {
        const sea::Finds::Counts c = finds->counts();
        state.counters["coins_picked"] = c.coins_picked;
        state.counters["coin_areas"] = c.coin_areas;
    }
}
BENCHMARK(BM_FindsPlayTick)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_FindsFrame(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<double> ms;
    {
        engine::set_visible_screen_size({1280, 720});
        FindsScene scene(static_cast<int>(state.range(0)));
        engine::Canvas canvas(renderer);
        canvas.set_transform_cache_enabled(true);
        canvas.set_output_surface(surface);  // as the game finds its window's surface
        for (auto _ : state) {
            scene.step();
            const auto a = std::chrono::steady_clock::now();
            canvas.render_frame(scene.tree.root());
            // SDL may queue draw calls, so the flush makes the drawing happen inside the timed
            // span.
            SDL_RenderFlush(renderer);
            const double t =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
            ms.push_back(t);
            // Manual time is given in seconds, so 16 ms is passed as 0.016; the step above stays
            // outside it.
            state.SetIterationTime(t / 1000.0);
        }
    }
    // The block has already ended the canvas and the scene that use the renderer. The surface goes
    // last because the renderer draws into it.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        // With 600 sorted frames this reads index 570.
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    }
}
BENCHMARK(BM_FindsFrame)
    ->Arg(0)
    ->Arg(500)
    ->UseManualTime()
    ->Iterations(10 * 60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
