// The living sea as a whole, on the endless day in play: every shark hunting the diver, the coins and
// chests, the wrecks, clouds, waves, seaweed and stones, the HUD, the boat and its harpoons.
//   BM_SeaTickOverRawBox2D   one tick of that scene against a raw Box2D step of the same bodies,
//                            taken in turn in the same run ("ratio" is tick over step, medians)
//   BM_SeaFrameUnderWater    one software-drawn 1280x720 frame under water while swimming: median,
//                            95th percentile and worst over 15 s; hunted:1 with every shark about;
//                            cpu_*: the same of the frame's own processor time
//   BM_SeaFrameParts         what each part of the world costs a frame (the frame with it hidden)
//   BM_TenMinuteBotDive      the bot's ten-minute endless-day dive in the real binary, headless: its
//                            peak memory (from outside the process) and its speed against real time
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/key_bindings.h"
#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "engine/sound.h"
#include "game/game.h"
#include "global/global.h"
#include "sea_bench.h"
#include "tick_ratio.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec2;

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void collect_sharks(engine::Node& n, std::vector<engine::CollisionObject*>& out) {
    if (auto* o = dynamic_cast<engine::CollisionObject*>(&n); o && o->kind == "shark") out.push_back(o);
    for (const auto& c : n.children()) collect_sharks(*c, out);
}

// The endless day's dive in play, the diver swimming a wide circle under water far from the boat, every
// shark of the sea brought about it so that all of them hunt.
struct SeaScene {
    engine::SceneTree tree;
    int tick_ = 0;
    bool finger_ = false;

    /// `hunted`: every shark of the sea is brought about the diver (the tick's case); otherwise the
    /// sharks are where the sea put them (a frame's case: a screenful of sharks is no common view).
    explicit SeaScene(bool hunted = true) {
        engine::set_visible_screen_size({1280, 720});
        seabench::sign_in_bench_player("deephaul_bench_sea");
        global.self_data->day = 9;
        global.sp_day_change = 9;
        global.day_change(9);  // 30 sharks, 500 coins, 3 chests, 2 wrecks, 25 clouds, 120 waves, 200 seaweed
        global.game_first_start = false;
        global.debag_dont_kill = true;  // a dive that goes on: bites hurt, nobody dies
        register_game_prefabs();
        install_default_bindings();
        tree.change_scene_to_prefab(Game::kPrefab);
        tree.tick();
        step();
        // Out of the boat's reach, so that its harpoons do not thin the hunt at once.
        if (auto* body = tree.current_scene()->get_node_as<engine::Node2D>("divers/diver/skelet_diver"))
            body->set_global_position({2200, 900});
        for (int i = 0; i < 2 * 60; ++i) step();
        if (hunted) gather_sharks();
        for (int i = 0; i < 5 * 60; ++i) step();
    }

    /// Brings every shark within a few hundred pixels of the diver.
    void gather_sharks() {
        std::vector<engine::CollisionObject*> sharks;
        collect_sharks(*tree.current_scene(), sharks);
        const Vec2 diver = global.self_data ? global.self_data->position : Vec2{};
        for (std::size_t i = 0; i < sharks.size(); ++i)
            sharks[i]->set_global_position(diver + Vec2::from_angle(static_cast<double>(i) * 0.9) *
                                                       (320.0 + 4.0 * i));
        shark_count = static_cast<int>(sharks.size());
    }
    int shark_count = 0;

    /// One tick, the finger held down at the screen's centre and turned a little each tick.
    void step() {
        const Vec2 home{640, 360};
        if (!finger_) {
            tree.push_input(engine::InputEvent::touch_press(0, home));
            finger_ = true;
        }
        const Vec2 to = home + Vec2::from_angle(tick_ * 0.004) * 120.0;
        tree.push_input(engine::InputEvent::touch_drag(0, {std::round(to.x), std::round(to.y)}));
        tree.tick();
        ++tick_;
    }
};

void BM_SeaTickOverRawBox2D(benchmark::State& state) {
    SeaScene scene;
    // As in the game, whose frames are drawn (and timed on their own below): work that only shows on
    // screen, such as the seaweed's sway, waits for the frames.
    scene.tree.will_draw_frames();
    seabench::RawWorld raw(scene.tree.physics().world());
    std::vector<double> tick_us, raw_us, hunting;
    int n = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        scene.step();
        const auto b = Clock::now();
        raw.step();
        const auto c = Clock::now();
        tick_us.push_back(micros(b - a));
        raw_us.push_back(micros(c - b));
        hunting.push_back(global.shark_indication);
        state.SetIterationTime(std::chrono::duration<double>(b - a).count());
        // Sharks give up and swim home, harpoons come and go: every few seconds the sharks are brought
        // back about the diver and the yardstick copies the world again.
        if (++n % 300 == 0) {
            state.PauseTiming();
            scene.gather_sharks();
            raw.copy();
            state.ResumeTiming();
        }
    }
    bench::report_tick_over_raw(state, tick_us, raw_us, "raw_box2d_us");
    state.counters["bodies"] = raw.bodies();
    state.counters["fixtures"] = raw.fixtures();
    state.counters["sharks"] = scene.shark_count;
    state.counters["hunting"] = seabench::quantile(hunting, 0.5);
    state.counters["ticking_nodes"] = double(scene.tree.root().ticking_nodes());
}
BENCHMARK(BM_SeaTickOverRawBox2D)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(6000);

