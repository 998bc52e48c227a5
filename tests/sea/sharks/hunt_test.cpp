// How a shark notices the diver, how long it chases, and what the HUD's shark count shows.
#include <algorithm>

#include "case_names.h"
#include "sea/shark_tuning.h"
#include "sharks_fixture.h"

namespace sharktest {
namespace {

// ---------------------------------------------------------------- noticing

struct NoticeCase {
    const char* name;
    double distance;  // from the shark, px
    bool under_water = true;
    bool hidden = false;
    bool started = true;    // play-time life has begun
    int find_radius = 400;  // the day's seeing radius (day 3's)
    // It has no default and stands last, so each case has to write out all the values before it.
    bool chases;
};

class Noticing : public SharksTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(Noticing, ASharkChasesOnlyADiverUnderWaterWithinItsRadius) {
    const NoticeCase& c = GetParam();
    global.shark_find_radius = c.find_radius;
    Shark& shark = add_shark({2000, 0});
    // The diver is placed along +x from the shark, so the case's distance is the true distance
    // between them.
    place_diver({2000 + c.distance, 0}, c.under_water, c.hidden);
    if (c.started) sharks_->start();
    // Noticing takes one tick, with no build-up.
    tick();
    EXPECT_EQ(shark.is_chasing(), c.chases) << Shark::state_name(shark.state());
    EXPECT_EQ(global.shark_indication, c.chases ? 1 : 0);
}

// The pairs sit 10 px either side of an edge: 390 and 410 about the radius of 400, 190 and 210
// about its half for a hidden diver. A radius of 100 still notices at 240 px, and one of 900 does
// not at 710 px.
INSTANTIATE_TEST_SUITE_P(
    Cases, Noticing,
    ::testing::Values(NoticeCase{"within_the_radius", 390, true, false, true, 400, true},
                      NoticeCase{"beyond_the_radius", 410, true, false, true, 400, false},
                      NoticeCase{"at_the_surface", 150, false, false, true, 400, false},
                      NoticeCase{"before_play_time_life", 150, true, false, false, 400, false},
                      NoticeCase{"hidden_within_half", 190, true, true, true, 400, true},
                      NoticeCase{"hidden_beyond_half", 210, true, true, true, 400, false},
                      // The day's radius is kept within the store's least and greatest radius.
                      NoticeCase{"small_radius_raised_to_the_least", 240, true, false, true, 100, true},
                      NoticeCase{"large_radius_cut_to_the_greatest", 710, true, false, true, 900, false}),
    case_names::CaseName{});

TEST_F(SharksTest, TheSkinModifierHidesADiverToo) {
    // The diver itself is not placed as hidden here; the global modifier alone must halve the
    // radius, so 300 px is too far and 190 px is near enough.
    global.player_add_hide = 1;
    Shark& shark = add_shark({2000, 0});
    place_diver({2300, 0});  // within 400, beyond its half
    sharks_->start();
    tick();
    EXPECT_FALSE(shark.is_chasing());
    place_diver({2190, 0});
    tick();
    EXPECT_TRUE(shark.is_chasing());
}

// ---------------------------------------------------------------- the end of a chase

struct ChaseEndCase {
    const char* name;
    // Gives the shark a guarded home with a 600 px limit.
    bool guard;
    // What happens to the diver once the chase is on.
    enum Then { surfaces, swims_off, vanishes, stays, leaves_the_wreck } then;
    int limit;  // ticks within which the chase must be over
};

class ChaseEnd : public SharksTest, public ::testing::WithParamInterface<ChaseEndCase> {};

// Starts a chase, lets the case's event happen, and checks that the chase ends in time and is
// booked once as survived, whatever ended it.
TEST_P(ChaseEnd, EveryEndIsAChaseSurvived) {
    const ChaseEndCase& c = GetParam();
    // The longest chase in ticks, which the limit of the anger_spent case has to match.
    global.shark_engry_time_max = 120;
    Shark& shark = add_shark({2000, 0});
    if (c.guard) shark.set_home({2000, 0}, true, 600);
    place_diver({2300, 0});
    sharks_->start();
    tick();
    ASSERT_TRUE(shark.is_chasing());
    switch (c.then) {
        case ChaseEndCase::surfaces:
            place_diver({2300, 0}, false);
            break;
        case ChaseEndCase::swims_off:
            // 2000 + 2 * 400 + 350 puts the diver 1150 px away, well past twice the seeing radius.
            place_diver({2000 + 2.0 * 400 + 350, 0});
            break;
        case ChaseEndCase::vanishes:
            remove_diver();
            break;
        case ChaseEndCase::stays:
            break;
        case ChaseEndCase::leaves_the_wreck:
            // 650 px is beyond the guard's 600 but within twice the seeing radius, so it is the
            // guard's limit that ends this chase and not the distance swum.
            place_diver({2650, 0});
            break;
    }
    // One tick more than allowed, so a chase that is still on shows as more than the limit and
    // fails the next check.
    const int took = tick_until([&] { return !shark.is_chasing(); }, c.limit + 1);
    EXPECT_LE(took, c.limit);
    // A shark that lost its diver at the surface circles beneath it; every other one swims home.
    EXPECT_EQ(shark.state(), c.then == ChaseEndCase::surfaces ? Shark::State::lurk : Shark::State::home);
    EXPECT_EQ(global.shark_indication, 0);
    EXPECT_EQ(profile().rec_dead, 1);
    // Every case starts from this point, and the guard's home is set there too, so one value fits
    // them all.
    EXPECT_EQ(global.shark_last_base_pos, (Vec2{2000, 0}));
    EXPECT_EQ(profile().rec_shark_kill, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChaseEnd,
    ::testing::Values(ChaseEndCase{"lost_at_the_surface_at_once", false, ChaseEndCase::surfaces, 1},
                      ChaseEndCase{"got_away", false, ChaseEndCase::swims_off, 1},
                      ChaseEndCase{"diver_gone", false, ChaseEndCase::vanishes, 1},
                      ChaseEndCase{"anger_spent", false, ChaseEndCase::stays, 120},
                      ChaseEndCase{"guard_stays_by_its_wreck", true, ChaseEndCase::leaves_the_wreck, 1}),
    case_names::CaseName{});

TEST_F(SharksTest, AfterAChaseTheSharkCalmsDownThenHuntsAgain) {
    global.shark_engry_time_max = 60;
    Shark& shark = add_shark({2000, 0});
    place_diver({2200, 0});
    sharks_->start();
    tick();
    ASSERT_TRUE(shark.is_chasing());
    tick_until([&] { return !shark.is_chasing(); }, 61);
    ASSERT_FALSE(shark.is_chasing());
    // Calm for a while, though the diver is right there.
    const int calm = tick_until(
        [&] {
            // The diver is moved along to 150 px from the shark at each check, so distance cannot
            // be what holds the shark back; only its calm can.
            place_diver(shark.global_position() + Vec2{150, 0});
            return shark.is_chasing();
        },
        60 * 10);
    // The calm depends on the day, so the bound is looked up by the day's slot. One tick is taken
    // off for rounding and for where the counting starts.
    EXPECT_GE(calm,
              int(shark_tuning::kDayCalmSeconds[shark_tuning::day_slot(global.sp_day_change)] * 60) - 1);
    EXPECT_TRUE(shark.is_chasing()) << "it hunts again after its calm";
}

TEST_F(SharksTest, SurvivedChasesRunTheLadder) {
    global.shark_engry_time_max = 30;
    // One survived chase short of the step at 10. This ladder adds its own entry, not the one for
    // kills.
    profile().rec_dead = 9;
    Shark& shark = add_shark({2000, 0});
    place_diver({2200, 0});
    sharks_->start();
    tick();
    ASSERT_TRUE(shark.is_chasing());
    tick_until([&] { return !shark.is_chasing(); }, 31);
    EXPECT_EQ(profile().rec_dead, 10);
    EXPECT_NE(std::find(profile().rec_data.begin(), profile().rec_data.end(), "achiv11"),
              profile().rec_data.end());
}

TEST_F(SharksTest, TheCountShowsTheSharksChasingNow) {
    // The diver will be midway between these two, about 180 px from each.
    Shark& a = add_shark({2000, 0});
    Shark& b = add_shark({2000, 300});
    add_shark({2000, 2000});  // too far to notice
    place_diver({2100, 150});
    // Half a second beside the diver shows that nearness alone starts no hunt.
    tick(30);
    EXPECT_EQ(global.shark_indication, 0) << "before play-time life nobody hunts";
    EXPECT_EQ(sharks_->chasing(), 0);
    sharks_->start();
    tick();
    EXPECT_TRUE(a.is_chasing());
    EXPECT_TRUE(b.is_chasing());
    EXPECT_EQ(global.shark_indication, 2);
    // A shark that dies while chasing must leave the count by the next tick; the one still chasing
    // keeps it at 1.
    a.kill(Shark::Killer::none);
    tick();
    EXPECT_EQ(global.shark_indication, 1);
    place_diver({2100, 150}, false);
    tick();
    EXPECT_EQ(global.shark_indication, 0);
}

TEST_F(SharksTest, AChasingSharkSwimsAtItsChaseSpeedAndTurnsNoFasterThanItsTurnRate) {
    Shark& shark = add_shark({2000, 0});
    shark.rotation = 3.14159;  // facing away
    // The diver lies along +y while the shark faces -x, so it has to turn about a quarter circle,
    // which puts the turn rate to the test.
    place_diver({2000, 350});
    sharks_->start();
    tick();
    ASSERT_TRUE(shark.is_chasing());
    for (int i = 0; i < 30; ++i) {
        const double before = shark.rotation;
        const Vec2 at = shark.global_position();
        tick();
        // The speed and turn rate checked here belong to the chase, so the loop stops once the
        // shark goes over to another state.
        if (shark.state() != Shark::State::chase) break;
        EXPECT_LE(std::abs(shark.rotation - before), global.shark_angle + 1e-9);
        // The speed is in units of 100 px per second; dividing by 60 gives the step per tick, so a
        // value of 3 would mean 5 px.
        EXPECT_NEAR(shark.global_position().distance_to(at), global.shark_speed_dunamic * 100 / 60, 0.05);
    }
}

}  // namespace
}  // namespace sharktest
