// Day records: the best dive and the best time of each day, with their points and the best-time bonus.
#include <array>
#include <cmath>

#include "global/global.h"

namespace {

struct DayRecord {
    double Profile::*dive;
    double Profile::*time;
};

constexpr std::array<DayRecord, 10> kDayRecords{{
    {&Profile::rec_day0_dive, &Profile::rec_day0_time},
    {&Profile::rec_day1_dive, &Profile::rec_day1_time},
    {&Profile::rec_day2_dive, &Profile::rec_day2_time},
    {&Profile::rec_day3_dive, &Profile::rec_day3_time},
    {&Profile::rec_day4_dive, &Profile::rec_day4_time},
    {&Profile::rec_day5_dive, &Profile::rec_day5_time},
    {&Profile::rec_day6_dive, &Profile::rec_day6_time},
    {&Profile::rec_day7_dive, &Profile::rec_day7_time},
    {&Profile::rec_day8_dive, &Profile::rec_day8_time},
    {&Profile::rec_day9_dive, &Profile::rec_day9_time},
}};

constexpr int kEndlessDay = 9;
constexpr double kEndlessPoints = 500;

void add_points(Profile& p, double points) {
    p.all_score += points;
    p.weekly_score += points;
}

}  // namespace

void Global::save_record_data(int day, double max_dive, double max_time) {
    if (day < 0 || day > kEndlessDay) return;
    auto found = players.find(player_name);
    if (found == players.end() || !found->second) return;
    Profile& p = *found->second;
    double& best_dive = p.*kDayRecords[day].dive;
    double& best_time = p.*kDayRecords[day].time;

    if (day == kEndlessDay) {
        // The endless day rewards lasting longer and hauling more; the booking itself pays nothing.
        if (max_dive > best_dive) {
            best_dive = max_dive;
            add_points(p, kEndlessPoints);
        }
        if (best_time == 0) {
            best_time = max_time;
        } else if (max_time > best_time) {
            best_time = max_time;
            add_points(p, kEndlessPoints);
        }
        return;
    }

    const double points = 100.0 * (day + 1);
    if (max_dive > best_dive) best_dive = max_dive;
    // A first booking only fills the empty record: beating nothing earns no bonus.
    if (best_time == 0) {
        best_time = max_time;
    } else if (max_time < best_time) {
        best_time = max_time;
        sp_add_coin = static_cast<int>(std::floor(sp_coin_target / 2.0));
        add_points(p, points);
    }
    add_points(p, points);
}
