// Achievements: direct awards, and every ladder's thresholds, identifiers and points.
#include "global/achievements.h"

#include <gmock/gmock.h>

#include <map>
#include <numeric>
#include <set>
#include <variant>

#include "case_names.h"
#include "progression_fixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// One ladder as the tests expect it. `thresholds`, `ids` and `points` run in parallel: entry k is
// one tier, and the tests index them together, so a list shorter than `thresholds` would be read
// past its end. `counter` is a pointer to a member, which lets one test body drive any counter
// through `profile().*c.counter`.
struct LadderCase {
    const char* name;
    const char* category;
    double Profile::*counter;
    std::vector<double> thresholds;
    std::vector<std::string> ids;
    std::vector<double> points;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// failure messages instead of a dump of its bytes.
void PrintTo(const LadderCase& c, std::ostream* os) {
    *os << c.name;
}

// Several ladders may share one category: "dive" has three here and "shark_kill" two. Each case
// raises a single counter, so the other ladders of its category stay at zero and add nothing to
// the expected list. The tables are written out by hand rather than read from
// `achievements::categories()`, so a changed number in the game's tables shows up as a failure.
std::vector<LadderCase> ladder_cases() {
    std::vector<LadderCase> cases = {
        {"UpDiver",
         "up_diver",
         &Profile::progress_upgrade,
         {10, 25, 50, 75, 100},
         {"achiv13", "achiv29", "achiv52", "achiv76", "achiv107"},
         {100, 200, 300, 400, 500}},
        {"DiveSpent",
         "dive",
         &Profile::rec_spend_dive,
         {100, 500, 1000, 5000, 10000},
         {"achiv4", "achiv17", "achiv32", "achiv55", "achiv79"},
         {100, 200, 300, 400, 500}},
        {"DiveWon",
         "dive",
         &Profile::rec_win_dive,
         {100, 500, 1000, 5000, 10000},
         {"achiv2", "achiv15", "achiv30", "achiv53", "achiv77"},
         {100, 200, 300, 400, 500}},
        {"Score",
         "score",
         &Profile::all_score,
         {500, 1000, 5000, 10000, 50000},
         {"achiv3", "achiv16", "achiv31", "achiv54", "achiv78"},
         {100, 200, 300, 400, 500}},
        {"Chest",
         "shest",
         &Profile::rec_shest,
         {3, 10, 25, 50, 100},
         {"achiv22", "achiv23", "achiv37", "achiv59", "achiv81"},
         {200, 200, 300, 400, 500}},
        {"SharkKill",
         "shark_kill",
         &Profile::rec_shark_kill,
         {10, 25, 50, 100, 500},
         {"achiv10", "achiv26", "achiv43", "achiv63", "achiv85"},
         {100, 200, 300, 400, 500}},
        {"SharkDead",
         "shark_kill",
         &Profile::rec_dead,
         {10, 25, 50, 100, 500},
         {"achiv11", "achiv27", "achiv44", "achiv64", "achiv86"},
         {100, 200, 300, 400, 500}},
        {"Meat",
         "meat",
         &Profile::rec_use_meat,
         {10, 25, 50, 100, 500},
         {"achiv38", "achiv39", "achiv40", "achiv60", "achiv82"},
         {300, 300, 300, 400, 500}},
        {"HealthBox",
         "health_box",
         &Profile::rec_use_health_box,
         {10, 25, 50, 100, 500},
         {"achiv8", "achiv24", "achiv41", "achiv61", "achiv83"},
         {100, 200, 300, 400, 500}},
        {"Bandage",
         "bandage",
         &Profile::rec_use_bandage,
         {10, 25, 50, 100, 500},
         {"achiv9", "achiv25", "achiv32", "achiv62", "achiv84"},
         {100, 200, 300, 400, 500}},
        {"DeadFace",
         "dead_face",
         &Profile::rec_dead_face,
         {10, 25, 50, 100, 500},
         {"achiv12", "achiv28", "achiv45", "achiv65", "achiv87"},
         {100, 200, 300, 400, 500}},
        {"Network",
         "network",
         &Profile::rec_use_network,
         {10, 25, 50, 100, 250},
         {"achiv130", "achiv131", "achiv132", "achiv133", "achiv134"},
         {300, 300, 300, 400, 500}},
        {"Anchor",
         "anchor",
         &Profile::rec_use_anchor,
         {5, 10, 25, 50, 100},
         {"achiv135", "achiv136", "achiv137", "achiv138", "achiv139"},
         {300, 300, 300, 400, 500}},
        {"StarFish",
         "star_fish",
         &Profile::star_fish,
         {5, 10, 25, 50, 100},
         {"achiv140", "achiv141", "achiv142", "achiv143", "achiv144"},
         {100, 200, 300, 400, 500}},
        {"Shell",
         "shell",
         &Profile::shell,
         {5, 10, 25, 50, 100},
         {"achiv145", "achiv146", "achiv147", "achiv148", "achiv149"},
         {100, 200, 300, 400, 500}},
        {"Pearl",
         "pearl",
         &Profile::pearl,
         {5, 10, 25, 50, 100},
         {"achiv150", "achiv151", "achiv152", "achiv153", "achiv154"},
         {100, 200, 300, 400, 500}},
    };
    // The endless ladder is regular enough to generate. k = 1 gives threshold 50 * 2 = 100 and
    // "achiv108"; k = 19 gives 50 * 20 = 1000 and "achiv126". Each of the 19 tiers pays 500.
    LadderCase endless{"DiveEndless", "dive", &Profile::rec_day9_dive, {}, {}, {}};
    for (int k = 1; k <= 19; ++k) {
        endless.thresholds.push_back(50.0 * (k + 1));
        endless.ids.push_back("achiv" + std::to_string(107 + k));
        endless.points.push_back(500);
    }
    cases.push_back(endless);
    return cases;
}

// `ProgressionTest` already supplies the test base class, so only the parameter interface is mixed
// in.
class Ladder : public ProgressionTest, public ::testing::WithParamInterface<LadderCase> {};

// Puts the counter exactly on each threshold in turn, which proves that the bound is inclusive and
// that the lower tiers are earned in the same call.
TEST_P(Ladder, EachThresholdEarnsItsTierAndAllBelow) {
    const LadderCase& c = GetParam();
    for (size_t k = 0; k < c.thresholds.size(); ++k) {
        SCOPED_TRACE("tier " + std::to_string(k + 1));
        // A fresh profile for each tier: identifiers left in `rec_data` from the tier before would
        // not be paid again, and the points would come out short.
        profile() = Profile{};
        profile().*c.counter = c.thresholds[k];
        global.achiv_control(true, c.category, 0);
        // The first k + 1 entries. For "UpDiver" at k = 2 the counter is 50, the identifiers are
        // "achiv13", "achiv29" and "achiv52", and the points come to 100 + 200 + 300 = 600.
        const std::vector<std::string> want(c.ids.begin(), c.ids.begin() + k + 1);
        EXPECT_THAT(profile().rec_data, ElementsAreArray(want));
        const double points = std::accumulate(c.points.begin(), c.points.begin() + k + 1, 0.0);
        // `weekly_score` is compared, not `all_score`, because the "Score" case uses `all_score`
        // as its counter. At its first threshold that field starts at 500 and ends at 600, while
        // `weekly_score` holds just the 100 paid.
        EXPECT_EQ(profile().weekly_score, points);
    }
}

TEST_P(Ladder, CounterJustBelowFirstThresholdEarnsNothing) {
    const LadderCase& c = GetParam();
    // 0.51 under the threshold still rounds down, so it stays below.
    profile().*c.counter = c.thresholds[0] - 0.51;
    global.achiv_control(true, c.category, 0);
    EXPECT_THAT(profile().rec_data, IsEmpty());
    EXPECT_EQ(profile().weekly_score, 0);
}

// Compares the whole profile after two identical checks, so a repeated identifier, a second
// payment or any other changed field that takes part in the comparison fails the test.
TEST_P(Ladder, SecondCheckPaysNothing) {
    const LadderCase& c = GetParam();
    // Three times the top threshold leaves no tier unearned after the first check. It also keeps
    // the "Score" case steady: its payments raise its own counter, but there is no higher tier for
    // that to reach.
    profile().*c.counter = c.thresholds.back() * 3;
    global.achiv_control(true, c.category, 0);
    const Profile after_first = profile();
    // Without this check the test would pass even if neither call had awarded anything.
    EXPECT_EQ(after_first.rec_data.size(), c.ids.size());
    global.achiv_control(true, c.category, 0);
    EXPECT_TRUE(profile() == after_first);
}

// The last argument produces the name of each instance. GoogleTest needs these names to be unique
// within the suite and free of spaces and punctuation, which is why the case names are written as
// single words.
INSTANTIATE_TEST_SUITE_P(Categories, Ladder, ::testing::ValuesIn(ladder_cases()), case_names::CaseName{});

// `want` is the complete `rec_data` after one check on a fresh profile, in the order of award; an
// empty list means that nothing may be earned.
struct RoundingCase {
    const char* name;
    const char* category;
    double Profile::*counter;
    double value;
    std::vector<std::string> want;
};

void PrintTo(const RoundingCase& c, std::ostream* os) {
    *os << c.name;
}

class CounterRounding : public ProgressionTest, public ::testing::WithParamInterface<RoundingCase> {};

// The counter is rounded to a whole number before it meets the thresholds: 99.5 becomes 100 and
// reaches the first "dive" tier, while 99.49 becomes 99 and misses it.
TEST_P(CounterRounding, HalvesRoundAwayFromZero) {
    const RoundingCase& c = GetParam();
    profile().*c.counter = c.value;
    global.achiv_control(true, c.category, 0);
    EXPECT_THAT(profile().rec_data, ElementsAreArray(c.want));
}

// The day rows differ from the others because a day has to match exactly. 8.5 rounds to 9, which
// has no entry, so nothing is earned even though day 8 itself would bring eight identifiers. In
// the last row 149.5 becomes 150 and reaches the second endless tier.
const RoundingCase kRoundingCases[] = {
    {"WonCoinsHalfUp", "dive", &Profile::rec_win_dive, 99.5, {"achiv2"}},
    {"WonCoinsJustUnderHalf", "dive", &Profile::rec_win_dive, 99.49, {}},
    {"MeatHalfUp", "meat", &Profile::rec_use_meat, 9.5, {"achiv38"}},
    {"AnchorsHalfUp", "anchor", &Profile::rec_use_anchor, 4.5, {"achiv135"}},
    {"ChestsJustUnderHalf", "shest", &Profile::rec_shest, 2.4999, {}},
    {"DayRoundsUpToTwo", "day", &Profile::day, 1.5, {"achiv5", "achiv6"}},
    {"DayRoundsDownToOne", "day", &Profile::day, 1.4, {"achiv5"}},
    {"DayJustBelowNineIsNine", "day", &Profile::day, 8.5, {}},
    {"EndlessDiveHalfUp", "dive", &Profile::rec_day9_dive, 149.5, {"achiv108", "achiv109"}},
};

INSTANTIATE_TEST_SUITE_P(Counters, CounterRounding, ::testing::ValuesIn(kRoundingCases),
                         case_names::CaseName{});

// With `false` as the first argument, the second is the identifier itself and the third its
// points. Both scores receive the points.
TEST_F(ProgressionTest, DirectAwardPaysOnce) {
    global.achiv_control(false, "achiv1", 100);
    EXPECT_THAT(profile().rec_data, ElementsAre("achiv1"));
    EXPECT_EQ(profile().all_score, 100);
    EXPECT_EQ(profile().weekly_score, 100);

    global.achiv_control(false, "achiv1", 100);
    // A different price makes no difference: the identifier alone decides whether the award has
    // been paid.
    global.achiv_control(false, "achiv1", 5000);
    EXPECT_THAT(profile().rec_data, ElementsAre("achiv1"));
    EXPECT_EQ(profile().all_score, 100);
    EXPECT_EQ(profile().weekly_score, 100);
}

// The direct award takes "achiv39" for 1 point. A counter of 25 then reaches the first two meat
// tiers, but the second is already held, so only "achiv38" pays its 300, making 301. The list
// keeps the order of award, not the order of the tiers.
TEST_F(ProgressionTest, DirectAwardOfALadderTierBlocksThatTier) {
    global.achiv_control(false, "achiv39", 1);
    profile().rec_use_meat = 25;
    global.achiv_control(true, "meat", 0);
    EXPECT_THAT(profile().rec_data, ElementsAre("achiv39", "achiv38"));
    EXPECT_EQ(profile().weekly_score, 301);
}

// The counter jumps from 9 to 60 between checks, past 10, 25 and 50 at once. The three tiers pay
// 300 each, so a check need not run after each single step of a counter.
TEST_F(ProgressionTest, CounterPassingSeveralThresholdsEarnsThemAllInOrder) {
    profile().rec_use_meat = 9;
    global.achiv_control(true, "meat", 0);
    EXPECT_THAT(profile().rec_data, IsEmpty());
    profile().rec_use_meat = 60;
    global.achiv_control(true, "meat", 0);
    EXPECT_THAT(profile().rec_data, ElementsAre("achiv38", "achiv39", "achiv40"));
    EXPECT_EQ(profile().all_score, 900);
    EXPECT_EQ(profile().weekly_score, 900);
}

// In a ladder check the points come from the tier, here 300, and the caller's 12345 is dropped.
TEST_F(ProgressionTest, LadderCheckIgnoresScoreArgument) {
    profile().rec_use_meat = 10;
    global.achiv_control(true, "meat", 12345);
    EXPECT_EQ(profile().all_score, 300);
}

// "achiv32" is the third tier of both the coins-spent and the bandage ladder. The counters of 1000
// and 50 sit exactly on those third tiers, so whichever category is checked second finds the
// identifier already held.
TEST_F(ProgressionTest, SharedIdentifierPaysOnlyToTheFirstLadder) {
    struct Order {
        const char* first;
        const char* second;
        std::vector<std::string> want;
    };
    const Order orders[] = {
        {"dive", "bandage", {"achiv4", "achiv17", "achiv32", "achiv9", "achiv25"}},
        {"bandage", "dive", {"achiv9", "achiv25", "achiv32", "achiv4", "achiv17"}},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(std::string(o.first) + " first");
        profile() = Profile{};
        profile().rec_spend_dive = 1000;
        profile().rec_use_bandage = 50;
        global.achiv_control(true, o.first, 0);
        global.achiv_control(true, o.second, 0);
        EXPECT_THAT(profile().rec_data, ElementsAreArray(o.want));
        // 100 + 200 + 300 on one ladder, 100 + 200 on the other: "achiv32" once.
        EXPECT_EQ(profile().all_score, 900);
    }
}

// Each counter reaches just its first tier, so the list shows the ladder order: spent, won,
// endless. The points are 100 + 100 + 500 = 700.
TEST_F(ProgressionTest, DiveChecksItsThreeLaddersInOrder) {
    profile().rec_spend_dive = 100;
    profile().rec_win_dive = 100;
    profile().rec_day9_dive = 100;
    global.achiv_control(true, "dive", 0);
    EXPECT_THAT(profile().rec_data, ElementsAre("achiv4", "achiv2", "achiv108"));
    EXPECT_EQ(profile().all_score, 700);
}

// The kills reach two tiers and `rec_dead` one. "achiv26" coming before "achiv11" shows that one
// ladder is finished before the next begins.
TEST_F(ProgressionTest, SharkKillChecksBothLadders) {
    profile().rec_shark_kill = 25;
    profile().rec_dead = 10;
    global.achiv_control(true, "shark_kill", 0);
    EXPECT_THAT(profile().rec_data, ElementsAre("achiv10", "achiv26", "achiv11"));
}

TEST_F(ProgressionTest, ScoreLadderReadsScoreBeforeItsOwnAwards) {
    // 900 + 100 for the first tier would reach 1000, but the counter is read once, before paying.
    profile().all_score = 900;
    global.achiv_control(true, "score", 0);
    EXPECT_THAT(profile().rec_data, ElementsAre("achiv3"));
    EXPECT_EQ(profile().all_score, 1000);
}

struct DayCase {
    double day;
    std::vector<std::string> want;
};

// Unlike the counter ladders, a day earns a fixed list for that exact day. The lists grow up to
// day 8, but day 9 and later get nothing instead of keeping day 8's awards.
TEST_F(ProgressionTest, DayLadderMatchesTheDayExactly) {
    const DayCase cases[] = {
        {0, {}},
        {1, {"achiv5"}},
        {2, {"achiv5", "achiv6"}},
        {5, {"achiv5", "achiv6", "achiv19", "achiv20", "achiv33"}},
        {8, {"achiv5", "achiv6", "achiv19", "achiv20", "achiv33", "achiv35", "achiv56", "achiv58"}},
        {9, {}},
        {10, {}},
        {-1, {}},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        profile() = Profile{};
        profile().day = c.day;
        global.achiv_control(true, "day", 0);
        EXPECT_THAT(profile().rec_data, ElementsAreArray(c.want));
    }
    // Day 8 carries the longest list, so its total of 2000 covers the price of each day award in
    // one sum.
    profile() = Profile{};
    profile().day = 8;
    global.achiv_control(true, "day", 0);
    EXPECT_EQ(profile().all_score, 100 + 100 + 200 + 200 + 300 + 300 + 400 + 400);
}

// `want` lists the fastest band's identifier first, and `points` is the sum expected in
// `weekly_score`.
struct TimeCase {
    const char* name;
    double Profile::*time;
    double value;
    std::vector<std::string> want;
    double points;
};

void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeLadder : public ProgressionTest, public ::testing::WithParamInterface<TimeCase> {};

// A lower time is better, and a fast band also awards the identifiers of the slower ones. A band's
// upper limit is exclusive: on day 0, 59.99 earns 500 + 400 + 300 = 1200, but 60 falls into the
// middle band for 700. Zero means no record, not a perfect time.
TEST_P(TimeLadder, BandOfTheBestTime) {
    const TimeCase& c = GetParam();
    profile().*c.time = c.value;
    global.achiv_control(true, "time", 0);
    EXPECT_THAT(profile().rec_data, ElementsAreArray(c.want));
    EXPECT_EQ(profile().weekly_score, c.points);
}

// Day 6 adds up differently: "achiv72" is worth 400 in the fastest band (500 + 400 + 400 = 1300)
// but 300 in the two slower ones (400 + 300 = 700, or 300 alone).
const TimeCase kTimeCases[] = {
    {"Day0Fastest", &Profile::rec_day0_time, 59.99, {"achiv88", "achiv66", "achiv46"}, 1200},
    {"Day0MiddleStartsAtA", &Profile::rec_day0_time, 60, {"achiv66", "achiv46"}, 700},
    {"Day0MiddleEnd", &Profile::rec_day0_time, 119.99, {"achiv66", "achiv46"}, 700},
    {"Day0Slowest", &Profile::rec_day0_time, 120, {"achiv46"}, 300},
    {"Day0TooSlow", &Profile::rec_day0_time, 180, {}, 0},
    {"Day0NoRecord", &Profile::rec_day0_time, 0, {}, 0},
    {"Day1Fastest", &Profile::rec_day1_time, 10, {"achiv89", "achiv67", "achiv47"}, 1200},
    {"Day2Middle", &Profile::rec_day2_time, 420, {"achiv68", "achiv48"}, 700},
    {"Day3Slowest", &Profile::rec_day3_time, 419.9, {"achiv49"}, 300},
    {"Day4Fastest", &Profile::rec_day4_time, 299.5, {"achiv92", "achiv70", "achiv50"}, 1200},
    {"Day5Middle", &Profile::rec_day5_time, 599, {"achiv71", "achiv51"}, 700},
    {"Day6Fastest", &Profile::rec_day6_time, 600, {"achiv94", "achiv73", "achiv72"}, 1300},
    {"Day6Middle", &Profile::rec_day6_time, 700, {"achiv73", "achiv72"}, 700},
    {"Day6Slowest", &Profile::rec_day6_time, 779, {"achiv72"}, 300},
    {"Day7Fastest", &Profile::rec_day7_time, 779.9, {"achiv95", "achiv75", "achiv74"}, 1300},
    {"Day7Middle", &Profile::rec_day7_time, 800, {"achiv75", "achiv74"}, 800},
    {"Day7Slowest", &Profile::rec_day7_time, 899, {"achiv74"}, 400},
    {"Day7TooSlow", &Profile::rec_day7_time, 900, {}, 0},
    {"Day8HasNoLadder", &Profile::rec_day8_time, 1, {}, 0},
    {"Day9HasNoLadder", &Profile::rec_day9_time, 1, {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Days, TimeLadder, ::testing::ValuesIn(kTimeCases), case_names::CaseName{});

// Day 1's 200 lands in the middle band and day 3's 400 in the slowest. Day 0 and the untouched day
// 2 have no time, and they must not stop the check from going on to later days.
TEST_F(ProgressionTest, TimeLadderChecksDaysInOrderAndSkipsEmptyOnes) {
    profile().rec_day0_time = 0;
    profile().rec_day1_time = 200;
    profile().rec_day3_time = 400;
    global.achiv_control(true, "time", 0);
    EXPECT_THAT(profile().rec_data, ElementsAre("achiv67", "achiv47", "achiv49"));
}

// 750 first pays "achiv72" at the slow price of 300. The better 650 then adds 500 and 400 but does
// not top up the shared identifier, so the total is 1200, where a first time of 650 would have
// paid 1300.
TEST_F(ProgressionTest, SlowBandPriceOfASharedTimeIdentifierStands) {
    profile().rec_day6_time = 750;
    global.achiv_control(true, "time", 0);
    profile().rec_day6_time = 650;
    global.achiv_control(true, "time", 0);
    EXPECT_THAT(profile().rec_data, ElementsAre("achiv72", "achiv94", "achiv73"));
    EXPECT_EQ(profile().weekly_score, 300 + 500 + 400);
}

// Only looks 1 to 8 count, and only the exact text "yes" marks one as owned; look 0 changes
// nothing either way.
TEST_F(ProgressionTest, AllSkinsNeedsLooksOneToEight) {
    struct SkinCase {
        const char* name;
        std::string Profile::*changed;
        const char* value;
        bool earns;
    };
    const SkinCase cases[] = {
        {"AllOwned", &Profile::skin0, "buy", true},
        {"OneStillForSale", &Profile::skin5, "buy", false},
        {"LastStillForSale", &Profile::skin8, "buy", false},
        {"OtherLetterCase", &Profile::skin3, "Yes", false},
        {"LookZeroOwnedToo", &Profile::skin0, "yes", true},
    };
    for (const SkinCase& c : cases) {
        SCOPED_TRACE(c.name);
        profile() = Profile{};
        for (std::string Profile::*s : {&Profile::skin1, &Profile::skin2, &Profile::skin3, &Profile::skin4,
                                        &Profile::skin5, &Profile::skin6, &Profile::skin7, &Profile::skin8}) {
            profile().*s = "yes";
        }
        // This must follow the loop, which would otherwise overwrite the one field that sets the
        // case apart.
        profile().*c.changed = c.value;
        global.achiv_control(true, "buy_all_skins", 0);
        if (c.earns) {
            EXPECT_THAT(profile().rec_data, ElementsAre("achiv128"));
            EXPECT_EQ(profile().all_score, 500);
        } else {
            EXPECT_THAT(profile().rec_data, IsEmpty());
        }
    }
}

// The three counters are high enough to earn awards, so a match that ignored case or spaces would
// show at once. "achiv38" is a real identifier: it checks that a ladder call with an unknown
// category does not turn into a direct award of the 100 points.
TEST_F(ProgressionTest, CategoryNamesMatchExactly) {
    profile().rec_use_meat = 500;
    profile().day = 3;
    profile().rec_day0_time = 10;
    for (const char* name : {"Meat", "MEAT", " meat", "meat ", "Day", "TIME", "achiv38", "", "meats"}) {
        SCOPED_TRACE(name);
        global.achiv_control(true, name, 100);
        EXPECT_THAT(profile().rec_data, IsEmpty());
        EXPECT_EQ(profile().all_score, 0);
    }
}

// Both forms of the call must return quietly when there is no profile, and must not create one:
// `players` stays empty.
TEST_F(ProgressionTest, AchievementsWithoutProfileDoNothing) {
    global.players.clear();
    global.self_data.reset();
    global.achiv_control(false, "achiv1", 100);
    global.achiv_control(true, "meat", 0);
    EXPECT_TRUE(global.players.empty());
}

// The ladders between them award every identifier from 2 to 154 but a few unused numbers, and a
// shared identifier pays the same wherever it is reached first (the one day-6 time identifier aside).
TEST(AchievementTables, IdentifiersCoverTheNumberedRange) {
    // The range starts at 2, so "achiv1", which other tests award directly, is left out. Of the
    // 153 numbers from 2 to 154, these 22 are skipped, which leaves 131 identifiers to find.
    const std::set<int> unused = {7,  14, 18,  21,  34,  36,  42,  57,  80,  96,  97,
                                  98, 99, 100, 101, 102, 103, 104, 105, 106, 127, 129};
    std::set<std::string> want;
    for (int n = 2; n <= 154; ++n) {
        if (!unused.contains(n)) want.insert("achiv" + std::to_string(n));
    }
    // A set of prices for each identifier: the same price met twice collapses into one entry, so
    // more than one entry means that two ladders disagree.
    std::map<std::string, std::set<double>> prices;
    for (const achievements::Category& category : achievements::categories()) {
        for (const achievements::Ladder& ladder : category.ladders) {
            if (const auto* tiers = std::get_if<achievements::TierLadder>(&ladder)) {
                for (const achievements::Tier& t : tiers->tiers) prices[t.award.id].insert(t.award.points);
            } else {
                // `std::get` throws if the ladder is neither kind, so a new kind of ladder added
                // to the variant fails here instead of being passed over.
                for (const achievements::Band& b : std::get<achievements::BandLadder>(ladder).bands) {
                    for (const achievements::Award& a : b.awards) prices[a.id].insert(a.points);
                }
            }
        }
    }
    std::set<std::string> got;
    for (const auto& [id, points] : prices) {
        got.insert(id);
        if (id != "achiv72") {
            EXPECT_EQ(points.size(), 1u) << id;
        }
    }
    EXPECT_EQ(got, want);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(prices["achiv72"], (std::set<double>{300, 400}));
}

}  // namespace
