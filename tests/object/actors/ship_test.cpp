// The boat: its intro course, waiting, wandering, the anchor and the edge, the ray and the attack timer,
// the phase entries, the motor sound's timeline, the wake and the diver contact.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "actors_fixture.h"
#include "engine/random.h"
#include "engine/sound.h"

namespace {

// Puts a boat in the test tree, sets fields of global and checks where the hull goes, when it
// shoots and which sound it chooses. global.singleplayer picks the phase: 0 is the intro, 1 play
// and 2 the outro, and the boat acts on a change at its next tick. Cases that depend on the clock
// go through play(), since tick() alone does not advance global.game_time_s here. Cases that loop
// free their boat and run one tick before the next round, so that the rounds do not mix.
class Boat : public ActorsTest {
  protected:
    /// A boat in play, lying at the centre of the sea.
    ship& boat_in_play(Vec2 at = {0, 0}) {
        // add_ship() leaves the hull at the intro's start, (-5000, 0), so it is moved before the
        // first tick.
        ship& s = add_ship();
        s.KB2D()->position = at;
        return s;
    }
    /// Runs play ticks as the dive driver would, its clock running first.
    void play(int ticks) {
        // The clock must move before the tick, because the pause is compared with game_time_s
        // during it; the other way round the first wander point would come a tick late.
        for (int i = 0; i < ticks; ++i) {
            global.game_time_s += engine::kTickSeconds;
            tick();
        }
    }
    /// Sharks all round the hull, so the turning ray always meets one.
    void ring_of_sharks(Vec2 centre, double radius = 220) {
        // Neighbours stand 15 degrees apart, about 58 px along the circle at the default radius,
        // which is well within the ray's length of 400 px.
        for (int i = 0; i < 24; ++i)
            add_shark(centre + Vec2::from_angle(i * 2 * std::numbers::pi / 24) * radius, 40);
    }
    int harpoons() { return count_named("bullet"); }
};

TEST_F(Boat, TheIntroCourseReachesTheCentreAfter3743Moves) {
    global.singleplayer = 0;
    ship& s = add_ship();
    engine::Body& hull = *s.KB2D();
    EXPECT_EQ(hull.global_position(), Vec2(-5000, 0));
    tick();  // the intro's entry: the boat steers from the next tick on
    EXPECT_TRUE(s.Cam()->is_current());
    EXPECT_DOUBLE_EQ(s.speed, 0.8);
    EXPECT_EQ(hull.global_position(), Vec2(-5000, 0));
    // One move is 0.8 * 100 / 60 = 4/3 px, so 3742 moves leave 5000 - 4989.33 = 10.67 px, and the
    // next one leaves 9.33, the first distance under 10.
    tick(3742);
    EXPECT_NEAR(hull.global_position().length(), 5000 - 3742 * 4.0 / 3.0, 0.05);
    EXPECT_GT(hull.global_position().length(), 10.0);
    tick();
    EXPECT_NEAR(hull.global_position().length(), 9.33, 0.05) << "after 3743 moves";
    EXPECT_NEAR(hull.global_position().y, 0.0, 1e-6) << "straight in";
    EXPECT_LT(global.ship_position.distance_to(hull.global_position()), 1.5) << "published each move";
    EXPECT_EQ(profile().position, global.ship_position) << "outside play the boat is the player";
}

TEST_F(Boat, AtPlayEntryTheBoatGivesUpTheViewAndSailsAtThePlaySpeed) {
    global.singleplayer = 0;
    global.ship_speed = 3.5;
    ship& s = add_ship();
    // One intro tick comes first, so that the next one sees a change of phase and runs the play
    // entry.
    tick();
    global.singleplayer = 1;
    tick();
    EXPECT_DOUBLE_EQ(s.speed, 3.5);
    EXPECT_FALSE(s.Cam()->is_current());
    const Vec2 player = profile().position;
    play(30);
    EXPECT_EQ(profile().position, player) << "in play the diver is the player";
}

TEST_F(Boat, TheFirstWanderPointIsDrawnOnTheFirstTickPastThePause) {
    global.ship_move_pause = 6;  // longer than any first wander interval (at most 5 s)
    global.ship_rand_time1 = 20;
    global.ship_rand_time2 = 40;
    ship& s = boat_in_play();
    int ticks = 0;
    // Adds up the clock exactly as play() does, so the loop stops before the very tick that passes
    // 6 s, rounding included. The comparison is strict: a clock standing at 6.0 still waits.
    while (global.game_time_s + engine::kTickSeconds <= 6.0) {
        play(1);
        ++ticks;
        ASSERT_EQ(s.target_point, Vec2(0, 0)) << "still waiting at tick " << ticks;
        ASSERT_FALSE(s.move_lock);
    }
    play(1);
    EXPECT_GT(global.game_time_s, 6.0);
    EXPECT_NE(s.target_point, Vec2(0, 0));
    EXPECT_TRUE(s.move_lock);
    EXPECT_EQ(s.tm, 0.0);
    EXPECT_GE(s.random, 20.0);
    EXPECT_LE(s.random, 40.0);
    EXPECT_LE(std::abs(s.target_point.x), 5000);
    EXPECT_LE(std::abs(s.target_point.y), 5000);
    const Vec2 first = s.target_point;
    // One second, far short of the 20 s that the shortest new interval can last.
    play(60);
    EXPECT_EQ(s.target_point, first) << "the next point waits for the new interval";
}

TEST_F(Boat, ADayWhosePauseNeverEndsKeepsTheBoatStill) {
    global.ship_move_pause = 999999999;
    // The hull starts where the intro leaves it, within 100 px of the unset target (0, 0), so
    // until a wander point is drawn there is nothing to sail to.
    ship& s = boat_in_play({-9.33, 0});
    play(600);
    EXPECT_LT(s.KB2D()->global_position().distance_to({-9.33, 0}), 1e-3);
    EXPECT_FALSE(s.move_lock);
    EXPECT_FALSE(s.move);
}

TEST_F(Boat, AnAnchorHoldsTheBoatAndStopsBothTimers) {
    global.ship_move_pause = 0;
    ship& s = boat_in_play();
    play(1);
    s.ta = 0.5;  // below the pause: it must never shoot again while anchored
    // Read after the first tick, so an equal value at the end means that the wander timer stood
    // still through all 600 ticks.
    const double tm = s.tm;
    global.ship_anchor_position = {700, 0};
    // Targets within the ray's reach, so that the missing shots come from the stopped timer and
    // not from an empty sea.
    ring_of_sharks({0, 0});
    const double stock = profile().bullet;
    play(600);
    EXPECT_EQ(s.target_point, Vec2(700, 0));
    EXPECT_TRUE(s.move_lock);
    EXPECT_EQ(s.tm, tm);
    EXPECT_EQ(s.ta, 0.5);
    EXPECT_EQ(profile().bullet, stock);
    EXPECT_EQ(harpoons(), 0);
    EXPECT_GT(s.KB2D()->global_position().x, 150) << "sailing for the anchor";
}

TEST_F(Boat, TheEdgeRuleWinsOverTheAnchor) {
    struct Case {
        const char* what;
        Vec2 hull;
        Vec2 anchor;
        Vec2 target;
    };
    // The hull heads along +x; at the day's turn rate it sweeps a circle of some 1000 px.
    const Case cases[] = {
        {"beyond the edge", {4750, 0}, {4900, 0}, {0, 0}},
        {"inside it, beyond the hull's reach", {4650, 0}, {4900, 0}, {0, 0}},
        {"where a turn begun a tick later could carry it past the reach", {3450, 0}, {3600, 0}, {0, 0}},
        {"well inside", {2800, 0}, {3300, 0}, {3300, 0}},
    };
    for (const Case& c : cases) {
        global.ship_anchor_position = c.anchor;
        ship& s = boat_in_play(c.hull);
        // The target is settled within the first tick. For a hull heading along +x the rows place
        // the switch between 2800 px, where the anchor is obeyed, and 3450 px, where the centre
        // replaces it.
        play(1);
        EXPECT_EQ(s.target_point, c.target) << c.what;
        s.queue_free();
        tick();
    }
}

// The busiest wander of all (day 9: the fastest boat, the shortest waits) over 20 seeds of ten minutes:
// every wander point lies in the playable sea, and the hull never passes 4600 px from the centre.
TEST_F(Boat, WanderingKeepsTheHullWithinTheSea) {
    // The day's values go in first, so that the two lines after it have the last word on the pause
    // and the attack.
    global.day_change(9);
    global.ship_move_pause = 0;
    global.ship_attack_on = false;
    double farthest = 0, farthest_point = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        global.game_time_s = 0;
        ship& s = boat_in_play();
        tick();  // ready: it seeds the random source from the clock
        // Has to follow that tick: seeded earlier, the source would be seeded over by the boat and
        // the run could not be repeated.
        engine::rng().seed(seed);
        // 36000 ticks at 60 a second make the ten minutes.
        for (int i = 0; i < 10 * 60 * 60; ++i) {
            play(1);
            farthest = std::max(farthest, s.KB2D()->global_position().length());
            farthest_point = std::max(farthest_point, s.target_point.length());
        }
        s.queue_free();
        tick();
    }
    // The hull may pass its targets, which end at 3800 px, by up to 800 px, as it needs room to
    // turn. The lower bound on the next line keeps the case from passing with a boat that hardly
    // moves.
    EXPECT_LE(farthest, 4600.0);
    EXPECT_GT(farthest, 3000.0) << "it still goes far out";
    EXPECT_LE(farthest_point, 3800.0);
    RecordProperty("farthest_hull_px", static_cast<int>(std::lround(farthest)));
}

