// What makes the sharks press a careful diver: blood carries farther, a shark that lost its diver at the
// surface circles beneath it and chases again the moment it dives, and on busy days open-sea sharks
// drift over to where the diver works.
#include <algorithm>
#include <limits>

#include "case_names.h"
#include "sea/shark_tuning.h"
#include "sharks_fixture.h"

namespace sharktest {
namespace {

namespace tune = shark_tuning;

// ---------------------------------------------------------------- blood in the water

struct BloodCase {
    const char* name;
    double distance;  // from the shark, px
    bool bleeding;
    bool hidden = false;
    int find_radius = 300;
    bool chases;
};

class Blood : public SharksTest, public ::testing::WithParamInterface<BloodCase> {};

TEST_P(Blood, ABleedingDiverIsNoticedFromFarther) {
    const BloodCase& c = GetParam();
    global.shark_find_radius = c.find_radius;
    global.shark_find_radius_max = 700;
    profile().bleeding = c.bleeding ? 1 : 0;
    Shark& shark = add_shark({2000, 0});
    place_diver({2000 + c.distance, 0}, true, c.hidden);
    sharks_->start();
    tick();
    EXPECT_EQ(shark.is_chasing(), c.chases) << Shark::state_name(shark.state());
    // Noticed from afar, it does not count the diver as got away at once.
    tick(5);
    EXPECT_EQ(shark.is_chasing(), c.chases);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Blood,
    ::testing::Values(BloodCase{"unhurt_beyond_the_radius", 450, false, false, 300, false},
                      BloodCase{"bleeding_within_twice", 590, true, false, 300, true},
                      BloodCase{"bleeding_beyond_twice", 610, true, false, 300, false},
                      // Never beyond the store's greatest radius.
                      BloodCase{"bleeding_within_the_greatest", 690, true, false, 500, true},
                      BloodCase{"bleeding_capped_at_the_greatest", 720, true, false, 500, false},
                      // Hiding still halves it.
                      BloodCase{"hidden_bleeding_within_half", 290, true, true, 300, true},
                      BloodCase{"hidden_bleeding_beyond_half", 310, true, true, 300, false}),
    case_names::CaseName{});

// ---------------------------------------------------------------- lurking

class Lurking : public SharksTest {
  protected:
    // A shark chasing the diver at (2300, 0), who then goes up.
    Shark& chase_then_surface() {
        global.shark_engry_time_max = 60 * 60;
        Shark& shark = add_shark({2000, 0});
        place_diver({2300, 0});
        sharks_->start();
        tick();
        EXPECT_TRUE(shark.is_chasing());
        place_diver({2300, 0}, false);
        tick();
        return shark;
    }
};

TEST_F(Lurking, ASharkCirclesBeneathASurfacedDiverWithoutCountingAsAChase) {
    Shark& shark = chase_then_surface();
    EXPECT_TRUE(shark.is_lurking()) << Shark::state_name(shark.state());
    EXPECT_FALSE(shark.is_chasing());
    EXPECT_EQ(global.shark_indication, 0) << "nobody hunts a diver at the surface";
    EXPECT_EQ(profile().rec_dead, 1) << "the chase was survived";
    double nearest = std::numeric_limits<double>::max(), farthest = 0;
    double turned = 0;
    double last = (shark.global_position() - Vec2{2300, 0}).angle();
    for (int i = 0; i < 60 * 5; ++i) {
        tick();
        ASSERT_TRUE(shark.is_lurking()) << "tick " << i;
        const Vec2 off = shark.global_position() - Vec2{2300, 0};
        if (i > 120) {  // once it has swung onto its circle
            nearest = std::min(nearest, off.length());
            farthest = std::max(farthest, off.length());
        }
        double d = off.angle() - last;
        while (d > 3.14159265) d -= 2 * 3.14159265;
        while (d < -3.14159265) d += 2 * 3.14159265;
        turned += d;
        last = off.angle();
    }
    EXPECT_GT(nearest, 100) << "clear of the diver";
    EXPECT_LT(farthest, tune::kLurkRadius + 150);
    EXPECT_GT(std::abs(turned), 3.14159265) << "it goes round";
}

TEST_F(Lurking, DivingAgainNearItBringsTheChaseBackAtOnce) {
    Shark& shark = chase_then_surface();
    tick(60);
    ASSERT_TRUE(shark.is_lurking());
    place_diver({2300, 0});
    tick();
    EXPECT_TRUE(shark.is_chasing()) << "no calm: " << Shark::state_name(shark.state());
    EXPECT_EQ(global.shark_indication, 1);
}

TEST_F(Lurking, ItGivesUpAfterItsTimeOrWhenTheDiverDivesFarAway) {
    {
        Shark& shark = chase_then_surface();
        const int took = tick_until([&] { return !shark.is_lurking(); }, int(tune::kLurkSeconds * 60) + 5);
        EXPECT_NEAR(took, tune::kLurkSeconds * 60, 3);
        EXPECT_EQ(shark.state(), Shark::State::home);
        shark.kill(Shark::Killer::none);
        tick();
    }
    Shark& shark = chase_then_surface();
    tick(30);
    place_diver({2300 + 2000, 0});  // swam off at the surface, and down far from it
    tick();
    EXPECT_FALSE(shark.is_chasing());
    EXPECT_EQ(shark.state(), Shark::State::home);
}

// From the strike day on, a circling shark comes up at the surfaced diver now and then: the badge shows
// it before it can bite, the bite ends in the swim-off, and it circles again. Before that day it never
// touches the diver at the surface.
class Striking : public Lurking, public ::testing::WithParamInterface<int> {};

TEST_P(Striking, OnlyFromTheStrikeDayACirclingSharkComesUpAtTheDiver) {
    const int day = GetParam();
    global.sp_day_change = day;
    ::diver& d = spawn_diver({2300, 0});  // under water
    tick();
    const Vec2 at = d.skelet_diver()->global_position();
    global.shark_engry_time_max = 60 * 60;
    Shark& shark = add_shark(at - Vec2{300, 0});
    sharks_->start();
    tick();
    ASSERT_TRUE(shark.is_chasing());
    d._on_GUI_water_diving();  // to the surface
    tick();
    ASSERT_TRUE(shark.is_lurking()) << Shark::state_name(shark.state());
    const bool strikes = day >= tune::kStrikeFromDay;
    int touches = 0, unwarned = 0, runs = 0, last = 0, badge = 0;
    bool was_striking = false;
    for (int i = 0; i < 60 * 20; ++i) {
        tick();
        if (shark.is_striking() && !was_striking) ++runs;
        was_striking = shark.is_striking();
        if (d.evil_ob > last) {
            ++touches;
            if (badge == 0) ++unwarned;
        }
        last = d.evil_ob;
        badge = global.shark_indication;
        profile().heath = 100;
    }
    EXPECT_EQ(unwarned, 0) << "the badge shows a shark before it can bite";
    if (strikes) {
        EXPECT_GE(runs, 2);
        EXPECT_GE(touches, 1);
        EXPECT_TRUE(shark.is_lurking() || shark.is_striking()) << "it keeps at the diver";
    } else {
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(touches, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Days, Striking, ::testing::Values(3, 5, 6, 8),
                         [](const auto& c) { return "day" + std::to_string(c.param); });

// On the latest days an idle shark that sees a diver at the surface comes over to circle beneath it;
// before, a diver at the surface is let be by every shark that was not chasing it.
struct SurfaceNoticeCase {
    const char* name;
    int day;
    double distance;
    bool lurks;
};

class SurfaceNotice : public SharksTest, public ::testing::WithParamInterface<SurfaceNoticeCase> {};

TEST_P(SurfaceNotice, AnIdleSharkComesToCircleASurfacedDiverOnlyOnTheLatestDays) {
    const SurfaceNoticeCase& c = GetParam();
    global.sp_day_change = c.day;
    global.shark_find_radius = 500;
    Shark& shark = add_shark({2000, 0});
    place_diver({2000 + c.distance, 0}, false);
    sharks_->start();
    tick();
    EXPECT_EQ(shark.is_lurking(), c.lurks) << Shark::state_name(shark.state());
    EXPECT_FALSE(shark.is_chasing());
}

INSTANTIATE_TEST_SUITE_P(Cases, SurfaceNotice,
                         ::testing::Values(SurfaceNoticeCase{"day5_near", 5, 100, false},
                                           SurfaceNoticeCase{"day6_near", 6, 150, true},
                                           // Within 0.35 of the seeing radius on day 6, 0.6 from day 7.
                                           SurfaceNoticeCase{"day6_beyond_its_share", 6, 200, false},
                                           SurfaceNoticeCase{"day7_farther", 7, 280, true},
                                           SurfaceNoticeCase{"day8_beyond_its_share", 8, 320, false}),
                         case_names::CaseName{});

// ---------------------------------------------------------------- drifting toward the diver

struct DriftCase {
    const char* name;
    int shark_max;
    bool under_water;
    bool guard;
    bool drifts;
};

class Drift : public SharksTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(Drift, OnBusyDaysOpenSeaSharksSwimOverToTheDiver) {
    const DriftCase& c = GetParam();
    global.shark_max = c.shark_max;
    Shark& shark = add_shark({2000, 0});
    if (c.guard) shark.set_home({2000, 0}, true, 900);
    // Beyond the shark's own patrol ground and seeing radius, within its drift range.
    const Vec2 diver{3500, 0};
    place_diver(diver, c.under_water);
    sharks_->start();
    // The first seconds of play-time life are quiet everywhere.
    for (int i = 0; i < int(tune::kDriftAfterSeconds * 60) - 60; ++i) {
        tick();
        ASSERT_GT(shark.global_position().distance_to(diver), 600);
    }
    double nearest = std::numeric_limits<double>::max();
    for (int i = 0; i < 60 * 120 && !shark.is_chasing(); ++i) {
        tick();
        nearest = std::min(nearest, shark.global_position().distance_to(diver));
    }
    if (c.drifts) {
        EXPECT_LT(nearest, global.shark_find_radius + 20.0);
    } else {
        EXPECT_FALSE(shark.is_chasing());
        EXPECT_GT(nearest, 600) << "it stayed on its own ground";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Drift,
    ::testing::Values(DriftCase{"few_sharks_keep_home", int(tune::kDriftSharksNone), true, false, false},
                      DriftCase{"many_sharks_drift", 30, true, false, true},
                      DriftCase{"not_to_a_diver_at_the_surface", 30, false, false, false},
                      DriftCase{"guards_keep_their_ground", 30, true, true, false}),
    case_names::CaseName{});

TEST(DriftShare, GrowsWithTheDaysSharks) {
    global = Global{};
    double last = -1;
    for (int day = 0; day < 10; ++day) {
        global.day_change(day);
        const double share = Shark::drift_share();
        EXPECT_GE(share, last) << "day " << day;
        EXPECT_LE(share, tune::kDriftShareFull);
        last = share;
    }
    global.shark_max = int(tune::kDriftSharksNone);
    EXPECT_EQ(Shark::drift_share(), 0.0);
    global.shark_max = int(tune::kDriftSharksFull) + 5;
    EXPECT_EQ(Shark::drift_share(), tune::kDriftShareFull);
    global = Global{};
}

TEST_F(SharksTest, AFarSharkDriftingInStopsOutOfSight) {
    global.shark_max = 30;
    Shark& shark = add_shark({0, 0});
    shark.set_home({-2800, 0});
    shark.set_global_position({-2800, 0});
    place_diver({0, 0});
    sharks_->start();
    tick();
    ASSERT_TRUE(shark.is_far());
    const int took = tick_until([&] { return !shark.is_far(); }, 60 * 240);
    ASSERT_LT(took, 60 * 240) << "it comes in";
    EXPECT_GT(shark.global_position().length(), tune::kFarDistance - tune::kFarMargin - 10)
        << "it did not appear in view";
}

}  // namespace
}  // namespace sharktest