void BM_SeaFrameUnderWater(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<double> ms, cpu;
    {
        SeaScene scene(state.range(0) != 0);
        engine::Canvas canvas(renderer);
        canvas.set_output_surface(surface);  // as the game finds its window's surface
        canvas.set_transform_cache_enabled(true);
        scene.tree.will_draw_frames();
        for (auto _ : state) {
            scene.step();
            const double cpu0 = seabench::thread_cpu_ms();
            const auto a = Clock::now();
            canvas.render_frame(scene.tree.root());
            SDL_RenderFlush(renderer);
            const double t = std::chrono::duration<double, std::milli>(Clock::now() - a).count();
            cpu.push_back(seabench::thread_cpu_ms() - cpu0);
            ms.push_back(t);
            state.SetIterationTime(t / 1000.0);
        }
        state.counters["under_water"] = global.self_data && global.self_data->under_water ? 1 : 0;
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    state.counters["median_ms"] = seabench::quantile(ms, 0.5);
    state.counters["p95_ms"] = seabench::quantile(ms, 0.95);
    state.counters["worst_ms"] = seabench::quantile(ms, 1.0);
    state.counters["cpu_median_ms"] = seabench::quantile(cpu, 0.5);
    state.counters["cpu_p95_ms"] = seabench::quantile(cpu, 0.95);
}
BENCHMARK(BM_SeaFrameUnderWater)
    ->ArgName("hunted")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(15 * 60)
    ->Unit(benchmark::kMillisecond);

// Where a frame's time goes: the frame with each part of the world hidden in turn (the sea's parts, the
// water layer, the boat, the diver), against the whole frame. A counter "-NAME" is what hiding NAME
// saves, in ms. The scene stands still meanwhile, so every figure is of the very same frame: the least of
// 40 drawings of it, which a busy machine disturbs least.
void BM_SeaFrameParts(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        SeaScene scene(state.range(0) != 0);
        engine::Canvas canvas(renderer);
        canvas.set_output_surface(surface);  // as the game finds its window's surface
        canvas.set_transform_cache_enabled(true);
        scene.tree.will_draw_frames();
        engine::Node* game = scene.tree.current_scene();
        std::vector<std::pair<std::string, engine::Node2D*>> parts;
        for (const char* path : {"water", "ship", "divers"})
            if (auto* n = game->get_node_as<engine::Node2D>(path)) parts.emplace_back(path, n);
        for (const char* group : {"sea", "sea/scenery"})
            if (engine::Node* g = game->get_node(group))
                for (const auto& c : g->children())
                    if (auto* n = c->as_node2d(); n && n->name() != "scenery")
                        parts.emplace_back(c->name(), n);
        const auto low_frame = [&] {
            std::vector<double> ms;
            for (int i = 0; i < 40; ++i) {
                const auto a = Clock::now();
                canvas.render_frame(scene.tree.root());
                SDL_RenderFlush(renderer);
                ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
            }
            return seabench::quantile(ms, 0);
        };
        for (auto _ : state) {
            const double whole = low_frame();
            // DEEPHAUL_BENCH_SHOT=FOLDER keeps the frame measured, to look at.
            if (const char* shots = std::getenv("DEEPHAUL_BENCH_SHOT")) {
                const std::string file =
                    std::string(shots) + "/sea_frame_hunted" + std::to_string(state.range(0)) + ".png";
                if (IMG_SavePNG(surface, file.c_str()) != 0)
                    std::fprintf(stderr, "%s: %s\n", file.c_str(), SDL_GetError());
            }
            state.counters["whole_ms"] = whole;
            state.counters["world_drawn"] = canvas.stats().world_drawn;
            for (auto& [name, node] : parts) {
                const bool was = node->visible;
                node->visible = false;
                state.counters["-" + name] = whole - low_frame();
                node->visible = was;
            }
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_SeaFrameParts)->ArgName("hunted")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TenMinuteBotDive(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "deephaul_bench_bot_dive";
    const std::string binary = seabench::game_binary();
    long peak_kib = 0;
    double wall = 0, played = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        const auto out = dir / "out.txt";
        const auto a = Clock::now();
        const pid_t pid = seabench::spawn_game(
            binary, {"--headless", "--autoplay", "--day", "9", "--seed", "5", "--autoplay-ticks", "36000"},
            dir / "data", out);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const double t = std::chrono::duration<double>(Clock::now() - a).count();
        wall += t;
        peak_kib = std::max(peak_kib, usage.ru_maxrss);
        state.SetIterationTime(t);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the run failed");
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        const std::string line = text.str();
        // The play time from the bot's line: a dive that ended early says so here.
        if (const auto at = line.find("\"play_time\":"); at != std::string::npos)
            played = std::atof(line.c_str() + at + 12);
    }
    state.counters["peak_MiB"] = double(peak_kib) / 1024.0;
    state.counters["play_s"] = played;
    state.counters["times_real_time"] = wall > 0 ? 600.0 * double(state.iterations()) / wall : 0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TenMinuteBotDive)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
