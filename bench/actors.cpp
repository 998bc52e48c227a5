// The cost of one tick of the actors' scene: the diver swimming under water, the boat wandering and
// shooting with harpoons in flight, 30 shark bodies cruising and 500 coin areas on the floor; beside it
// a raw Box2D step of the same bodies, so the engine's share can be told from the physics itself.
#include "object/actors.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "GUI/gui.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "global/collision_layers.h"
#include "global/global.h"
#include "object/diver/diver.h"
#include "object/ship/ship.h"
#include "sea/coin.h"
#include "sea/divers.h"
#include "sea/shark.h"

namespace {

using engine::Vec2;

constexpr int kSharks = 30;
constexpr int kCoins = 500;
constexpr double kSea = 4000.0;

// A fixed seed, so every run builds the same sea.
struct Draws {
    std::mt19937_64 engine;
    explicit Draws(uint64_t seed) : engine(seed) {}
    double range(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine); }
};

// A shark circling a point, steered the way every actor is.
class Cruiser : public Shark {
  public:
    Cruiser(Vec2 centre, double radius, double phase) : centre_(centre), radius_(radius), phase_(phase) {}
    void process(double delta) override {
        phase_ += 0.4 * delta;
        global.move_and_rotation(*this, centre_ + Vec2::from_angle(phase_ + 0.3) * radius_, 1.5, 0.05);
    }

  private:
    Vec2 centre_;
    double radius_, phase_;
};

struct ActorsSea {
    engine::SceneTree tree;
    diver* swimmer = nullptr;

    ActorsSea() {
        global = Global{};
        global.player_name = "Bench";
        global.load_first_game();
        engine::set_visible_screen_size({1280, 720});
        global.screen_detect();
        engine::seed_streams(11);
        register_actor_prefabs();
        Profile& p = *global.self_data;
        p.bullet = 1000000;
        p.ship_attack_pause = 0.25;  // harpoons always in flight
        global.singleplayer = 1;
        global.sp_coin_target = 1000000000;
        global.debag_dont_kill = true;
        global.ship_move_pause = 0;
        global.ship_rand_time1 = 3;
        global.ship_rand_time2 = 6;
        global.space_radius_map = 1200;  // the boat wanders among the sharks

        root = &tree.root().emplace_child<engine::Node2D>("Game");
        root->emplace_child<GUI>();
        auto& sea = root->emplace_child<engine::Node2D>("sea");
        Draws rng{42};
        for (int i = 0; i < kCoins; ++i) {
            auto& coin = sea.emplace_child<Coin>(1 + i % 9);
            coin.position = {rng.range(-kSea, kSea), rng.range(-kSea, kSea)};
        }
        for (int i = 0; i < kSharks; ++i) {
            const double r = i < 10 ? rng.range(250, 500) : rng.range(600, 3000);
            sea.emplace_child<Cruiser>(Vec2{0, 0}, r, rng.range(0, 6.28)).position =
                Vec2::from_angle(rng.range(0, 6.28)) * r;
        }
        if (auto boat = engine::PrefabRegistry::shared().instance_as<ship>(ship::kPrefab)) {
            ship& b = root->add_child(std::move(boat));
            b.KB2D()->position = {0, 0};
        }
        auto& spawner = root->emplace_child<Divers>();
        swimmer = dynamic_cast<diver*>(spawner.generate_diver().get());
        if (swimmer) {
            swimmer->_on_GUI_water_diving();
            swimmer->vect = {0.6, 0.8};
            swimmer->onclick_pos = {1, 1};  // steered: it swims on a long arc
        }
        // Settle: the coins fall asleep, the boat sets out and its first harpoons fly.
        for (int i = 0; i < 240; ++i) tree.tick();
    }
    ~ActorsSea() { global = Global{}; }

    int harpoons() const {
        int n = 0;
        for (const auto& c : root->children())
            if (c->name() == "bullet") ++n;
        return n;
    }
    engine::Node2D* root = nullptr;
};

