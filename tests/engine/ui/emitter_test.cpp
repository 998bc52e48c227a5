// Emitter: the rate, particle lives, switching off, bursts, movement and the JSON descriptions.
#include "engine/emitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/canvas.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "ui_fixtures.h"

using namespace engine;

namespace {

// 60 particles a second that live exactly half a second and fly right at 60 px/s.
ParticleParams steady() {
    ParticleParams p;
    p.rate = 60;
    p.lifetime = 0.5;
    p.speed = 60;
    // The cap sits far above the 60 × 0.5 = 30 particles alive at once, so it plays no part unless
    // a test lowers it.
    p.max_particles = 1000;
    return p;
}

// A tree with one emitter under its root. The tree owns the emitter, so the raw pointer is good
// only as long as the Scene lives.
struct Scene {
    SceneTree tree;
    Emitter* emitter;
    explicit Scene(ParticleParams p) {
        // Seeded before the emitter exists, so that random draws repeat from run to run, whatever
        // test ran earlier.
        looks_rng().seed(7);
        emitter = &tree.root().emplace_child<Emitter>("bubbles", std::move(p));
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tree.tick();
    }
};

TEST(Emitter, KeepsRateTimesLifetimeAliveAndNoneOutlivesItsLife) {
    Scene s(steady());
    // Twice the lifetime, so births and deaths have balanced out by the time the count is read.
    s.ticks(60);
    // One a tick, each gone after 30 ticks.
    EXPECT_NEAR(double(s.emitter->particle_count()), 30.0, 1.0);
    for (const auto& p : s.emitter->particles()) {
        EXPECT_LT(p.age, p.lifetime);
        EXPECT_DOUBLE_EQ(p.lifetime, 0.5);
    }
}

TEST(Emitter, SwitchedOffItMakesNoMoreAndTheLivingFinishTheirLives) {
    Scene s(steady());
    s.ticks(60);
    s.emitter->emitting = false;
    // Counted after switching off but before the next tick: with no births, that one tick must
    // lose the oldest particle and keep the younger ones.
    const std::size_t alive = s.emitter->particle_count();
    s.tree.tick();
    EXPECT_LT(s.emitter->particle_count(), alive);
    EXPECT_GT(s.emitter->particle_count(), 0u);  // not cut short
    EXPECT_TRUE(s.emitter->is_active());
    // With the tick above this makes 31, one more than the 30 ticks of a life, so even the last
    // one born is gone. Only then does the emitter stop being active.
    s.ticks(30);
    EXPECT_EQ(s.emitter->particle_count(), 0u);
    EXPECT_FALSE(s.emitter->is_active());

    s.emitter->emitting = true;  // and on again
    // Ten ticks give about ten particles: the time spent switched off must not be made up in a
    // rush.
    s.ticks(10);
    EXPECT_NEAR(double(s.emitter->particle_count()), 10.0, 1.0);
}

TEST(Emitter, RateBelowOneATickStillAddsUp) {
    ParticleParams p = steady();
    // That is 0.1 particle a tick. Rounded down each tick it would never make one, so the fraction
    // has to carry over: 120 ticks × 0.1 = 12.
    p.rate = 6;  // one every ten ticks
    // Far longer than the two seconds run here, so no death lowers the count.
    p.lifetime = 100;
    Scene s(p);
    s.ticks(120);
    EXPECT_NEAR(double(s.emitter->particle_count()), 12.0, 1.0);
}

TEST(Emitter, BurstWorksSwitchedOffAndTheCapHolds) {
    ParticleParams p = steady();
    p.max_particles = 25;
    Scene s(p);
    s.emitter->emitting = false;
    s.emitter->burst(10);
    EXPECT_EQ(s.emitter->particle_count(), 10u);
    // Only 15 of these 100 fit beside the 10 already alive.
    s.emitter->burst(100);
    EXPECT_EQ(s.emitter->particle_count(), 25u);
    s.emitter->emitting = true;
    // Five ticks are shorter than a life, so no particle dies to make room and the births due must
    // be dropped.
    s.ticks(5);
    EXPECT_LE(s.emitter->particle_count(), 25u);
}

TEST(Emitter, WorldParticlesStayBehindAMovingEmitterLocalOnesComeAlong) {
    for (bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "world");
        ParticleParams p = steady();
        // Without speed of its own, a particle can only change place by being carried along with
        // the emitter.
        p.speed = 0;
        p.local_coords = local;
        Scene s(p);
        s.emitter->position = {100, 100};
        s.emitter->emitting = false;
        s.emitter->burst(1);
        s.emitter->position = {300, 100};
        s.tree.tick();
        // Local particles store their position relative to the emitter, world ones in world
        // coordinates, hence the to_global in only one branch.
        const Vec2 where = s.emitter->particles().at(0).position;
        if (local) {
            EXPECT_EQ(s.emitter->to_global(where), (Vec2{300, 100}));
        } else {
            EXPECT_EQ(where, (Vec2{100, 100}));
        }
    }
}

