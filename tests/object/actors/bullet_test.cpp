// The harpoon: homing on its own shark, its three ends (a body touched, the target gone, 15 s of
// flight), one splash per end, and the effects and shadows settings.
#include <cmath>
#include <optional>

#include "actors_fixture.h"

namespace {

// The tests judge an end by two signs: the harpoon's handle turning false, and a node named
// "shadow_exp" turning up under root_.
class Harpoon : public ActorsTest {
  protected:
    // Start and target are set before add_child, so the harpoon enters the scene with both in
    // place. A null target leaves get_target uncalled. The reference is good only while the
    // harpoon flies; a test that outlives it takes a handle first.
    bullet& launch(Vec2 from, engine::Node2D* target) {
        std::unique_ptr<bullet> b = engine::PrefabRegistry::shared().instance_as<bullet>(bullet::kPrefab);
        b->position = from;
        if (target) b->get_target(*target);
        return root_->add_child(std::move(b));
    }
    engine::Node2D* splash() { return dynamic_cast<engine::Node2D*>(root_->find_child("shadow_exp")); }
    /// Flies the harpoon until it ends (at most `ticks`) and gives where its splash lies.
    std::optional<Vec2> flight_end(bullet& b, int ticks) {
        // Taken before the loop, because b must not be touched once the harpoon has been removed.
        engine::Handle<engine::Node> h = b.handle();
        for (int i = 0; i < ticks && h; ++i) tick();
        // Both a harpoon still in flight and one that ended without a splash give nullopt, so a
        // caller's ASSERT_TRUE covers the two.
        if (h || splash() == nullptr) return std::nullopt;
        return splash()->global_position();
    }
};

TEST_F(Harpoon, AVanishedTargetEndsItAfterOneLastMoveTowardWhereItWasSeen) {
    engine::Body& shark = add_shark({400, 100});
    bullet& b = launch({0, 0}, &shark);
    engine::Handle<engine::Node> h = b.handle();
    tick(10);
    shark.queue_free();
    tick();  // gone at the end of this frame; the harpoon saw it during it
    ASSERT_TRUE(h);
    EXPECT_EQ(b.target_pos, Vec2(400, 100));
    const Vec2 before = b.bullet_skelet()->global_position();
    Vec2 after{};
    engine::Body* body = b.bullet_skelet();
    // Read after the physics step, before the removal.
    tree_.call_deferred([&] { after = body->global_position(); });
    tick();
    EXPECT_FALSE(h);
    // 3.6 * 100 / 60 is 6 px, the way covered in one tick.
    EXPECT_NEAR(after.distance_to(before), 3.6 * 100 / 60, 0.05) << "one more full move";
    EXPECT_LT(after.distance_to({400, 100}), before.distance_to({400, 100}));
    ASSERT_NE(splash(), nullptr);
    // Measured against the position before the last move, not after it: the splash lies one move,
    // about 6 px, behind where the body stood at the end.
    EXPECT_LT(splash()->global_position().distance_to(before), 1e-6) << "the splash where it ended";
    EXPECT_EQ(count_named("shadow_exp"), 1);
}

TEST_F(Harpoon, WithoutATargetItEndsOnItsFirstTick) {
    bullet& b = launch({50, 50}, nullptr);
    engine::Handle<engine::Node> h = b.handle();
    tick();  // added between ticks: its first tick is this one
    EXPECT_FALSE(h);
    EXPECT_EQ(count_named("shadow_exp"), 1);
}

TEST_F(Harpoon, ItFliesFifteenSecondsAndNotOneTickMore) {
    // At 6 px a tick, 900 ticks carry it about 5400 px, so it can't touch this shark before its
    // time runs out.
    engine::Body& far = add_shark({9000, 0});  // beyond its reach in 15 s
    bullet& b = launch({0, 0}, &far);
    engine::Handle<engine::Node> h = b.handle();
    // 900 ticks at 60 a second make 15 s. The limit itself still counts as flight; tick 901 is the
    // one that ends it.
    tick(900);
    EXPECT_TRUE(h) << "at exactly 15 s it flies on";
    EXPECT_NEAR(b.tm_suicide, 15.0, 1e-9);
    tick();
    EXPECT_FALSE(h);
    EXPECT_EQ(count_named("shadow_exp"), 1) << "one splash, however many ends meet";
}

TEST_F(Harpoon, ItEndsAtTheFirstBodyItTouches) {
    enum class InTheWay { Diver, OtherShark, Nothing };
    struct Case {
        const char* what;
        InTheWay in_the_way;
        double ends_before_x;
    };
    const Case cases[] = {
        {"the diver before its shark", InTheWay::Diver, 260},
        {"another shark before its own", InTheWay::OtherShark, 300},
        {"its own shark", InTheWay::Nothing, 500},
    };
    for (const Case& c : cases) {
        // The profile outlives each case and the diver's case changes both values, so they are put
        // back first.
        profile().heath = 100;
        profile().item4 = 0;
        engine::Body& target = add_shark({500, 0});
        diver* d = nullptr;
        if (c.in_the_way == InTheWay::Diver) d = &spawn({230, 0});
        if (c.in_the_way == InTheWay::OtherShark) add_shark({280, 0});
        bullet& b = launch({0, 0}, &target);
        const std::optional<Vec2> end = flight_end(b, 120);
        ASSERT_TRUE(end) << c.what;
        EXPECT_LT(end->x, c.ends_before_x) << c.what;
        // With the line above this gives a window 120 px wide: for the diver at x = 230 the splash
        // must lie between 140 and 260.
        EXPECT_GT(end->x, c.ends_before_x - 120) << c.what;
        EXPECT_TRUE(target.handle()) << c.what << ": what it does to a shark is the sea's business";
        if (d) {
            EXPECT_EQ(profile().item4, 1) << c.what;
            // Only an upper bound, so any health lost to bleeding after the hit does no harm to
            // the check.
            EXPECT_LT(profile().heath, 31) << c.what << ": the diver took the hit";
            d->queue_free();
        }
        // The splash and the sharks must go before the next case: splash() looks by name and would
        // find the old one, and an old shark could stand in the way.
        for (const auto& child : root_->children())
            if (child->name() == "shark" || child->name() == "shadow_exp") child->queue_free();
        tick();
    }
}

TEST_F(Harpoon, ItFollowsOnlyItsOwnShark) {
    engine::Body& mine = add_shark({300, 400});
    // Chasing this one would turn the harpoon to a negative angle, while its own shark lies at
    // about 0.93 rad. The sign alone tells which one it follows.
    add_shark({60, -140});  // nearer, off its way
    bullet& b = launch({0, 0}, &mine);
    engine::Handle<engine::Node> h = b.handle();
    tick(20);
    EXPECT_GT(b.bullet_skelet()->rotation, 0.5) << "turned toward its own";
    mine.position = {-400, 300};  // the shark swims off: the harpoon turns after it
    tick(60);
    EXPECT_TRUE(h);
    // A quarter turn is about 1.57 rad, so beyond 1.6 it points to the left, where the shark went.
    EXPECT_GT(b.bullet_skelet()->rotation, 1.6);
    const std::optional<Vec2> end = flight_end(b, 120);
    ASSERT_TRUE(end);
    EXPECT_LT(end->distance_to({-400, 300}), 60);
}

TEST_F(Harpoon, EffectsAndShadowsOffShowNoWakeNoSplashNoShadow) {
    // Both settings are changed before the launch, since the shadow is expected to be absent from
    // the start.
    global.set_effect = false;
    global.set_shadow = false;
    engine::Body& shark = add_shark({200, 0});
    bullet& b = launch({0, 0}, &shark);
    EXPECT_FALSE(b.water_move()->emitting);
    EXPECT_EQ(b.shadow(), nullptr);
    tick(5);
    EXPECT_FALSE(b.water_move()->emitting);
    tick(60);
    EXPECT_EQ(count_named("shadow_exp"), 0);
    // Shows that the flight is over, so the missing splash isn't just a harpoon still on its way.
    EXPECT_EQ(count_named("bullet"), 0);
}

TEST_F(Harpoon, TheWakeRunsNearThePlayerAndTheSplashGoesAwayByItself) {
    engine::Body& shark = add_shark({2600, 0});
    bullet& b = launch({0, 0}, &shark);
    // No diver is spawned here to publish a position, so the test writes the one by which the wake
    // is switched.
    profile().position = {0, 0};
    tick(2);
    EXPECT_TRUE(b.water_move()->emitting);
    EXPECT_TRUE(b.shadow()->visible);
    profile().position = {-2000, 0};
    tick(2);
    EXPECT_FALSE(b.water_move()->emitting) << "out of sight";
    b.kill();
    tick();
    engine::Handle<engine::Node> h = splash()->handle();
    tick(120);
    EXPECT_FALSE(h);
}

}  // namespace
