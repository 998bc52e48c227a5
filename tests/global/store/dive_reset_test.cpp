// The dive reset (clear_global), the screen measure (screen_detect) and the clock text (time_convert).
#include <cmath>
#include <limits>
#include <set>

#include "case_names.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "store_fixture.h"

namespace {

// Checks what clear_global puts back and what it leaves alone, how screen_detect measures the
// screen and how time_convert words a number of seconds. The reset tests fill the store and a
// signed-in profile with telling values, call the reset and compare the result with a copy or a
// fixed value. Good mode adds a random roll whose seed can come from DEEPHAUL_SEED, so the fixture
// removes that variable before and after each test. The clock tests run from a table of seconds
// and expected parts, with the unit texts taken from the catalogue.
class DiveReset : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A seed left in the environment would give the same roll on each reset, and the odds test
        // would then count either no wins or nothing but wins.
        unsetenv("DEEPHAUL_SEED");
    }
    void TearDown() override {
        // This runs even after a failed ASSERT, so a seed set by one test cannot reach the next.
        unsetenv("DEEPHAUL_SEED");
        StoreTest::TearDown();
    }

    // A profile and store in the middle of a dive, with every value away from what a reset writes.
    Profile& mid_dive() {
        // Each call signs in a new Profile and lets go of the previous one, so a reference from an
        // earlier call must not be used afterwards.
        Profile& p = sign_in();
        global.day_change(3);
        global.sp_day_change = 3;
        global.game_time_s = 123.5;
        global.singleplayer = 1;
        global.sp_add_coin = 25;
        // The reset leaves this flag, the game-over texts, the dive result and the ship speed
        // alone; they are set here so that a reset that clears too much shows up in the
        // comparison.
        global.game_first_start = false;
        global.game_over_status = "win";
        global.game_over_info = "text";
        global.sp_dive_result = 80;
        global.ship_position = Vec2(10, 20);
        global.ship_anchor_position = Vec2(-3, 4);
        global.shark_last_base_pos = Vec2(7, 7);
        global.ship_speed = 0.8;
        p.anim_stat = "swim";
        p.anim_stat2 = "hand";
        p.under_water = true;
        p.lock_diving = true;
        p.position = Vec2(300, -40);
        p.progress_upgrade = 4;
        p.heath = 12;
        p.oxy = 3;
        p.bleeding = 1;
        p.shipscore = 150;
        p.selfscore = 9;
        p.self_star_fish = 1;
        p.ship_star_fish = 2;
        p.self_shell = 3;
        p.ship_shell = 4;
        p.self_pearl = 5;
        p.ship_pearl = 6;
        // Banked score outlives the reset, while shipscore and selfscore go back to 0.
        p.bankscore = 1000;
        return p;
    }
};

TEST_F(DiveReset, ResetsTheDiveAndNothingElse) {
    Profile& p = mid_dive();
    Global expected = global;
    // The store reaches the profile through shared pointers, so the old profile values need a copy
    // of their own; p itself changes with the reset.
    Profile expected_profile = p;
    expected.game_time_s = 0;
    expected.singleplayer = 0;
    expected.sp_add_coin = 0;
    expected.ship_position = Vec2(0, 0);
    expected.ship_anchor_position = Vec2(0, 0);
    expected.shark_last_base_pos = Vec2(0, 0);
    expected_profile.anim_stat = "";
    expected_profile.anim_stat2 = "";
    expected_profile.under_water = false;
    expected_profile.heath = 100;
    expected_profile.oxy = 100;
    expected_profile.bleeding = 0;
    expected_profile.shipscore = 0;
    expected_profile.selfscore = 0;
    expected_profile.self_star_fish = expected_profile.ship_star_fish = 0;
    expected_profile.self_shell = expected_profile.ship_shell = 0;
    expected_profile.self_pearl = expected_profile.ship_pearl = 0;

    global.clear_global();

    // Comparing whole objects also catches a change to a field that this test does not name.
    EXPECT_TRUE(global == expected);
    EXPECT_TRUE(p == expected_profile);
    // The comparison above does not say which field differs; these three kept values are repeated
    // so that a failure names them.
    EXPECT_EQ(p.position, Vec2(300, -40));
    EXPECT_TRUE(p.lock_diving);
    EXPECT_EQ(p.progress_upgrade, 4);
}

