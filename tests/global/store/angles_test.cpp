// Angle arithmetic: cycle folds a value into [lo, hi); angleRotate turns by at most the rate.
#include <cmath>
#include <numbers>
#include <ostream>

#include "case_names.h"
#include "store_fixture.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct CycleCase {
    double value, lo, hi, expected;
    // GoogleTest prints parameters through this operator, so a failed case shows the call itself.
    friend std::ostream& operator<<(std::ostream& os, const CycleCase& c) {
        return os << "cycle(" << c.value << ", " << c.lo << ", " << c.hi << ")";
    }
};

class Cycle : public StoreTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(Cycle, FoldsIntoTheRange) {
    const CycleCase& c = GetParam();
    const double r = global.cycle(c.value, c.lo, c.hi);
    EXPECT_NEAR(r, c.expected, 1e-12);
    // The bounds are checked without tolerance, because the range is half-open and a result equal
    // to hi would be wrong however small the error.
    EXPECT_GE(r, c.lo);
    EXPECT_LT(r, c.hi);
}

// For 5.5 in [1, 3) the width is 2: 5.5 lies 4.5 above the bottom, two widths come off, and 1 +
// 0.5 gives 1.5. In the last case -1e-20 plus the width 1 rounds to exactly 1, the excluded top,
// so the fold has to give 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cycle,
    ::testing::Values(CycleCase{10, 0, 360, 10}, CycleCase{370, 0, 360, 10}, CycleCase{-10, 0, 360, 350},
                      CycleCase{-370, 0, 360, 350}, CycleCase{360, 0, 360, 0},  // the top maps to the bottom
                      CycleCase{-360, 0, 360, 0}, CycleCase{0, 0, 360, 0}, CycleCase{5.5, 1, 3, 1.5},
                      CycleCase{-0.5, 1, 3, 1.5}, CycleCase{0, -kPi, kPi, 0}, CycleCase{kPi, -kPi, kPi, -kPi},
                      CycleCase{-kPi, -kPi, kPi, -kPi}, CycleCase{1.5 * kPi, -kPi, kPi, -0.5 * kPi},
                      CycleCase{-1.5 * kPi, -kPi, kPi, 0.5 * kPi},
                      // A hair below the bottom must not come out as the excluded top.
                      CycleCase{-1e-20, 0, 1, 0}),
    case_names::CaseName{});

TEST_F(StoreTest, CycleOfAnEmptyRangeGivesItsBottomInsteadOfNaN) {
    // The widths here are 0 and -2. Both calls must return lo, where a remainder by zero would
    // give NaN.
    EXPECT_EQ(global.cycle(5, 2, 2), 2);
    EXPECT_EQ(global.cycle(5, 3, 1), 3);
}

struct TurnCase {
    const char* what;
    double angle, target, speed, expected;
    friend std::ostream& operator<<(std::ostream& os, const TurnCase& c) { return os << c.what; }
};

class Turn : public StoreTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turn, TurnsTowardTheTargetByAtMostTheRate) {
    const TurnCase& c = GetParam();
    EXPECT_NEAR(global.angleRotate(c.angle, c.target, c.speed), c.expected, 1e-12) << c.what;
}

// The difference is folded into [-pi, pi) before the cap. From 3 to -3 it is -6, which folds to
// about 0.283, so the turn is +0.1 to 3.1. Half a circle folds to -pi, hence the negative turn.
// The result is not folded back: 3.1 goes on to 3.2, and from there the remaining 0.083 is within
// the rate, so the target -3 itself is returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, Turn,
    ::testing::Values(
        TurnCase{"positive turn capped", 0, 1, 0.1, 0.1}, TurnCase{"negative turn capped", 0, -1, 0.1, -0.1},
        TurnCase{"half a circle goes negative", 0, kPi, 0.1, -0.1},
        TurnCase{"half a circle back goes negative too", 0, -kPi, 0.1, -0.1},
        TurnCase{"short way across pi", 3, -3, 0.1, 3.1}, TurnCase{"past pi, unwrapped", 3.1, -3, 0.1, 3.2},
        TurnCase{"the rest past pi lands on the target", 3.2, -3, 0.1, -3},
        TurnCase{"short way across -pi", -3, 3, 0.1, -3.1},
        TurnCase{"target many turns away", 0, 4 * kPi + 1, 0.1, 0.1},
        TurnCase{"heading many turns away, unwrapped", 6 * kPi, 1, 0.5, 6 * kPi + 0.5},
        TurnCase{"rate zero holds the heading", 0.3, 1, 0, 0.3},
        TurnCase{"within the rate", 0, 0.05, 0.1, 0.05}, TurnCase{"exactly the rate", 0, 0.1, 0.1, 0.1},
        TurnCase{"the arrow's full radian", 0, -2, 1, -1}),
    case_names::CaseName{});

TEST_F(StoreTest, TheLastStepLandsOnTheTargetsOwnValue) {
    // The target's own value, not the heading plus the folded difference: an unwrapped heading snaps.
    EXPECT_EQ(global.angleRotate(2 * kPi + 0.02, 0.01, 0.1), 0.01);
    // With no difference left, even a rate of zero counts as arriving.
    EXPECT_EQ(global.angleRotate(0.3, 0.3, 0), 0.3);
}

TEST_F(StoreTest, RepeatedTurnsSettleOnTheTarget) {
    double heading = 0;
    // The way takes about 2.0 / 0.05 = 40 ticks; the others check that the heading then stays put.
    // Exact equality can hold because the last step returns the target and not a rounded sum.
    for (int tick = 0; tick < 100; ++tick) heading = global.angleRotate(heading, 2.0, 0.05);
    EXPECT_EQ(heading, 2.0);
}

}  // namespace
