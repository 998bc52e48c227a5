// The cost of the day-9 sharks on a tick: spread over the sea with the diver swimming among them (most
// are far and take the cheap path), all of them near and hunting, and all of them far; beside them a
// raw Box2D step of as many swimming circles, the floor under every "all near" figure.
#include "sea/sharks.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "engine/scene_tree.h"
#include "global/global.h"
#include "sea/sea.h"
#include "sea/shark.h"

namespace {

using engine::Vec2;

enum class Layout { spread, near, far };

struct SharkSea {
    engine::SceneTree tree;
    sea::Sharks* sharks = nullptr;
    Vec2 diver{0, 0};
    double t = 0;

    explicit SharkSea(Layout layout) {
        global = Global{};
        global.day_change(9);
        auto& root = tree.root().emplace_child<engine::Node2D>("world");
        sharks = &root.emplace_child<sea::Sharks>();
        sharks->set_wrecks({{3200, 0}, {-2000, 2600}});
        sharks->set_diver_source([this] {
            return std::optional<sea::DiverView>(sea::DiverView{diver, true, false});
        });
        sharks->auto_populate = false;
        if (layout == Layout::spread) {
            sharks->populate();
        } else {
            for (int i = 0; i < global.shark_max; ++i) {
                const double a = 2 * std::numbers::pi * i / global.shark_max;
                const double r = layout == Layout::near ? 300 + 20 * (i % 10) : 2500 + 40 * (i % 10);
                sharks->add_shark(Vec2::from_angle(a) * r, 1.0);
            }
        }
        sharks->start();
        for (int i = 0; i < 120; ++i) step();  // past the first tick's making and settling
    }
    void step() {
        // The diver swims a slow circle about the centre, as a diver gathering coins does.
        t += 1.0 / 60.0;
        diver = Vec2{std::cos(0.2 * t), std::sin(0.2 * t)} * 800.0;
        tree.tick();
    }
};

void run(benchmark::State& state, Layout layout) {
    SharkSea sea(layout);
    for (auto _ : state) sea.step();
    state.counters["sharks"] = double(sea.sharks->count());
    state.counters["chasing"] = double(sea.sharks->chasing());
}

void BM_SharksSpread(benchmark::State& state) {
    run(state, Layout::spread);
}
void BM_SharksAllNear(benchmark::State& state) {
    run(state, Layout::near);
}
void BM_SharksAllFar(benchmark::State& state) {
    run(state, Layout::far);
}

// As many dynamic circles as sharks, each given a velocity and stepped as the engine steps its world.
void BM_RawBox2dSwimmers(benchmark::State& state) {
    b2World world(b2Vec2(0, 0));
    std::vector<b2Body*> bodies;
    for (int i = 0; i < 30; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        const double a = 2 * std::numbers::pi * i / 30;
        def.position.Set(float(3 * std::cos(a)), float(3 * std::sin(a)));
        b2Body* b = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.36f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1;
        fixture.friction = 0;
        // In the shark layer, meeting only the floor, as the sharks are: they swim through each other.
        fixture.filter.categoryBits = 1u << 3;
        fixture.filter.maskBits = 1u << 0;
        b->CreateFixture(&fixture);
        bodies.push_back(b);
    }
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 60.0;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const double h = 0.5 * t + double(i);
            bodies[i]->SetLinearVelocity(b2Vec2(float(2.5 * std::cos(h)), float(2.5 * std::sin(h))));
        }
        world.Step(1.0f / 60.0f, 8, 3);
    }
}

BENCHMARK(BM_SharksSpread);
BENCHMARK(BM_SharksAllNear);
BENCHMARK(BM_SharksAllFar);
BENCHMARK(BM_RawBox2dSwimmers);

}  // namespace