TEST_F(DiveReset, WithoutGoodModeHealthAndOxygenAreAlways100AndNothingIsDrawn) {
    // Good mode is on for the value 1 alone: unset, 0 and 2 all have to behave as off.
    for (std::optional<double> mode :
         {std::optional<double>{}, std::optional<double>{0}, std::optional<double>{2}}) {
        Profile& p = mid_dive();
        global.player_add_good_mode = mode;
        engine::rng().seed(42);
        for (int i = 0; i < 200; ++i) {
            // Starting from 1 proves that each call writes the 100s, rather than finding them left
            // over from the call before.
            p.heath = p.oxy = 1;
            global.clear_global();
            ASSERT_EQ(p.heath, 100);
            ASSERT_EQ(p.oxy, 100);
        }
        // A second source with the same seed shows what the first draw must be. One draw or a
        // reseed during the 200 resets would move the shared source off that sequence.
        engine::Random reference;
        reference.seed(42);
        EXPECT_EQ(engine::rng().uniform(0, 1), reference.uniform(0, 1))
            << "the reset drew from the shared source";
    }
}

// The roll is a draw from 1 to 100, rounded, and 50 wins. Draws from 49.5 to 50.5 round to 50, a
// width of 1 in a range of 99, so 19800 calls should win about 200 times.
TEST_F(DiveReset, GoodModeGives5000AboutOnceIn99) {
    Profile& p = mid_dive();
    global.player_add_good_mode = 1;
    constexpr int kCalls = 19800;  // 200 wins expected
    int wins = 0;
    for (int i = 0; i < kCalls; ++i) {
        global.clear_global();
        // One roll decides both values, so health and oxygen can never differ after a reset.
        ASSERT_EQ(p.heath, p.oxy);
        ASSERT_TRUE(p.heath == 100 || p.heath == 5000) << p.heath;
        if (p.heath == 5000) ++wins;
    }
    // Seven standard deviations either side: a wrong rounding (1 in 100) or range would still pass, but a
    // reseed that repeats itself or a roll that never hits would not.
    EXPECT_GT(wins, 100);
    EXPECT_LT(wins, 300);
}

TEST_F(DiveReset, AFixedSeedGivesTheSameRollEveryTime) {
    // Find a seed whose first roll is 50 and one whose first roll is not, as the reset itself would roll.
    auto first_roll = [](uint64_t seed) {
        engine::Random r;
        r.seed(seed);
        return std::round(r.uniform(1, 100));
    };
    uint64_t winning = 0, losing = 0;
    bool found_win = false, found_loss = false;
    // The search stops once it has one seed of each kind. With odds of 1 in 99 a winning seed
    // normally turns up within a few hundred tries.
    for (uint64_t s = 1; s < 100000 && !(found_win && found_loss); ++s) {
        if (first_roll(s) == 50 && !found_win) winning = s, found_win = true;
        if (first_roll(s) != 50 && !found_loss) losing = s, found_loss = true;
    }
    // Going on without both seeds would run the checks below with the placeholder 0.
    ASSERT_TRUE(found_win && found_loss);

    Profile& p = mid_dive();
    global.player_add_good_mode = 1;
    for (auto [seed, expected] : {std::pair{winning, 5000.0}, std::pair{losing, 100.0}}) {
        setenv("DEEPHAUL_SEED", std::to_string(seed).c_str(), 1);
        // Repeating the call shows that the reset seeds again each time: a source that merely ran
        // on would give 5000 once and then almost surely 100.
        for (int i = 0; i < 5; ++i) {
            global.clear_global();
            EXPECT_EQ(p.heath, expected) << "seed " << seed;
        }
    }
}