// What the boat publishes is where the hull is after the tick's move, not before it.
TEST_F(Boat, ItsPositionIsPublishedAfterTheMove) {
    global.ship_move_pause = 0;
    ship& s = boat_in_play();
    // Six seconds, more than the 5 s a first interval can last, so the hull is moving. A still one
    // would meet the equality below even if it were published too early.
    play(6 * 60);  // past the first wander draw
    ASSERT_TRUE(s.move_lock);
    for (int i = 0; i < 30; ++i) {
        play(1);
        EXPECT_EQ(global.ship_position, s.KB2D()->global_position()) << "tick " << i;
    }
    EXPECT_NE(global.ship_position, Vec2(0, 0)) << "under way";
}

TEST_F(Boat, TheAttackTimerGrowsWithTheLooksFactor) {
    struct Case {
        const char* what;
        double factor;
        int shots;  // in ten seconds, the first at once
    };
    const Case cases[] = {
        {"look 7: once a second", 3, 10},
        {"others: once in three seconds", 1, 4},
    };
    for (const Case& c : cases) {
        global.player_add_ship_attack = c.factor;
        global.ship_move_pause = 999999999;
        profile().bullet = 50;
        ship& s = boat_in_play();
        ring_of_sharks({0, 0});
        // The timer starts at 3, so the first shot is immediate, and each later one needs it to
        // grow by 3 again. In 600 ticks, ten seconds, factor 3 fires at about 0, 1, 2 and so on up
        // to 9 s, ten shots; factor 1 fires at about 0, 3, 6 and 9 s, four shots.
        play(600);
        EXPECT_EQ(50 - profile().bullet, c.shots) << c.what;
        // An empty kind takes the place of a missing target, so the check fails instead of reading
        // through null.
        EXPECT_EQ(s.obj_new ? s.obj_new->kind : "", "shark") << c.what;
        s.queue_free();
        // Sharks, harpoons and shadow_exp nodes hang from the root and would outlive the boat into
        // the next round. The loop relies on queue_free() leaving the child list unchanged until
        // the tick.
        for (const auto& child : root_->children())
            if (child->name() == "shark" || child->name() == "bullet" || child->name() == "shadow_exp")
                child->queue_free();
        tick();
    }
}

