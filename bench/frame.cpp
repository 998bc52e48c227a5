// The cost of a software-rendered 1280x720 frame of the real sandbox:
//   - the engine's frame against a replay of the very SDL calls it issued (the fair yardstick for the
//     engine's own work: walking, sorting, culling, choosing copies);
//   - the engine with its ready-made scaled copies against the same engine without them;
//   - a 15 s swim along a fixed route, a frame after every tick, the camera moving all the while:
//     the median, 95th percentile and worst frame (once, and each frame's best of five swims);
//   - memory over a 10-minute swim (run it alone for a true peak: --benchmark_filter=Memory).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/canvas.h"
#include "engine/scene_tree.h"
#include "sandbox_bench.h"

namespace {

using clock_type = std::chrono::steady_clock;

double millis(clock_type::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The sandbox a few ticks in, drawn warm into the headless game's 1280x720 surface.
struct SandboxFrame {
    bench::Sandbox sandbox{false};
    bench::SoftwareScreen screen;
    std::vector<engine::DrawCommand> issued;

    SandboxFrame() {
        for (int i = 0; i < 3; ++i) sandbox.tree.tick();
        draw();
        draw();  // every image loaded, every ready copy made
        screen.canvas->record_draws(&issued);
        draw();
        screen.canvas->record_draws(nullptr);
    }
    void draw() { screen.draw(sandbox.tree); }
    // The recorded frame's calls again, straight to SDL: the same clear, copies and fills.
    void replay() {
        SDL_Renderer* r = screen.renderer;
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const engine::DrawCommand& c : issued) {
            if (c.texture == nullptr) {
                SDL_SetRenderDrawBlendMode(r, c.blend);
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(r, &c.dst);
                continue;
            }
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
            if (c.degrees == 0 && c.flip == SDL_FLIP_NONE) {
                SDL_RenderCopyF(r, c.texture, &c.src, &c.dst);
            } else {
                SDL_RenderCopyExF(r, c.texture, &c.src, &c.dst, c.degrees, &c.pivot, c.flip);
            }
        }
        SDL_RenderFlush(r);
    }
};

SandboxFrame& sandbox_frame() {
    static SandboxFrame frame;
    return frame;
}

void BM_SandboxFrameEngine(benchmark::State& state) {
    SandboxFrame& f = sandbox_frame();
    for (auto _ : state) f.draw();
    const engine::Canvas& c = *f.screen.canvas;
    state.counters["drawn"] = c.stats().world_drawn;
    state.counters["culled"] = c.stats().culled;
    state.counters["sdl_calls"] = static_cast<double>(f.issued.size());
}
BENCHMARK(BM_SandboxFrameEngine)->Unit(benchmark::kMillisecond);

void BM_SandboxFrameReplayedSDL(benchmark::State& state) {
    SandboxFrame& f = sandbox_frame();
    for (auto _ : state) f.replay();
    state.counters["sdl_calls"] = static_cast<double>(f.issued.size());
}
BENCHMARK(BM_SandboxFrameReplayedSDL)->Unit(benchmark::kMillisecond);

// Engine and replay taken in turn, so a busy machine slows both alike; "ratio" is the engine's median
// frame over the replay's: what the engine adds to the SDL work it asks for.
void BM_SandboxFrameEngineOverReplay(benchmark::State& state) {
    SandboxFrame& f = sandbox_frame();
    std::vector<double> engine_ms, replay_ms;
    for (auto _ : state) {
        const auto t0 = clock_type::now();
        f.draw();
        const auto t1 = clock_type::now();
        f.replay();
        const auto t2 = clock_type::now();
        engine_ms.push_back(millis(t1 - t0));
        replay_ms.push_back(millis(t2 - t1));
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double e = bench::median(engine_ms), r = bench::median(replay_ms);
    state.counters["engine_ms"] = e;
    state.counters["replay_ms"] = r;
    state.counters["ratio"] = r > 0 ? e / r : 0.0;
}
BENCHMARK(BM_SandboxFrameEngineOverReplay)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// The ready-made copies' worth: the same frame with them and without, in turn; "ratio" is the frame
// with them over the frame without.
void BM_SandboxFrameCachedOverUncached(benchmark::State& state) {
    SandboxFrame& f = sandbox_frame();
    engine::Canvas& canvas = *f.screen.canvas;
    std::vector<double> cached_ms, uncached_ms;
    for (auto _ : state) {
        canvas.set_transform_cache_enabled(true);
        const auto t0 = clock_type::now();
        f.draw();
        const auto t1 = clock_type::now();
        canvas.set_transform_cache_enabled(false);
        f.draw();
        const auto t2 = clock_type::now();
        cached_ms.push_back(millis(t1 - t0));
        uncached_ms.push_back(millis(t2 - t1));
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    canvas.set_transform_cache_enabled(true);
    const double c = bench::median(cached_ms), u = bench::median(uncached_ms);
    state.counters["cached_ms"] = c;
    state.counters["uncached_ms"] = u;
    state.counters["ratio"] = u > 0 ? c / u : 0.0;
}
BENCHMARK(BM_SandboxFrameCachedOverUncached)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// This thread's processor time in milliseconds: a frame's own work, not the time other programs of a
// busy machine took from it.
double thread_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Swims the route for `ticks` ticks with a frame after each, as the game in a window draws; returns
// each frame's time in milliseconds (of the processor, see thread_ms). The ticks are not timed.
std::vector<double> swim(bench::Sandbox& sandbox, bench::SoftwareScreen& screen, int ticks) {
    std::vector<double> frame_ms;
    frame_ms.reserve(static_cast<std::size_t>(ticks));
    for (int i = 0; i < ticks; ++i) {
        sandbox.swim_tick();
        const double t0 = thread_ms();
        screen.draw(sandbox.tree);
        frame_ms.push_back(thread_ms() - t0);
    }
    return frame_ms;
}

// 15 s of swimming from the start, the copy cache cold as when the game opens.
void BM_SandboxSwim15s(benchmark::State& state) {
    std::vector<double> all;
    for (auto _ : state) {
        bench::Sandbox sandbox{false};
        bench::SoftwareScreen screen;
        const auto t0 = clock_type::now();
        std::vector<double> frames = swim(sandbox, screen, 15 * 60);
        state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - t0).count());
        all.insert(all.end(), frames.begin(), frames.end());
    }
    state.counters["median_ms"] = bench::median(all);
    state.counters["p95_ms"] = bench::percentile(all, 0.95);
    state.counters["worst_ms"] = bench::percentile(all, 1.0);
}
BENCHMARK(BM_SandboxSwim15s)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The same swim taken five times, each frame's best time kept: the swim is the same every time, so
// the best of five is that frame's own cost with little of what a busy machine adds to it. "p95_ms" is
// the 95th percentile of those best times.
void BM_SandboxSwim15sBestOf5(benchmark::State& state) {
    std::vector<double> best;
    for (auto _ : state) {
        const auto t0 = clock_type::now();
        for (int run = 0; run < 5; ++run) {
            bench::Sandbox sandbox{false};
            bench::SoftwareScreen screen;
            const std::vector<double> frames = swim(sandbox, screen, 15 * 60);
            if (best.empty()) best = frames;
            for (std::size_t i = 0; i < frames.size() && i < best.size(); ++i)
                best[i] = std::min(best[i], frames[i]);
        }
        state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - t0).count());
    }
    state.counters["median_ms"] = bench::median(best);
    state.counters["p95_ms"] = bench::percentile(best, 0.95);
    state.counters["worst_ms"] = bench::percentile(best, 1.0);
}
BENCHMARK(BM_SandboxSwim15sBestOf5)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Ten minutes of swimming, a frame after every tick: the process's peak memory and what the copy cache
// holds at the end (its ready copies, and the pictures read back to be drawn straight on the pixels).
void BM_SandboxSwimMemory10min(benchmark::State& state) {
    for (auto _ : state) {
        bench::Sandbox sandbox{false};
        bench::SoftwareScreen screen;
        const std::vector<double> frames = swim(sandbox, screen, 10 * 60 * 60);
        state.counters["peak_rss_MiB"] = bench::peak_rss_mib();
        state.counters["copy_cache_MiB"] =
            static_cast<double>(screen.canvas->textures().transformed().bytes()) / (1 << 20);
        state.counters["pixel_copies_MiB"] =
            static_cast<double>(screen.canvas->textures().transformed().pixel_bytes()) / (1 << 20);
        state.counters["p95_ms"] = bench::percentile(frames, 0.95);
    }
}
BENCHMARK(BM_SandboxSwimMemory10min)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
