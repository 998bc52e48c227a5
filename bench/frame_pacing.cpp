// Frames in a real window, as a player sees them: presents a second, frames that repeat the state of
// the frame before (no tick ran since), frames that skip one (two ticks or more), and the median and
// 95th percentile of the interval between presents. The sandbox's diver swims its route for five
// seconds a case:
//   - in a 1280x720 window, the app's frame pacing (App::loop) against the loop it replaced, which
//     slept the rest of the tick less a millisecond, in whole milliseconds, after every frame;
//   - in a 1920x1080 window, the renderer the app chooses against OpenGL forced
//     (SDL_RENDER_DRIVER=opengl), which without a GPU is Mesa's llvmpipe.
// It needs a display; without a GPU run it on a virtual one:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build-release/bench/bench_frame_pacing
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/scene_tree.h"
#include "sandbox_bench.h"

namespace {

using clock_type = std::chrono::steady_clock;
constexpr double kSeconds = 5.0;
constexpr double kSettle = 1.0;

double now_s() {
    return std::chrono::duration<double>(clock_type::now().time_since_epoch()).count();
}

struct Record {
    std::vector<double> presents;  // when each present came back
    std::vector<int> ticks;        // ticks each frame ran
};

// The loop the app had before: the real time since the last frame in ticks, then a sleep of what was
// left of the tick less a millisecond, rounded down to whole milliseconds.
void old_loop(engine::App& app, bench::Route& route, Record& rec) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double backlog = 0;
    const double end = now_s() + kSeconds;
    while (now_s() < end && !app.quit_requested()) {
        app.pump_events();
        const Uint64 now = SDL_GetPerformanceCounter();
        backlog += static_cast<double>(now - last) / freq;
        last = now;
        int ran = 0;
        while (backlog >= engine::kTickSeconds && ran < 4) {
            backlog -= engine::kTickSeconds;
            route.steer(app.tree());
            app.tree().tick();
            ++ran;
        }
        if (backlog >= engine::kTickSeconds) backlog = 0;
        app.render();
        app.present();
        rec.presents.push_back(now_s());
        rec.ticks.push_back(ran);
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        const double wait = engine::kTickSeconds - spent;
        if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000.0));
    }
}

void app_loop(engine::App& app, bench::Route& route, Record& rec) {
    app.tick_step = [&] {
        route.steer(app.tree());
        app.tree().tick();
    };
    const double end = now_s() + kSeconds;
    app.run_over = [&] { return now_s() >= end; };
    while (app.frame()) {
        rec.presents.push_back(now_s());
        rec.ticks.push_back(app.last_frame_ticks());
        app.wait_for_next_frame();
    }
    app.tick_step = nullptr;
    app.run_over = nullptr;
}

// Args: 0 the app's pacing, 1 the old loop; 0 the app's renderer, 1 OpenGL forced; the window's height
// (16:9).
void BM_WindowFrames(benchmark::State& state) {
    const bool old = state.range(0) == 1;
    const bool forced_gl = state.range(1) == 1;
    const int height = static_cast<int>(state.range(2));
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
        state.SkipWithError("no display: run under xvfb-run (see the top of bench/frame_pacing.cpp)");
        return;
    }
    for (auto _ : state) {
        bench::fresh_game();
        if (forced_gl)
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        else
            SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        engine::AppOptions options;
        options.width = height * 16 / 9;
        options.height = height;
        engine::App app(options);
        if (!app.ok()) {
            state.SkipWithError(app.error().c_str());
            return;
        }
        app.open_scene(make_sandbox_scene());
        bench::Route route;
        Record rec;
        const double t0 = now_s();
        if (old)
            old_loop(app, route, rec);
        else
            app_loop(app, route, rec);
        const double seconds = now_s() - t0;
        state.SetIterationTime(seconds);
        // The first second settles (the window appears, the pictures load, the pacer finds its mode).
        std::vector<double> intervals;
        int frames = 0, repeated = 0, skipping = 0, ticks = 0;
        for (std::size_t i = 1; i < rec.presents.size(); ++i) {
            if (rec.presents[i] - t0 < kSettle) continue;
            intervals.push_back((rec.presents[i] - rec.presents[i - 1]) * 1000.0);
            ++frames;
            ticks += rec.ticks[i];
            if (rec.ticks[i] == 0) ++repeated;
            if (rec.ticks[i] >= 2) ++skipping;
        }
        const double span = rec.presents.empty() ? 0.0 : rec.presents.back() - (t0 + kSettle);
        state.counters["presents_per_s"] = span > 0 ? frames / span : 0.0;
        state.counters["ticks_per_s"] = span > 0 ? ticks / span : 0.0;
        state.counters["repeated_pct"] = frames ? 100.0 * repeated / frames : 0.0;
        state.counters["skipping_pct"] = frames ? 100.0 * skipping / frames : 0.0;
        state.counters["interval_median_ms"] = bench::median(intervals);
        state.counters["interval_p95_ms"] = bench::percentile(intervals, 0.95);
        state.counters["software_renderer"] = app.renderer_name() == "software" ? 1.0 : 0.0;
        state.counters["vsync_paced"] =
            !old && app.pacer().mode() == engine::FramePacer::Mode::vsync ? 1.0 : 0.0;
        state.SetLabel(app.renderer_name() +
                       (app.gl_renderer().empty() ? "" : " (" + app.gl_renderer() + ")") +
                       (app.left_software_gl() ? ", OpenGL in software given up" : ""));
    }
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
}
BENCHMARK(BM_WindowFrames)
    ->ArgNames({"old_loop", "opengl", "height"})
    ->Args({0, 0, 720})
    ->Args({1, 0, 720})
    ->Args({0, 0, 1080})
    ->Args({0, 1, 1080})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
