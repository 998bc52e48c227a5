// The cost of a tick: a synthetic endless-day population (steered bodies, coin areas, stones, seaweed
// pictures) at one and two times its idle part, the real sandbox against a raw Box2D step of the very
// same bodies, and a whole headless run of the sandbox as `deephaul --headless --ticks 36000` makes it.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <sys/time.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/app.h"
#include "engine/physics.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "raw_world.h"
#include "sandbox_bench.h"

namespace {

using clock_type = std::chrono::steady_clock;

double micros(clock_type::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// A small fixed-seed generator so every run builds the same sea.
struct Lcg {
    uint64_t s;
    double next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return double(s >> 11) / double(1ull << 53);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
};

constexpr double kSea = 4000.0;  // population spread over [-kSea, kSea]^2

// A body that swims toward a target, turning first, and picks a new target on arrival.
class Swimmer : public engine::Body {
  public:
    Swimmer(uint64_t seed, double speed) : Body("swimmer"), rng_{seed}, speed_(speed) { pick(); }

    void process(double) override {
        const engine::Vec2 p = global_position();
        if (p.distance_to(target_) < 40.0) pick();
        const double want = p.angle_to_point(target_);
        double turn = std::remainder(want - rotation, 2 * M_PI);
        turn = std::clamp(turn, -0.05, 0.05);
        rotation += turn;
        move_for_tick(engine::Vec2::from_angle(rotation) * (speed_ * 100.0));
    }

  private:
    void pick() { target_ = {rng_.range(-kSea, kSea), rng_.range(-kSea, kSea)}; }
    Lcg rng_;
    double speed_;
    engine::Vec2 target_{};
};

// The endless day's population; `idle` multiplies what never acts on a tick (stones, coins, seaweed).
struct Sea {
    engine::SceneTree tree;
    int coins_touched = 0;

    explicit Sea(int idle) {
        Lcg rng{42};
        auto& world = tree.root().emplace_child<engine::Node2D>("world");
        for (int i = 0; i < 300 * idle; ++i) {
            auto& weed = world.emplace_child<engine::Sprite>("grass", "object/grass/resourse/grass.png");
            weed.region = engine::Rect{0, 0, 64, 128};
            weed.position = {rng.range(-kSea, kSea), rng.range(-kSea, kSea)};
            weed.rotation = rng.range(0, 6.28);
        }
        for (int i = 0; i < 150 * idle; ++i) {
            auto& stone = world.emplace_child<engine::StaticBody>("stone");
            stone.kind = "stone";
            stone.position = {rng.range(-kSea, kSea), rng.range(-kSea, kSea)};
            stone.add_circle(rng.range(20, 60));
        }
        for (int i = 0; i < 500 * idle; ++i) {
            auto& coin = world.emplace_child<engine::Area>("coin");
            coin.kind = "coin";
            coin.position = {rng.range(-kSea, kSea), rng.range(-kSea, kSea)};
            coin.add_circle(12);
            coin.set_collision_mask(1u << 1);  // coins look for the diver's area
            coin.area_entered.connect(coin, [this](engine::Area&) { ++coins_touched; });
        }
        for (int i = 0; i < 31; ++i) {
            auto& s = world.emplace_child<Swimmer>(1000 + i, i == 0 ? 3.0 : 1.5);
            s.kind = i == 0 ? "diver" : "shark";
            s.position = {rng.range(-kSea, kSea), rng.range(-kSea, kSea)};
            s.add_circle(20);
            if (i == 0) {
                // The diver's overlap area rides with its body.
                auto& a2d = s.emplace_child<engine::Area>("A2D");
                a2d.kind = "a2d";
                a2d.add_circle(30);
                a2d.set_collision_layer(1u << 1);
                a2d.set_collision_mask(1u | (1u << 1));
            }
        }
        // Settle: quiet coins fall asleep as they would in play.
        for (int i = 0; i < 120; ++i) tree.tick();
    }
};

using bench::RawWorld;

// Doubling the idle population (stones, coins, seaweed pictures) should cost the game next to nothing
// beyond what it costs Box2D itself: compare /1 with /2, for the tick and for a raw Box2D step of the
// same bodies taken in turn with it.
void BM_SceneTick(benchmark::State& state) {
    Sea sea(static_cast<int>(state.range(0)));
    RawWorld raw(sea.tree.physics().world());
    std::vector<double> tick_us, raw_us;
    for (auto _ : state) {
        const auto t0 = clock_type::now();
        sea.tree.tick();
        const auto t1 = clock_type::now();
        raw.step();
        const auto t2 = clock_type::now();
        tick_us.push_back(micros(t1 - t0));
        raw_us.push_back(micros(t2 - t1));
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double t = bench::median(tick_us), r = bench::median(raw_us);
    state.counters["tick_us"] = t;
    state.counters["raw_box2d_us"] = r;
    state.counters["over_raw_us"] = t - r;
    state.counters["objects"] = double(sea.tree.physics().object_count());
    state.counters["ticking_nodes"] = double(sea.tree.root().ticking_nodes());
}
BENCHMARK(BM_SceneTick)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The real sandbox (900 swaying plants, 300 stones, the walls, the diver swimming its route) against a
// raw Box2D step of the same bodies, tick and step taken in turn so a busy machine slows both alike.
// "ratio" is the sandbox tick over the raw step, medians of each.
void BM_SandboxTickOverRawBox2D(benchmark::State& state) {
    bench::Sandbox sandbox;
    auto* body = sandbox.tree.current_scene()->get_node_as<engine::Body>("diver/body");
    if (body == nullptr) {
        state.SkipWithError("the sandbox has no diver");
        return;
    }
    for (int i = 0; i < 60; ++i) sandbox.swim_tick();  // under way
    RawWorld raw(sandbox.tree.physics().world());
    std::vector<double> tick_us, raw_us;
    for (auto _ : state) {
        const auto t0 = clock_type::now();
        sandbox.swim_tick();
        const auto t1 = clock_type::now();
        raw.step();
        const auto t2 = clock_type::now();
        tick_us.push_back(micros(t1 - t0));
        raw_us.push_back(micros(t2 - t1));
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double t = bench::median(tick_us), r = bench::median(raw_us);
    state.counters["tick_us"] = t;
    state.counters["raw_box2d_us"] = r;
    state.counters["ratio"] = r > 0 ? t / r : 0.0;
    state.counters["ticking_nodes"] = double(sandbox.tree.root().ticking_nodes());
}
BENCHMARK(BM_SandboxTickOverRawBox2D)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// What drawing between ticks (a display faster than the tick rate) adds: the sandbox's tick with every
// node's place noted first, and putting the world on its way for a frame and back ("blend_us").
void BM_SandboxTickNotingPlaces(benchmark::State& state) {
    bench::Sandbox sandbox;
    for (int i = 0; i < 60; ++i) sandbox.swim_tick();
    sandbox.tree.set_blending(state.range(0) == 1);
    std::vector<double> tick_us, blend_us;
    for (auto _ : state) {
        const auto t0 = clock_type::now();
        sandbox.swim_tick();
        const auto t1 = clock_type::now();
        sandbox.tree.begin_blended_frame(0.5);
        sandbox.tree.end_blended_frame();
        const auto t2 = clock_type::now();
        tick_us.push_back(micros(t1 - t0));
        blend_us.push_back(micros(t2 - t1));
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["tick_us"] = bench::median(tick_us);
    state.counters["blend_us"] = bench::median(blend_us);
}
BENCHMARK(BM_SandboxTickNotingPlaces)
    ->ArgName("blending")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// What Box2D pays for each of the 118 to 254 parts of a step it times (a timer made, then read): with
// the engine's stand-in for its timer, no clock is read and this costs next to nothing; Debian's own
// b2Timer reads gettimeofday twice. The physics tests fail should the clock be read again.
void BM_Box2DStepTimer(benchmark::State& state) {
    float total = 0.0f;
    for (auto _ : state) {
        b2Timer timer;
        benchmark::DoNotOptimize(timer);
        total += timer.GetMilliseconds();
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_Box2DStepTimer);

// The same part timed as Debian's b2Timer times it: the clock read when the timer is made and again
// when it is read.
void BM_Box2DStepTimerReadingTheClock(benchmark::State& state) {
    for (auto _ : state) {
        timeval start{}, now{};
        gettimeofday(&start, nullptr);
        gettimeofday(&now, nullptr);
        benchmark::DoNotOptimize(start);
        benchmark::DoNotOptimize(now);
    }
}
BENCHMARK(BM_Box2DStepTimerReadingTheClock);

// The whole of `deephaul --headless --ticks 36000` on the sandbox, in this process: ten minutes of game
// time with a picture every 300 ticks. "x_real_time" is how many times faster than real time it ran.
void BM_HeadlessSandboxRun(benchmark::State& state) {
    for (auto _ : state) {
        bench::fresh_game();
        engine::AppOptions options;
        options.headless = true;
        options.ticks = 36000;
        engine::App app(options);
        if (!app.ok()) {
            state.SkipWithError(app.error().c_str());
            return;
        }
        app.open_scene(make_sandbox_scene());
        const auto t0 = clock_type::now();
        app.run();
        const double seconds = std::chrono::duration<double>(clock_type::now() - t0).count();
        state.SetIterationTime(seconds);
        state.counters["x_real_time"] = 36000 * engine::kTickSeconds / seconds;
    }
}
BENCHMARK(BM_HeadlessSandboxRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
