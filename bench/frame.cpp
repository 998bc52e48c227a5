// The cost of one software-rendered 1280x720 frame of the sandbox view, through the engine and as the
// same texture copies issued straight to SDL. The straight copies are the ones the engine would issue
// without its ready-made scaled copies, so the engine's frame comes out cheaper than the raw one.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/canvas.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "game/sandbox.h"

namespace {

// The sandbox after a few ticks (camera on the diver), drawn into a 1280x720 surface.
struct SandboxFrame {
    SandboxFrame() {
        const auto data = std::filesystem::temp_directory_path() / "deephaul_bench_frame";
        std::filesystem::create_directories(data);
        setenv("DEEPHAUL_DATA_DIR", data.c_str(), 1);
        engine::rng().seed(7);
        // The format of the headless game's window surface.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        canvas = std::make_unique<engine::Canvas>(renderer);
        tree = std::make_unique<engine::SceneTree>();
        tree->change_scene(make_sandbox_scene());
        for (int i = 0; i < 3; ++i) tree->tick();
        // Warm: every image loaded, every sprite's size known.
        draw();
        draw();
        canvas->record_draws(&commands);
        draw();
        canvas->record_draws(nullptr);
    }
    ~SandboxFrame() {
        tree.reset();
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void draw() {
        canvas->render_frame(tree->root());
        SDL_RenderFlush(renderer);
    }
    // The recorded frame again, each copy made the way the engine made it, without the engine.
    // `turns` false drops every copy's rotation, to show what the turned pictures cost the software renderer.
    void draw_raw(bool turns = true) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const engine::DrawCommand& c : commands) {
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
            if ((c.degrees == 0 || !turns) && c.flip == SDL_FLIP_NONE) {
                SDL_RenderCopyF(renderer, c.texture, &c.src, &c.dst);
            } else {
                SDL_RenderCopyExF(renderer, c.texture, &c.src, &c.dst, turns ? c.degrees : 0.0, &c.pivot,
                                  c.flip);
            }
        }
        SDL_RenderFlush(renderer);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<engine::Canvas> canvas;
    std::unique_ptr<engine::SceneTree> tree;
    std::vector<engine::DrawCommand> commands;
};

SandboxFrame& sandbox_frame() {
    static SandboxFrame frame;
    return frame;
}

// (b) the whole frame: walk, sort, cull, draw.
void BM_SandboxFrameEngine(benchmark::State& state) {
    SandboxFrame& f = sandbox_frame();
    for (auto _ : state) f.draw();
    state.counters["drawn"] = f.canvas->stats().world_drawn;
    state.counters["culled"] = f.canvas->stats().culled;
    state.counters["copies"] = static_cast<double>(f.commands.size());
    const engine::TransformCache& ready = f.canvas->textures().transformed();
    state.counters["ready_copies"] = static_cast<double>(ready.copies());
    state.counters["ready_MB"] = static_cast<double>(ready.bytes()) / (1 << 20);
}
BENCHMARK(BM_SandboxFrameEngine)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// (b) as the game draws it: a tick between frames, so the seaweed sways and the light on the sand
// drifts (its tile is made again each time the light has moved a pixel). The ticks are not timed.
void BM_SandboxFrameEngineTicking(benchmark::State& state) {
    SandboxFrame& f = sandbox_frame();
    for (auto _ : state) {
        state.PauseTiming();
        f.tree->tick();
        state.ResumeTiming();
        f.draw();
    }
}
BENCHMARK(BM_SandboxFrameEngineTicking)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// (c) the same copies straight to SDL, for the engine's overhead.
void BM_SandboxFrameRawSDL(benchmark::State& state) {
    SandboxFrame& f = sandbox_frame();
    for (auto _ : state) f.draw_raw();
    state.counters["copies"] = static_cast<double>(f.commands.size());
}
BENCHMARK(BM_SandboxFrameRawSDL)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same copies unturned (not the same picture): how much of the frame the turns cost.
void BM_SandboxFrameRawSDLUnturned(benchmark::State& state) {
    SandboxFrame& f = sandbox_frame();
    for (auto _ : state) f.draw_raw(false);
}
BENCHMARK(BM_SandboxFrameRawSDLUnturned)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// (c) engine and raw SDL frames taken in turn, so a busy machine slows both alike; the counters give
// the median of each and their ratio.
void BM_SandboxFrameEngineOverRaw(benchmark::State& state) {
    SandboxFrame& f = sandbox_frame();
    using clock = std::chrono::steady_clock;
    std::vector<double> engine_ms, raw_ms;
    for (auto _ : state) {
        const auto t0 = clock::now();
        f.draw();
        const auto t1 = clock::now();
        f.draw_raw();
        const auto t2 = clock::now();
        engine_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        raw_ms.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double e = median(engine_ms), r = median(raw_ms);
    state.counters["engine_ms"] = e;
    state.counters["raw_ms"] = r;
    state.counters["ratio"] = r > 0 ? e / r : 0.0;
}
BENCHMARK(BM_SandboxFrameEngineOverRaw)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

}  // namespace
