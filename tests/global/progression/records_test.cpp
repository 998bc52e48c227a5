// Booking a dive into a day's records: best dive, best time, points and the best-time bonus.
#include <array>

#include "case_names.h"
#include "progression_fixture.h"

namespace {

constexpr std::array<double Profile::*, 10> kDive{
    &Profile::rec_day0_dive, &Profile::rec_day1_dive, &Profile::rec_day2_dive, &Profile::rec_day3_dive,
    &Profile::rec_day4_dive, &Profile::rec_day5_dive, &Profile::rec_day6_dive, &Profile::rec_day7_dive,
    &Profile::rec_day8_dive, &Profile::rec_day9_dive};
constexpr std::array<double Profile::*, 10> kTime{
    &Profile::rec_day0_time, &Profile::rec_day1_time, &Profile::rec_day2_time, &Profile::rec_day3_time,
    &Profile::rec_day4_time, &Profile::rec_day5_time, &Profile::rec_day6_time, &Profile::rec_day7_time,
    &Profile::rec_day8_time, &Profile::rec_day9_time};

// A bonus left over in the store before the booking: a booking sets it or leaves it, never adds.
constexpr int kStaleBonus = 7;

struct RecordCase {
    const char* name;
    int day;
    double stored_dive, stored_time;
    int target;
    double max_dive, max_time;
    double want_dive, want_time;
    double want_points;
    int want_bonus;
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveRecordData : public ProgressionTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(SaveRecordData, BooksOnlyThatDay) {
    const RecordCase& c = GetParam();
    // Every other day holds a record of its own that must survive untouched.
    for (size_t d = 0; d < 10; ++d) {
        profile().*kDive[d] = 1000 + d;
        profile().*kTime[d] = 2000 + d;
    }
    const bool booked_day = c.day >= 0 && c.day <= 9;
    if (booked_day) {
        profile().*kDive[c.day] = c.stored_dive;
        profile().*kTime[c.day] = c.stored_time;
    }
    profile().all_score = 40;
    profile().weekly_score = 10;
    global.sp_coin_target = c.target;
    global.sp_add_coin = kStaleBonus;
    Profile want = profile();
    if (booked_day) {
        want.*kDive[c.day] = c.want_dive;
        want.*kTime[c.day] = c.want_time;
    }
    want.all_score += c.want_points;
    want.weekly_score += c.want_points;

    global.save_record_data(c.day, c.max_dive, c.max_time);

    if (booked_day) {
        EXPECT_EQ(profile().*kDive[c.day], c.want_dive);
        EXPECT_EQ(profile().*kTime[c.day], c.want_time);
    }
    EXPECT_EQ(profile().all_score, 40 + c.want_points);
    EXPECT_EQ(profile().weekly_score, 10 + c.want_points);
    EXPECT_EQ(global.sp_add_coin, c.want_bonus);
    EXPECT_TRUE(profile() == want) << "a field outside the booked day changed";
}

const RecordCase kRecordCases[] = {
    // Story days: P = 100 x (day + 1) for every booking, P again plus half the target for a faster time.
    {"FirstBookingFillsTimeWithoutBonus", 0, 0, 0, 50, 50, 95.5, 50, 95.5, 100, kStaleBonus},
    {"EqualTimeIsNoNewBest", 3, 200, 120, 200, 200, 120, 200, 120, 400, kStaleBonus},
    {"SlowerTimeKeepsRecord", 2, 150, 300, 150, 150, 301.25, 150, 300, 300, kStaleBonus},
    {"BetterDiveAndTime", 3, 150, 120, 200, 210, 119.98, 210, 119.98, 800, 100},
    {"BetterDiveOnly", 5, 100, 200, 250, 260, 250, 260, 200, 600, kStaleBonus},
    {"EqualDiveIsNoNewBest", 6, 300, 500, 300, 300, 600, 300, 500, 700, kStaleBonus},
    {"BetterTimeOnlyOnLastStoryDay", 8, 400, 900, 400, 400, 700, 400, 700, 1800, 200},
    {"OddTargetBonusRoundsDown", 0, 50, 100, 51, 51, 90, 51, 90, 200, 25},
    {"TargetOfOneGivesNoBonusButPoints", 1, 1, 100, 1, 1, 50, 1, 50, 400, 0},
    {"DebugTargetSetsTheBonus", 4, 150, 400, 10, 150, 300, 150, 300, 1000, 5},
    {"BookedZeroTimeLeavesRecordEmpty", 7, 0, 0, 350, 0, 0, 0, 0, 800, kStaleBonus},
    // The endless day: longer is better, 500 for each improvement, nothing for the booking itself.
    {"EndlessBetterDiveAndTime", 9, 200, 300, 999999, 250, 400, 250, 400, 1000, kStaleBonus},
    {"EndlessShorterAndSmallerDive", 9, 200, 300, 999999, 150, 200, 200, 300, 0, kStaleBonus},
    {"EndlessEqualIsNoImprovement", 9, 200, 300, 999999, 200, 300, 200, 300, 0, kStaleBonus},
    {"EndlessFirstTimeEarnsNothingForTime", 9, 0, 0, 999999, 0, 42.5, 0, 42.5, 0, kStaleBonus},
    {"EndlessFirstDiveEarnsForDiveOnly", 9, 0, 0, 999999, 80, 42.5, 80, 42.5, 500, kStaleBonus},
    // Days outside 0 to 9 book nothing at all.
    {"DayTenBooksNothing", 10, 0, 0, 50, 500, 10, 0, 0, 0, kStaleBonus},
    {"NegativeDayBooksNothing", -1, 0, 0, 50, 500, 10, 0, 0, 0, kStaleBonus},
};

INSTANTIATE_TEST_SUITE_P(Days, SaveRecordData, ::testing::ValuesIn(kRecordCases), case_names::CaseName{});

TEST_F(ProgressionTest, RecordTimeOnlyImprovesAfterFirstBooking) {
    global.sp_coin_target = 100;
    global.save_record_data(1, 100, 200);
    global.save_record_data(1, 100, 150);
    global.save_record_data(1, 100, 180);
    EXPECT_EQ(profile().rec_day1_time, 150);
    // First booking 200, the faster one 400, the slower one 200.
    EXPECT_EQ(profile().all_score, 800);
    EXPECT_EQ(global.sp_add_coin, 50);
}

TEST_F(ProgressionTest, RecordsWithoutProfileDoNothing) {
    global.players.clear();
    global.self_data.reset();
    global.sp_add_coin = 3;
    global.save_record_data(0, 50, 10);
    EXPECT_TRUE(global.players.empty());
    EXPECT_EQ(global.sp_add_coin, 3);
}

// What a faster or better dive is worth on each day, with the coin target the day table itself sets.
struct DayWorth {
    int day;
    double every_booking;
    double new_best_time;
    int bonus;
    double new_best_dive;
};

class DayTableWorth : public ProgressionTest, public ::testing::WithParamInterface<DayWorth> {};

TEST_P(DayTableWorth, BookingsPayByDay) {
    const DayWorth& c = GetParam();
    const bool endless = c.day == 9;
    global.day_change(c.day);
    global.sp_add_coin = kStaleBonus;
    profile().*kDive[c.day] = 10;
    profile().*kTime[c.day] = 500;

    // Nothing improved: only the booking itself pays.
    global.save_record_data(c.day, 10, 500);
    EXPECT_EQ(profile().all_score, c.every_booking);
    EXPECT_EQ(global.sp_add_coin, kStaleBonus);

    // A better time (shorter on the story days, longer on the endless one) and a better dive.
    global.save_record_data(c.day, 20, endless ? 600 : 400);
    EXPECT_EQ(profile().all_score, 2 * c.every_booking + c.new_best_time + c.new_best_dive);
    EXPECT_EQ(profile().weekly_score, profile().all_score);
    EXPECT_EQ(global.sp_add_coin, endless ? kStaleBonus : c.bonus);
}

INSTANTIATE_TEST_SUITE_P(Days, DayTableWorth,
                         ::testing::Values(DayWorth{0, 100, 100, 25, 0}, DayWorth{1, 200, 200, 50, 0},
                                           DayWorth{2, 300, 300, 75, 0}, DayWorth{3, 400, 400, 100, 0},
                                           DayWorth{4, 500, 500, 75, 0}, DayWorth{5, 600, 600, 125, 0},
                                           DayWorth{6, 700, 700, 150, 0}, DayWorth{7, 800, 800, 175, 0},
                                           DayWorth{8, 900, 900, 200, 0}, DayWorth{9, 0, 500, 0, 500}),
                         [](const auto& c) { return "Day" + std::to_string(c.param.day); });

}  // namespace
