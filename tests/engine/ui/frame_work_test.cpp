// Animations of pictures in a drawn tree wait for the frames: what a frame shows is posed exactly as
// if it had ticked all along, what it does not show costs nothing, and everything the game reads stays
// exact. A stopped player takes no part in ticks.
#include <gtest/gtest.h>

#include <memory>

#include "case_names.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/emitter.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "ui_fixtures.h"

using namespace engine;

namespace {

Animation sway(bool loop, AnimProperty property = AnimProperty::Offset) {
    Animation a;
    a.loop = loop;
    Track& t = a.track("skin", property);
    if (property == AnimProperty::Offset || property == AnimProperty::Position) {
        t.key(0.0, Vec2{0, 0}).key(1.0, Vec2{30, -12}).key(2.0, Vec2{0, 0});
    } else {
        t.key(0.0, 0.0).key(2.0, 1.0);
    }
    a.fit_length();
    return a;
}

// A plant at `at` with a skin and an animation player, in a tree with a camera at the origin.
struct Garden {
    SceneTree tree;
    Camera* camera;
    Garden() {
        camera = &tree.root().emplace_child<Camera>("cam");
        camera->make_current();
    }
    AnimationPlayer& plant(Vec2 at, Animation animation) {
        auto& p = tree.root().emplace_child<Node2D>("plant");
        p.position = at;
        p.emplace_child<Sprite>("skin");
        auto& player = p.emplace_child<AnimationPlayer>("Anim");
        player.add_animation("a", std::move(animation));
        player.play("a");
        return player;
    }
    static Sprite& skin(AnimationPlayer& player) { return *player.parent()->get_node_as<Sprite>("skin"); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tree.tick();
    }
};

class FrameWork : public ::testing::Test {
  protected:
    void draw(Garden& g) { out_.canvas().render_frame(g.tree.root()); }
    ui_test::SoftwareCanvas out_{320, 180};
};

TEST_F(FrameWork, WhatAFrameShowsIsPosedAsIfItHadTickedAllAlong) {
    Garden drawn, reference;
    AnimationPlayer& near = drawn.plant({10, 10}, sway(true));
    AnimationPlayer& ref = reference.plant({10, 10}, sway(true));
    draw(drawn);
    for (int n : {1, 7, 30, 45, 200}) {
        drawn.ticks(n);
        reference.ticks(n);
        EXPECT_NEAR(near.position(), ref.position(), 1e-9) << n;  // the time the game reads is exact
        draw(drawn);
        EXPECT_NEAR(Garden::skin(near).offset.x, Garden::skin(ref).offset.x, 1e-6) << n;
        EXPECT_NEAR(Garden::skin(near).offset.y, Garden::skin(ref).offset.y, 1e-6) << n;
    }
    // Between the frames it took no part in ticks.
    EXPECT_EQ(drawn.tree.root().ticking_nodes(), 0u);
    EXPECT_GT(reference.tree.root().ticking_nodes(), 0u);  // nobody draws that one: it ticks
}

TEST_F(FrameWork, WhatNoFrameShowsWaitsUntilItIsSeen) {
    Garden g;
    AnimationPlayer& far = g.plant({50000, 0}, sway(true));
    Garden reference;
    AnimationPlayer& ref = reference.plant({50000, 0}, sway(true));
    draw(g);
    g.ticks(1);
    reference.ticks(1);
    const Vec2 before = Garden::skin(far).offset;
    g.ticks(40);
    reference.ticks(40);
    draw(g);
    EXPECT_EQ(Garden::skin(far).offset, before);  // out of sight: untouched
    g.camera->position = {50000, 0};
    draw(g);
    EXPECT_NEAR(Garden::skin(far).offset.x, Garden::skin(ref).offset.x, 1e-6);
}

struct KeepsTickingCase {
    const char* name;
    bool loop;
    AnimProperty property;
};

class KeepsTicking : public FrameWork, public ::testing::WithParamInterface<KeepsTickingCase> {};

// What the rules may follow (an end signal, a body's place or turn) never waits for a frame.
TEST_P(KeepsTicking, InADrawnTreeAsInAnyOther) {
    Garden g;
    AnimationPlayer& player = g.plant({0, 0}, sway(GetParam().loop, GetParam().property));
    int finished_at = -1;
    player.animation_finished.connect(player, [&](const std::string&) { finished_at = int(g.tree.ticks()); });
    draw(g);
    g.ticks(1);
    EXPECT_EQ(g.tree.root().ticking_nodes(), 1u);
    g.ticks(150);
    if (!GetParam().loop) {
        EXPECT_EQ(finished_at, 120);  // two seconds
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeepsTicking,
                         ::testing::Values(KeepsTickingCase{"offset_once", false, AnimProperty::Offset},
                                           KeepsTickingCase{"position_loop", true, AnimProperty::Position},
                                           KeepsTickingCase{"rotation_loop", true, AnimProperty::Rotation}),
                         case_names::CaseName{});

TEST(AnimationPlayerTicks, AStoppedPlayerTakesNoPartInTicks) {
    Garden g;
    AnimationPlayer& player = g.plant({0, 0}, sway(true));
    g.ticks(1);
    EXPECT_EQ(g.tree.root().ticking_nodes(), 1u);
    player.stop();
    EXPECT_EQ(g.tree.root().ticking_nodes(), 0u);
    const double at = player.position();
    g.ticks(30);
    EXPECT_EQ(player.position(), at);
    player.play();
    EXPECT_EQ(g.tree.root().ticking_nodes(), 1u);
    g.ticks(30);
    EXPECT_NEAR(player.position(), at + 0.5, 1e-9);
}

}  // namespace

namespace {

// What is drawn in screen pixels, or tints the whole world, is in every frame wherever the camera is.
TEST_F(FrameWork, ScreenLayerAndSceneTintAnimationsArePosedEveryFrame) {
    Garden g;
    g.camera->position = {90000, 90000};
    auto& hud = g.tree.root().emplace_child<ScreenLayer>("GUI");
    auto& panel = hud.emplace_child<Node2D>("coin");
    panel.emplace_child<Sprite>("skin");
    auto& blink = panel.emplace_child<AnimationPlayer>("Anim");
    Animation flash;
    flash.loop = true;
    flash.track("skin", AnimProperty::Tint).key(0.0, Color{1, 1, 1, 1}).key(1.0, Color{1, 0, 0, 1});
    flash.fit_length();
    blink.add_animation("flash", flash);
    blink.play("flash");

    auto& storm_holder = g.tree.root().emplace_child<Node2D>("Game");
    auto& mod = storm_holder.emplace_child<WorldTint>("Mod");
    auto& storm = storm_holder.emplace_child<AnimationPlayer>("storm");
    Animation dark;
    dark.loop = true;
    dark.track("Mod", AnimProperty::Tint).key(0.0, Color{1, 1, 1, 1}).key(1.0, Color{0.2f, 0.2f, 0.2f, 1});
    dark.fit_length();
    storm.add_animation("storm", dark);
    storm.play("storm");

    draw(g);
    g.ticks(31);  // half way
    draw(g);
    EXPECT_NEAR(panel.get_node_as<Sprite>("skin")->tint.g, 0.5, 0.03);
    EXPECT_NEAR(mod.color.r, 0.6, 0.03);
}

}  // namespace

namespace {

// An emitter far from the view keeps its particles' lives and births exact but moves them only once
// they may be seen, by all the time they waited.
TEST_F(FrameWork, EmittersOutOfSightMoveTheirParticlesOnlyWhenSeen) {
    ParticleParams p;
    p.rate = 30;
    p.lifetime = 3;
    p.speed = 60;
    p.max_particles = 500;
    Garden drawn, reference;
    looks_rng().seed(3);
    auto& far = drawn.tree.root().emplace_child<Emitter>("bubbles", p);
    far.position = {40000, 0};
    looks_rng().seed(3);
    auto& ref = reference.tree.root().emplace_child<Emitter>("bubbles", p);
    ref.position = {40000, 0};
    draw(drawn);
    looks_rng().seed(11);
    drawn.ticks(60);
    looks_rng().seed(11);
    reference.ticks(60);
    ASSERT_EQ(far.particle_count(), ref.particle_count());  // lives and births as ever
    ASSERT_GT(far.particle_count(), 10u);
    for (std::size_t i = 0; i < far.particle_count(); ++i)
        EXPECT_DOUBLE_EQ(far.particles()[i].age, ref.particles()[i].age);
    EXPECT_EQ(far.particles().front().position, Vec2(40000, 0));  // waited where it was born

    drawn.camera->position = {40000, 0};
    draw(drawn);
    drawn.ticks(1);
    reference.ticks(1);
    for (std::size_t i = 0; i < far.particle_count(); ++i) {
        EXPECT_NEAR(far.particles()[i].position.x, ref.particles()[i].position.x, 1e-6) << i;
        EXPECT_NEAR(far.particles()[i].position.y, ref.particles()[i].position.y, 1e-6) << i;
    }
}

}  // namespace