TEST(Emitter, DirectionsStayInsideTheSpreadAndFollowTheEmittersTurn) {
    ParticleParams p = steady();
    p.direction = std::numbers::pi / 2;  // down
    p.spread = 0.3;
    p.speed = 100;
    p.speed_random = 0.5;
    Scene s(p);
    // The turn adds to the direction: π/2 + π/2 = π.
    s.emitter->rotation = std::numbers::pi / 2;  // turned: now toward -x
    s.emitter->emitting = false;
    s.emitter->burst(200);
    // Both start beyond the angles measured below, so the first particle replaces them.
    double lo = 10, hi = -10;
    for (const auto& q : s.emitter->particles()) {
        const double speed = q.velocity.length();
        EXPECT_GE(speed, 50 - 1e-9);
        EXPECT_LE(speed, 150 + 1e-9);
        double a = q.velocity.angle();
        // Directions centre on π, where the angle's sign flips. Moving negative ones up a full
        // turn keeps the range in one piece: -3.0 becomes about 3.28, just past π.
        if (a < 0) a += 2 * std::numbers::pi;
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    EXPECT_GE(lo, std::numbers::pi - 0.3 - 1e-9);
    EXPECT_LE(hi, std::numbers::pi + 0.3 + 1e-9);
    // The full range is 0.6 wide, so 200 particles all flying nearly the same way would fail here.
    EXPECT_GT(hi - lo, 0.4);  // they do spread
}

TEST(Emitter, GravityAndDampingBendAndSlowTheFlight) {
    ParticleParams p = steady();
    p.speed = 60;
    p.gravity = {0, -120};
    // The half-second life from steady() would end before the 60 ticks do, leaving no particle to
    // read.
    p.lifetime = 10;
    Scene s(p);
    s.emitter->emitting = false;
    s.emitter->burst(1);
    s.ticks(60);
    const auto& q = s.emitter->particles().at(0);
    EXPECT_NEAR(q.position.x, 60, 1);
    // Y grows downward. One second at -120 px/s² gives about -60, and the limit of -50 leaves room
    // for stepwise integration.
    EXPECT_LT(q.position.y, -50);  // rose like a bubble

    ParticleParams d = steady();
    d.damping = 1.0;
    d.lifetime = 10;
    Scene slow(d);
    slow.emitter->emitting = false;
    slow.emitter->burst(1);
    slow.ticks(60);
    EXPECT_LT(slow.emitter->particles().at(0).velocity.length(), 60 * 0.5);
}

TEST(Emitter, CullingBoxCoversTheParticles) {
    Scene s(steady());
    s.emitter->position = {500, 500};
    // One tick brings the first particle, without which there is no box to test.
    s.tree.tick();
    ASSERT_TRUE(s.emitter->draw_bounds().has_value());
    EXPECT_TRUE(s.emitter->draw_bounds()->intersects(Rect{490, 490, 20, 20}));
    EXPECT_FALSE(s.emitter->draw_bounds()->intersects(Rect{0, 0, 400, 400}));
    s.ticks(20);
    const Rect box = *s.emitter->draw_bounds();
    for (const auto& q : s.emitter->particles()) EXPECT_TRUE(box.contains(q.position));
    s.emitter->emitting = false;
    // Ten ticks more than a life, so the emitter is empty and has no bounds at all, rather than an
    // empty box.
    s.ticks(40);
    EXPECT_EQ(s.emitter->particle_count(), 0u);
    EXPECT_FALSE(s.emitter->draw_bounds().has_value());
}

TEST(Emitter, DrawsFadingSquaresWhereTheParticlesAre) {
    ui_test::SoftwareCanvas out(100, 100);
    ASSERT_TRUE(out.ok());
    out.canvas().set_clear_color(Color::black());
    ParticleParams p = steady();
    p.speed = 0;
    // The square spans 45 to 55 on both axes. Pixel (54, 46) lies inside it, but would fall
    // outside if the square were turned by the emitter's 1 radian.
    p.size = 10;
    p.color = Color{1, 0, 0, 1};
    p.lifetime = 1;
    Scene s(p);
    s.emitter->position = {50, 50};
    s.emitter->rotation = 1.0;  // world particles are not turned with it
    s.emitter->emitting = false;
    s.emitter->burst(1);
    out.canvas().clear();
    out.canvas().draw_tree(s.tree.root());
    EXPECT_GT(out.pixel(50, 50).r, 240);
    EXPECT_GT(out.pixel(54, 46).r, 240);  // a corner of the upright square
    EXPECT_LT(out.pixel(60, 50).r, 10);

    // Over black, half opacity leaves 255 × 0.5, about 128, of the red.
    s.ticks(30);  // half its life: half faded
    out.canvas().clear();
    out.canvas().draw_tree(s.tree.root());
    EXPECT_NEAR(out.pixel(50, 50).r, 128, 6);
}

TEST(ParticleFile, ReadsEveryFieldAndRejectsFaults) {
    const auto p = parse_particles(nlohmann::json::parse(R"({
        "texture": "object/diver/resourse/bubble.png", "color": [1, 0.5, 0], "size": 6, "size_end": 0.4,
        "rate": 12, "lifetime": 1.5, "lifetime_random": 0.3, "speed": 40, "speed_random": 0.5,
        "direction": -1.5, "spread": 0.4, "gravity": [0, -20], "damping": 0.5, "fade": false,
        "emission_radius": 4, "max_particles": 64, "local_coords": true })"));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->texture, "object/diver/resourse/bubble.png");
    // The file gives three colour numbers, so alpha falls back to 1.
    EXPECT_EQ(p->color, (Color{1, 0.5f, 0, 1}));
    EXPECT_DOUBLE_EQ(p->size_end, 0.4);
    EXPECT_DOUBLE_EQ(p->direction, -1.5);
    EXPECT_EQ(p->gravity, (Vec2{0, -20}));
    EXPECT_FALSE(p->fade);
    EXPECT_TRUE(p->local_coords);
    EXPECT_EQ(p->max_particles, 64);

    // Every entry is well-formed JSON, so the rejection must come from parse_particles. The last
    // has a misspelt key, which must be an error and not be skipped.
    const std::vector<const char*> faults = {
        R"([])",
        R"({"rate": -1})",
        R"({"lifetime": 0})",
        R"({"speed_random": 2})",
        R"({"color": [1, 1]})",
        R"({"gravity": [0]})",
        R"({"max_particles": 2.5})",
        R"({"fade": "yes"})",
        R"({"rat": 10})",
    };
    for (const char* f : faults) {
        SCOPED_TRACE(f);
        // A fresh string each round, so a message left by an earlier fault cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(parse_particles(nlohmann::json::parse(f), &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(ParticleFile, EmitterLoadsFromTheAssetRootAndKeepsItsOwnOnFailure) {
    ui_test::TempDir dir("particles");
    dir.write("object/ship/wake.particles.json", R"({"rate": 33, "lifetime": 2})");
    // Cut off after the key, so this one fails as JSON, while none.particles.json below fails
    // because it does not exist.
    dir.write("object/ship/bad.particles.json", R"({"rate": )");
    ui_test::ScopedEnv root("DEEPHAUL_ASSET_DIR", dir.path().string());
    Emitter e;
    // A marker value: both failed loads must leave it as it is.
    e.params.rate = 5;
    EXPECT_FALSE(e.load("object/ship/bad.particles.json"));
    EXPECT_FALSE(e.load("object/ship/none.particles.json"));
    EXPECT_DOUBLE_EQ(e.params.rate, 5);
    ASSERT_TRUE(e.load("object/ship/wake.particles.json"));
    EXPECT_DOUBLE_EQ(e.params.rate, 33);
    EXPECT_DOUBLE_EQ(e.params.lifetime, 2);
}

}  // namespace