TEST_F(DiveReset, WithoutAProfileTheStorePartIsStillReset) {
    // No player is signed in, so this name has no entry in players.
    global.player_name = "nobody";
    global.game_time_s = 50;
    global.ship_position = Vec2(1, 1);
    // Good mode is on so that the path with the roll also has to cope with a missing profile.
    global.player_add_good_mode = 1;
    global.clear_global();
    EXPECT_EQ(global.game_time_s, 0);
    EXPECT_EQ(global.ship_position, Vec2(0, 0));
    // Looking the name up with operator[] would quietly add an entry, which this check catches.
    EXPECT_TRUE(global.players.empty()) << "the reset must not invent a profile";
}

TEST_F(DiveReset, ScreenDetectMeasuresTheVisibleArea) {
    // The visible size belongs to the engine and not to the store, so the fixture does not restore
    // it; the test has to put it back itself.
    const Vec2 saved = engine::visible_screen_size();
    EXPECT_EQ(saved, Vec2(1280, 720)) << "the headless screen size until the app sets one";
    engine::set_visible_screen_size(Vec2(400, 300));
    global.screen_detect();
    EXPECT_EQ(global.game_screen_size, Vec2(400, 300));
    // The view is the diagonal of the screen: 400 by 300 gives 500.
    EXPECT_DOUBLE_EQ(global.game_screen_view, 500);
    engine::set_visible_screen_size(saved);
    global.screen_detect();
    EXPECT_DOUBLE_EQ(global.game_screen_view, std::hypot(1280, 720));
}

// One row of the clock table. Hours and minutes may be left out, but seconds are always written,
// so s is never null.
struct ClockCase {
    double seconds;
    const char* h;  // nullptr: the part is left out
    const char* m;
    const char* s;
    // GoogleTest prints the parameter with this operator when a case fails.
    friend std::ostream& operator<<(std::ostream& os, const ClockCase& c) { return os << c.seconds << " s"; }
};

class Clock : public StoreTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(Clock, WritesHoursMinutesSeconds) {
    const ClockCase& c = GetParam();
    std::string expected;
    // Number and unit are joined with nothing in between, so any space has to come from the
    // catalogue text.
    if (c.h) expected += c.h + tr("LC_TIME1");
    if (c.m) expected += c.m + tr("LC_TIME2");
    expected += c.s + tr("LC_TIME3");
    EXPECT_EQ(global.time_convert(c.seconds), expected);
}

// Leading zero parts are dropped, but zeros after a written part stay: 3600 gives 1, 0 and 0.
// Fractions are cut, not rounded, so 59.9 reads as 59. Hours do not roll over into days: 90061 is
// 25 * 3600 + 61, which gives 25, 1 and 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Clock,
    ::testing::Values(ClockCase{0, nullptr, nullptr, "0"}, ClockCase{59.9, nullptr, nullptr, "59"},
                      ClockCase{60, nullptr, "1", "0"}, ClockCase{61.5, nullptr, "1", "1"},
                      ClockCase{3599, nullptr, "59", "59"}, ClockCase{3600, "1", "0", "0"},
                      ClockCase{3725.7, "1", "2", "5"}, ClockCase{36005, "10", "0", "5"},
                      ClockCase{90061, "25", "1", "1"},
                      // Nothing below zero: a negative time reads as 0 seconds.
                      ClockCase{-0.5, nullptr, nullptr, "0"}, ClockCase{-3725, nullptr, nullptr, "0"},
                      ClockCase{std::numeric_limits<double>::quiet_NaN(), nullptr, nullptr, "0"},
                      ClockCase{-std::numeric_limits<double>::infinity(), nullptr, nullptr, "0"}),
    case_names::CaseName{});

TEST_F(StoreTest, ClockOfAnAbsurdTimeStillGivesAText) {
    // Neither value fits an integer type, so time_convert has to limit it before converting; a
    // minus sign in the text would betray an overflow.
    for (double t : {1e300, std::numeric_limits<double>::infinity()}) {
        const std::string text = global.time_convert(t);
        EXPECT_NE(text.find(tr("LC_TIME1")), std::string::npos) << text;
        EXPECT_EQ(text.find('-'), std::string::npos) << text;
    }
}

TEST_F(StoreTest, ClockUnitsCarryTheirOwnSpaces) {
    EXPECT_EQ(global.time_convert(3725), "1 h 2 min 5 s");
}

}  // namespace
