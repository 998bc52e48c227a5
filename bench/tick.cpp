// The cost of one scene tick with an endless-day population: steered bodies, coin areas, stones, seaweed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/physics.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"

namespace {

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

struct Sea {
    engine::SceneTree tree;
    int coins_touched = 0;

    Sea() {
        Lcg rng{42};
        auto& world = tree.root().emplace_child<engine::Node2D>("world");
        for (int i = 0; i < 300; ++i) {
            auto& weed = world.emplace_child<engine::Sprite>("grass", "object/grass/resourse/grass.png");
            weed.region = engine::Rect{0, 0, 64, 128};
            weed.position = {rng.range(-kSea, kSea), rng.range(-kSea, kSea)};
            weed.rotation = rng.range(0, 6.28);
        }
        for (int i = 0; i < 150; ++i) {
            auto& stone = world.emplace_child<engine::StaticBody>("stone");
            stone.kind = "stone";
            stone.position = {rng.range(-kSea, kSea), rng.range(-kSea, kSea)};
            stone.add_circle(rng.range(20, 60));
        }
        for (int i = 0; i < 500; ++i) {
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

void BM_SceneTick(benchmark::State& state) {
    Sea sea;
    for (auto _ : state) {
        sea.tree.tick();
    }
    state.counters["objects"] = double(sea.tree.physics().object_count());
}
BENCHMARK(BM_SceneTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