TEST_F(Boat, NoHarpoonsOrNoLeaveMeansNoShotButTheRayStillTurns) {
    struct Case {
        const char* what;
        bool allowed;
        double stock;
    };
    // Each row takes away one of two conditions for a shot and leaves the other in place.
    for (const Case c : {Case{"not allowed", false, 50}, Case{"no harpoons left", true, 0}}) {
        global.ship_attack_on = c.allowed;
        profile().bullet = c.stock;
        ship& s = boat_in_play();
        ring_of_sharks({0, 0});
        const double turn = s.RCShark()->rotation;
        play(300);
        EXPECT_EQ(harpoons(), 0) << c.what;
        EXPECT_EQ(profile().bullet, c.stock) << c.what;
        // The ray's angle is not wrapped: 300 ticks at 0.05 rad add up to 15 rad, more than two
        // full turns.
        EXPECT_NEAR(s.RCShark()->rotation - turn, 300 * 0.05, 1e-6) << c.what;
        s.queue_free();
        for (const auto& child : root_->children())
            if (child->name() == "shark") child->queue_free();
        tick();
    }
}

TEST_F(Boat, AHarpoonLeavesFromTheHullForTheSharkTheRayMet) {
    global.ship_move_pause = 999999999;
    ship& s = boat_in_play({100, 50});
    // Turned to +x, the ray points straight at the shark 300 px away, inside its 400 px length, so
    // two ticks are enough for the shot.
    s.RCShark()->rotation = 0;
    engine::Body& shark = add_shark({400, 50}, 40);
    play(2);
    ASSERT_EQ(harpoons(), 1);
    auto* harpoon = dynamic_cast<bullet*>(root_->find_child("bullet"));
    ASSERT_NE(harpoon, nullptr) << "added to the boat's parent";
    EXPECT_EQ(harpoon->target_name.get(), &shark);
    EXPECT_LT(harpoon->global_position().distance_to({100, 50}), 1e-6);
    EXPECT_EQ(s.ta, 0.0) << "the timer starts again";
}

