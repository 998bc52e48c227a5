// The whole dive scene of the endless day in play: the cost of one tick (HUD, boat, diver, harpoons,
// sharks and coins) against a raw Box2D step of the same bodies in the same run; one software-drawn
// 1280x720 frame of a busy play view while swimming; and a ten-minute headless dive of the real
// binary, its speed against real time and its peak memory.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/key_bindings.h"
#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "engine/sound.h"
#include "game/game.h"
#include "global/global.h"
#include "raw_world.h"
#include "sea_bench.h"
#include "tick_ratio.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ten minutes of play in ticks.
constexpr int kTenMinutes = 600 * 60;

// The day-9 dive in play, 20 s in: the boat wanders and shoots, the diver swims a wide circle.
struct DiveScene {
    engine::SceneTree tree;

    DiveScene() {
        seabench::sign_in_bench_player("deephaul_bench_dive");
        global.sp_day_change = 9;
        global.day_change(9);
        global.game_first_start = false;
        global.debag_dont_kill = true;  // a dive that goes on: no death, no end at the edge
        register_game_prefabs();
        install_default_bindings();
        tree.will_draw_frames();  // as the game's app does: what only shows on screen waits for frames
        tree.change_scene_to_prefab(Game::kPrefab);
        tree.tick();
        // The diver swims a wide circle: held arrows, turned every few seconds.
        for (int i = 0; i < 20 * 60; ++i) step(i);
    }

    int held_ = 0;
    void step(int i) {
        static const int32_t keys[] = {SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_UP};
        if (i % 180 == 0) {
            tree.push_input(engine::InputEvent::key_release(keys[held_]));
            held_ = (held_ + 1) % 4;
            tree.push_input(engine::InputEvent::key_press(keys[held_]));
        }
        tree.tick();
    }
};

using bench::RawWorld;

void BM_DivePlayTick(benchmark::State& state) {
    DiveScene scene;
    int i = 0;
    for (auto _ : state) scene.step(i++);
    state.counters["bodies"] = double(scene.tree.physics().world().GetBodyCount());
    state.counters["nodes"] = double(engine::NodeRegistry::live_count());
}
BENCHMARK(BM_DivePlayTick)->Unit(benchmark::kMicrosecond);

void BM_RawBox2DStepOfTheSameBodies(benchmark::State& state) {
    DiveScene scene;
    RawWorld raw(scene.tree.physics().world());
    for (auto _ : state) raw.step();
    state.counters["bodies"] = double(raw.bodies());
}
BENCHMARK(BM_RawBox2DStepOfTheSameBodies)->Unit(benchmark::kMicrosecond);

// Both in one run, turn about tick by tick, so the ratio is measured on the same machine state and the
// yardstick follows every tick's motion (medians of single ticks and steps).
void BM_DiveTickOverRawStep(benchmark::State& state) {
    DiveScene scene;
    RawWorld raw(scene.tree.physics().world());
    std::vector<double> tick_us, raw_us;
    int i = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        scene.step(i++);
        const auto b = Clock::now();
        raw.step();
        const auto c = Clock::now();
        tick_us.push_back(std::chrono::duration<double, std::micro>(b - a).count());
        raw_us.push_back(std::chrono::duration<double, std::micro>(c - b).count());
        state.SetIterationTime(std::chrono::duration<double>(b - a).count());
        // Harpoons and drops come and go: the yardstick copies the world again now and then.
        if (i % 600 == 0) {
            state.PauseTiming();
            raw.copy();
            state.ResumeTiming();
        }
    }
    bench::report_tick_over_raw(state, tick_us, raw_us, "raw_us");
}
BENCHMARK(BM_DiveTickOverRawStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(6000);

// A busy play view while swimming, software-drawn at 1280x720: the 95th percentile over 15 s (and of
// the frame's own processor time, which a busy machine's waits leave out).
void BM_DiveFrameWhileSwimming(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<double> ms, cpu;
    {
        engine::set_visible_screen_size({1280, 720});
        DiveScene scene;
        engine::Canvas canvas(renderer);
        canvas.set_output_surface(surface);  // as the game finds its window's surface
        canvas.set_transform_cache_enabled(true);
        global.self_data->selfscore = 23;
        global.self_data->heath = 64;
        global.self_data->bleeding = 1;
        global.shark_indication = 3;
        int i = 20 * 60;
        for (auto _ : state) {
            scene.step(i++);
            const double cpu0 = seabench::thread_cpu_ms();
            const auto a = Clock::now();
            canvas.render_frame(scene.tree.root());
            SDL_RenderFlush(renderer);
            const double t = std::chrono::duration<double, std::milli>(Clock::now() - a).count();
            cpu.push_back(seabench::thread_cpu_ms() - cpu0);
            ms.push_back(t);
            state.SetIterationTime(t / 1000.0);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
        state.counters["worst_ms"] = ms.back();
        std::sort(cpu.begin(), cpu.end());
        state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
        state.counters["cpu_p95_ms"] = cpu[cpu.size() * 95 / 100];
    }
}
BENCHMARK(BM_DiveFrameWhileSwimming)->UseManualTime()->Iterations(15 * 60)->Unit(benchmark::kMillisecond);

// Ten minutes of a day-9 dive in the real binary, headless: its speed against real time and its
// peak memory, measured from outside the process.
void BM_TenMinuteHeadlessDive(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "deephaul_bench_ten_minutes";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    const auto script = dir / "dive.txt";
    {
        std::ofstream out(script);
        out << "0 set profile.rules 1\n0 set debag_dont_kill true\n";
        // The diver swims a wide square, an arrow a few seconds at a time.
        const char* arrows[] = {"ui_right", "ui_down", "ui_left", "ui_up"};
        for (int t = 60, k = 0; t < kTenMinutes; t += 240, ++k) {
            out << t << " press " << arrows[k % 4] << "\n" << t + 200 << " release " << arrows[k % 4] << "\n";
        }
        out << kTenMinutes << " quit\n";
    }
    const std::string binary = seabench::game_binary();
    double wall = 0;
    long peak_kib = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            ::setenv("DEEPHAUL_DATA_DIR", (dir / "data").c_str(), 1);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(binary.c_str(), binary.c_str(), "--headless", "--day", "9", "--seed", "5", "--script",
                  script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const double t = std::chrono::duration<double>(Clock::now() - a).count();
        wall += t;
        peak_kib = std::max(peak_kib, usage.ru_maxrss);
        state.SetIterationTime(t);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the run failed");
    }
    state.counters["times_real_time"] = wall > 0 ? 600.0 * double(state.iterations()) / wall : 0;
    state.counters["peak_MiB"] = double(peak_kib) / 1024.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TenMinuteHeadlessDive)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace
