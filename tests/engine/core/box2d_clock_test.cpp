// Box2D's step timers read no clock: the physics' stand-in for b2Timer is the one Box2D calls.
//
// This program stands in for the C library's clock functions too, counting the calls made on the
// thread that steps the world (and passing them on), so a Box2D that reads the clock again, by its
// own timer or any other way, fails here rather than silently costing a slice of every step.
#include <box2d/box2d.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/time.h>
#include <time.h>

#include "engine/physics.h"
#include "engine/scene_tree.h"

namespace {

thread_local bool counting = false;
thread_local int clock_reads = 0;

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int gettimeofday(struct timeval* tv, void* tz) {
    static const auto next = real<int (*)(struct timeval*, void*)>("gettimeofday");
    if (counting) ++clock_reads;
    return next(tv, tz);
}

extern "C" int clock_gettime(clockid_t id, struct timespec* ts) {
    static const auto next = real<int (*)(clockid_t, struct timespec*)>("clock_gettime");
    if (counting) ++clock_reads;
    return next(id, ts);
}

namespace {

// Counts the clock reads of what runs inside.
template <class F>
int reads_during(F&& work) {
    clock_reads = 0;
    counting = true;
    work();
    counting = false;
    return clock_reads;
}

TEST(Box2DClock, TheCountingItselfSeesAClockRead) {
    // Without this the tests below would pass also if the stand-ins above were never called.
    timeval tv{};
    timespec ts{};
    EXPECT_EQ(reads_during([&] { gettimeofday(&tv, nullptr); }), 1);
    EXPECT_EQ(reads_during([&] { clock_gettime(CLOCK_MONOTONIC, &ts); }), 1);
}

TEST(Box2DClock, AStepOfABusyWorldReadsNoClock) {
    // Bodies that touch, a sensor, a body asleep: every part of the step that Box2D times runs
    // (collide, solve, continuous collision, broad phase).
    b2World world(b2Vec2(0, 0));
    for (int i = 0; i < 40; ++i) {
        b2BodyDef def;
        def.type = i % 5 == 0 ? b2_staticBody : b2_dynamicBody;
        def.position.Set(0.3f * float(i % 8), 0.3f * float(i / 8));
        def.bullet = i == 1;
        def.linearVelocity.Set(i % 2 ? 1.0f : -1.0f, 0.5f);
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.2f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1.0f;
        fd.isSensor = i == 3;
        body->CreateFixture(&fd);
    }
    const int reads = reads_during([&] {
        for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f, 8, 3);
    });
    EXPECT_EQ(reads, 0) << "Box2D read the clock " << reads << " times in 30 steps";
    EXPECT_GT(world.GetContactCount(), 0);
    // The stand-in timers tell no time at all.
    EXPECT_EQ(world.GetProfile().step, 0.0f);
    EXPECT_EQ(world.GetProfile().solve, 0.0f);
}

TEST(Box2DClock, ATickOfTheEngineReadsNoClock) {
    engine::SceneTree tree;
    auto& wall = tree.root().emplace_child<engine::StaticBody>("wall");
    wall.add_box({20, 400});
    auto& swimmer = tree.root().emplace_child<engine::Body>("swimmer");
    swimmer.position = {-100, 0};
    swimmer.add_circle(10);
    auto& coin = swimmer.emplace_child<engine::Area>("coin");
    coin.add_circle(30);
    tree.tick();
    const int reads = reads_during([&] {
        for (int i = 0; i < 30; ++i) {
            swimmer.move_for_tick({600, 0});
            tree.tick();
        }
    });
    EXPECT_EQ(reads, 0);
    EXPECT_LT(swimmer.position.x, -10.0);  // it met the wall: the steps did their work
}

}  // namespace