TEST_F(Boat, TheOutroSailsEastAtThePlaySpeed) {
    global.ship_speed = 3.5;
    ship& s = boat_in_play();
    // One tick in play comes first, so that the boat has taken 3.5 as its own speed before the
    // outro puts 0.8 in global.ship_speed.
    play(1);
    global.singleplayer = 2;
    tick();
    EXPECT_EQ(s.target_point, Vec2(5000, 0));
    EXPECT_TRUE(s.move_lock);
    EXPECT_DOUBLE_EQ(s.speed, 3.5) << "the boat keeps its own speed";
    EXPECT_DOUBLE_EQ(global.ship_speed, 0.8) << "the store's is the cutscenes' from now on";
    EXPECT_TRUE(s.Cam()->is_current());
    tick(60);
    // A speed of 1 is 100 px a second, so 60 ticks at 3.5 cover 350 px.
    EXPECT_NEAR(s.KB2D()->global_position().x, 60 * 3.5 * 100 / 60, 1.0);
    EXPECT_EQ(profile().position, global.ship_position);
}

TEST_F(Boat, WithinOneHundredPixelsTheBoatCountsAsStill) {
    struct Case {
        const char* what;
        double distance;
        bool moving;
    };
    for (const Case c : {Case{"exactly 100 px", 100, false}, Case{"a little more", 100.5, true}}) {
        global.ship_move_pause = 999999999;
        ship& s = boat_in_play();
        // Set directly, with the endless pause keeping a wander draw from replacing it. The limit
        // is strict: 100 px is still, 100.5 px is under way.
        s.target_point = {c.distance, 0};
        play(1);
        EXPECT_EQ(s.move, c.moving) << c.what;
        EXPECT_EQ(s.mem, c.moving ? "start" : "stop") << c.what;
        EXPECT_EQ(s.wake("PC")->emitting, c.moving)
            << c.what << ": the wake runs while under way, near the player";
        EXPECT_EQ(s.wake("PL")->emitting, c.moving) << c.what;
        s.queue_free();
        tick();
    }
}

TEST_F(Boat, TheWakeRunsOnlyWhereThePlayerCanSeeIt) {
    global.singleplayer = 0;
    ship& s = add_ship();
    tick(3);
    EXPECT_TRUE(s.wake("PR")->emitting) << "in the intro the boat is the player";
    global.singleplayer = 1;
    // Thousands of pixels from a hull that has only just left (-5000, 0), so the wake must switch
    // off for distance alone.
    profile().position = {3000, 3000};
    play(2);
    EXPECT_FALSE(s.wake("PR")->emitting);
    global.set_effect = false;
    // The player is back at the boat, so only the effects setting can keep the wake off.
    profile().position = global.ship_position;
    play(2);
    EXPECT_FALSE(s.wake("PR")->emitting) << "effects off: the wake is never switched on";
}