void BM_ActorsTick(benchmark::State& state) {
    ActorsSea sea;
    int in_flight = 0;
    for (auto _ : state) {
        sea.tree.tick();
        in_flight += sea.harpoons();
    }
    state.counters["objects"] = double(sea.tree.physics().object_count());
    state.counters["harpoons"] = benchmark::Counter(double(in_flight), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ActorsTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same bodies straight in Box2D: the diver with its area, the hull with its two areas, harpoons
// with theirs, 30 sharks, 500 coin sensors; the movers get their velocities every step, as the engine
// gives them.
struct RawSea {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> movers;
    std::vector<b2Vec2> velocities;

    b2Body* add(b2BodyType type, b2Vec2 at, float radius, bool sensor, uint16_t layer, uint16_t mask) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        def.fixedRotation = true;
        b2Body* b = world.CreateBody(&def);
        b2CircleShape c;
        c.m_radius = radius;
        b2FixtureDef f;
        f.shape = &c;
        f.isSensor = sensor;
        f.density = 1;
        f.friction = 0;
        f.filter.categoryBits = layer;
        f.filter.maskBits = mask;
        b->CreateFixture(&f);
        return b;
    }
    void mover(b2Body* b, b2Vec2 v) {
        movers.push_back(b);
        velocities.push_back(v);
    }

    RawSea() {
        using layers::bit;
        Draws rng{42};
        for (int i = 0; i < kCoins; ++i)
            add(b2_dynamicBody, {float(rng.range(-40, 40)), float(rng.range(-40, 40))}, 0.24f, true,
                uint16_t(bit(layers::kFind)), 0);
        for (int i = 0; i < kSharks; ++i) {
            const float r = float(i < 10 ? rng.range(2.5, 5) : rng.range(6, 30));
            mover(add(b2_dynamicBody, {r, 0}, 0.4f, false, uint16_t(bit(layers::kShark)),
                      uint16_t(bit(layers::kFloor))),
                  {0, 1.5f});
        }
        // The diver and its area, the hull and its two areas, four harpoons and their areas.
        mover(add(b2_dynamicBody, {0, 1.7f}, 0.22f, false, uint16_t(bit(layers::kDiver)),
                  uint16_t(bit(layers::kFloor))),
              {1.2f, 1.6f});
        mover(add(b2_dynamicBody, {0, 1.7f}, 0.4f, true, uint16_t(bit(layers::kDiver)),
                  uint16_t(bit(layers::kShark) | bit(layers::kBullet) | bit(layers::kFind) |
                           bit(layers::kShip))),
              {1.2f, 1.6f});
        for (float r : {1.3f, 2.0f, 1.8f})
            mover(add(b2_dynamicBody, {0, 0}, r, r != 1.3f, uint16_t(bit(layers::kAboveWater)),
                      uint16_t(bit(layers::kAboveWater))),
                  {3, 0});
        for (int i = 0; i < 4; ++i) {
            const b2Vec2 at{float(i), float(-i)};
            mover(add(b2_dynamicBody, at, 0.06f, false, uint16_t(bit(layers::kBullet)), 0), {3.6f, 0});
            mover(
                add(b2_dynamicBody, at, 0.12f, true, 0, uint16_t(bit(layers::kDiver) | bit(layers::kShark))),
                {3.6f, 0});
        }
        for (int i = 0; i < 240; ++i) step();
    }
    void step() {
        for (std::size_t i = 0; i < movers.size(); ++i) movers[i]->SetLinearVelocity(velocities[i]);
        world.Step(1.0f / 60.0f, 8, 3);
    }
};

void BM_RawBox2DStep(benchmark::State& state) {
    RawSea sea;
    for (auto _ : state) sea.step();
    state.counters["bodies"] = double(sea.world.GetBodyCount());
}
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
