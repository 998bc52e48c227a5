// What the water layer adds to a software-drawn 1280x720 frame over the lit sea floor, under water
// (its deep colour, shafts of light and motes) and above it (its bright colour and glints). Frames
// with and without the layer are drawn in turn, so a shared machine's load weighs on both alike.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/scene_tree.h"
#include "global/global.h"
#include "sea/floor.h"
#include "sea/scenery.h"
#include "sea/sea.h"
#include "sea/water.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void water_frames(benchmark::State& state, const char* view) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<double> with, without;
    {
        global = Global{};
        engine::SceneTree tree;
        auto root = std::make_unique<engine::Node2D>("root");
        root->emplace_child<sea::LitFloor>(sea::Scenery::kSand, sea::Scenery::kLight, sea::kFloorHalfSize,
                                           sea::kFloorZ);
        auto& water = root->emplace_child<WaterLayer>();
        auto& camera = root->emplace_child<engine::Camera>("camera");
        camera.position = {130, 70};
        tree.change_scene(std::move(root));
        camera.make_current();
        water.watervisible(view);
        for (int i = 0; i < 30; ++i) tree.tick();  // the fade is over
        engine::Canvas canvas(renderer);
        canvas.set_output_surface(surface);  // as the game finds its window's surface
        canvas.set_transform_cache_enabled(true);
        canvas.render_frame(tree.root());
        for (auto _ : state) {
            tree.tick();
            double pair[2];
            for (int shown = 0; shown < 2; ++shown) {
                water.visible = shown == 1;
                const auto a = Clock::now();
                canvas.render_frame(tree.root());
                SDL_RenderFlush(renderer);
                pair[shown] = std::chrono::duration<double, std::milli>(Clock::now() - a).count();
            }
            without.push_back(pair[0]);
            with.push_back(pair[1]);
            state.SetIterationTime(pair[1] / 1000.0);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    state.counters["floor_ms"] = median(without);
    state.counters["with_water_ms"] = median(with);
    state.counters["water_ms"] = median(with) - median(without);
}

void BM_WaterUnderWater(benchmark::State& state) {
    water_frames(state, "under_water");
}
void BM_WaterAboveWater(benchmark::State& state) {
    water_frames(state, "above_water");
}
// One translucent colour over the whole 1280x720 view: blended in place by the canvas (arg 0), or
// through SDL's own translucent fill (arg 1).
void BM_ViewTint(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        engine::Canvas canvas(renderer);
        canvas.set_output_surface(surface);
        canvas.set_transform({}, false);
        const engine::Rect view{0, 0, 1280, 720};
        const auto colour = engine::Color::from_rgba8(8, 78, 150, 140);
        const bool direct = state.range(0) == 0;
        for (auto _ : state) {
            if (!direct || !canvas.tint_rect(view, colour)) canvas.fill_rect(view, colour);
            SDL_RenderFlush(renderer);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_ViewTint)->ArgName("sdl_fill")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WaterUnderWater)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaterAboveWater)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