TEST_F(Boat, TheMotorStartsRunsOnAndStops) {
    global.singleplayer = 0;
    ship& s = add_ship();
    tick();
    EXPECT_EQ(s.mem, "start");
    EXPECT_EQ(s.Audio()->stream(), "sound/ship/start.ogg");
    tick(300);  // five seconds later the boat stops
    // A target on the hull itself is within the 100 px limit, so the boat counts as still from the
    // next tick. The 9.7 s of the start sound are not over yet, so the stop has to replace it
    // midway.
    s.target_point = s.KB2D()->global_position();
    tick();
    EXPECT_EQ(s.mem, "stop");
    EXPECT_EQ(s.Audio()->stream(), "sound/ship/stop.ogg");
    // The stream names and the timer are checked on any machine, actual playback only where
    // audio_available() reports sound.
    if (engine::audio_available()) {
        EXPECT_TRUE(s.Audio()->is_playing());
    }
    // 9.7 s are 582 ticks: after 580 the timer still runs, and two more end it.
    tick(580);
    EXPECT_EQ(s.Audio()->stream(), "sound/ship/stop.ogg");
    EXPECT_FALSE(s.timer()->is_stopped()) << "9.7 s not yet over";
    tick(2);
    EXPECT_TRUE(s.timer()->is_stopped());
    EXPECT_FALSE(s.Audio()->is_playing()) << "silence 9.7 s after the stop";
    EXPECT_EQ(s.Audio()->stream(), "sound/ship/stop.ogg") << "no running sound after a stop";

    // Under way again: the start sound, and 9.7 s later the running sound.
    s.target_point = {0, 0};
    tick();
    EXPECT_EQ(s.Audio()->stream(), "sound/ship/start.ogg");
    tick(583);
    EXPECT_EQ(s.Audio()->stream(), "sound/ship/reshim.ogg");
    if (engine::audio_available()) {
        EXPECT_TRUE(s.Audio()->is_playing());
    }
}

TEST_F(Boat, WithSoundOffTheMotorStateIsNotEvenRemembered) {
    global.set_sound = false;
    global.singleplayer = 0;
    ship& s = add_ship();
    // With sound on, one intro tick is enough to set mem to "start" and begin the 9.7 s, so three
    // ticks would show either.
    tick(3);
    EXPECT_EQ(s.mem, "");
    EXPECT_TRUE(s.timer()->is_stopped());
}

TEST_F(Boat, OnlyABoatUnderWaySendsASurfacedDiverUnder) {
    struct Case {
        const char* what;
        bool under_way;
    };
    for (const Case c : {Case{"lying still", false}, Case{"under way", true}}) {
        global.singleplayer = c.under_way ? 0 : 1;
        global.ship_move_pause = 999999999;
        ship& s = add_ship();
        // The moving case keeps the intro's start at (-5000, 0) and its eastward course.
        if (!c.under_way) s.KB2D()->position = {0, 0};
        const Vec2 hull = s.KB2D()->position;
        // On a still boat: within the diver contact area, clear of the hull. Ahead of a moving one.
        diver& d = spawn(c.under_way ? hull + Vec2{300, 0} : Vec2{0, 82});
        // At 4/3 px a tick, 300 ticks carry the hull about 400 px, past the diver waiting 300 px
        // ahead.
        tick(c.under_way ? 300 : 30);
        EXPECT_EQ(profile().under_water, c.under_way) << c.what;
        if (c.under_way) {
            EXPECT_GT(s.KB2D()->global_position().x, d.skelet_diver()->global_position().x - 40)
                << "the boat has sailed over the diver";
        }
        d.queue_free();
        s.queue_free();
        tick();
        // The profile is shared by both rounds, so the flag is cleared by hand.
        profile().under_water = false;
    }
}

TEST_F(Boat, DecorationsAndShadowFollowTheProfileAndSettings) {
    profile().item1 = 1;
    profile().item6 = 0;
    ship& decorated = add_ship();
    EXPECT_TRUE(decorated.item1()->visible);
    EXPECT_FALSE(decorated.item6()->visible);
    EXPECT_TRUE(decorated.shadow()->visible);
    EXPECT_DOUBLE_EQ(decorated.RCShark()->length, 400);
    EXPECT_DOUBLE_EQ(decorated.ta, 3);
    // Both boats are checked straight after add_ship(), without a tick, so these changes must be
    // made before the second one is added.
    global.set_shadow = false;
    profile().item6 = 1;
    ship& plain = add_ship();
    EXPECT_TRUE(plain.item6()->visible);
    EXPECT_EQ(plain.shadow(), nullptr);
    // Runs the boat that has no shadow, where reading through its null pointer would crash.
    tick(3);
}

TEST_F(Boat, TheShadowFallsAwayFromTheSun) {
    global.singleplayer = 0;
    ship& s = add_ship();
    tick(3);  // from the second move on the player is where the boat is
    const Vec2 hull = s.KB2D()->global_position();
    const Vec2 toward_sun = (global.space_sun_pos - hull).normalized();
    // The shadow lies 40 px from the hull on the line from the sun, on the far side.
    const Vec2 expected = hull - Vec2{40 * toward_sun.x, 40 * toward_sun.y};
    EXPECT_LT(s.shadow()->global_position().distance_to(expected), 1.5);  // placed before the tick's move
}

}  // namespace
