// The day table and day_change, which writes one day's column into the store.
#include "global/day_table.h"

#include <string>

#include "global/global.h"

namespace {

using std::nullopt;

// clang-format off
// Columns are days 0 to 9; nullopt is a day that leaves the value as it was.
const std::array<DayWorld, kDayCount> kWorld = {{
    // coin, storm, wave_i, wave_speed, cloud_max, cloud_speed, stone, grass, sunken, attack, move_pause,
    // ship_speed, ship_angle, rand1, rand2, coin_gen, coin_max, chest_max, chest_radius, shark_max,
    // shark_radius, srand1, srand2, srand3, speed_static, speed_dunamic, shark_angle
    {50,     false, 0,   nullopt, 0,  nullopt, 50,  100, 0, false, 999999999, nullopt, nullopt, nullopt, nullopt,
     false, 450, 0, nullopt, 10, 300, 1, 5, 20, 1.5, 2.6, 0.05},
    {100,    false, 0,   nullopt, 2,  1.5,     60,  120, 0, true,  90, 3.0, 0.005, 35, 40,
     false, 400, 0, nullopt, 12, 350, 1, 5, 20, 1.5, 2.7, 0.05},
    {150,    false, 0,   nullopt, 5,  1.5,     75,  150, 0, true,  60, 3.0, 0.005, 35, 40,
     false, 350, 0, nullopt, 15, 400, 1, 5, 20, 1.5, 2.8, 0.05},
    {200,    false, 0,   nullopt, 10, 1.5,     75,  150, 0, true,  30, 3.0, 0.005, 35, 40,
     false, 300, 2, 250,     16, 400, 1, 5, 20, 1.5, 2.9, 0.05},
    {150,    false, 0,   nullopt, 20, 1.5,     75,  150, 0, true,  30, 3.0, 0.005, 10, 20,
     false, 250, 3, 200,     20, 500, 1, 5, 20, 1.5, 3.0, 0.05},
    {250,    false, 0,   nullopt, 20, 1.5,     75,  150, 1, true,  15, 3.0, 0.005, 5, 10,
     false, 300, 3, 150,     22, 500, 1, 5, 20, 1.5, 3.1, 0.05},
    {300,    false, 0,   nullopt, 20, 1.5,     150, 300, 1, true,  15, 3.5, 0.005, 5, 10,
     false, 400, 3, 100,     25, 500, 1, 5, 20, 1.5, 3.2, 0.05},
    {350,    false, 0,   nullopt, 50, 1.5,     75,  150, 1, true,  15, 3.5, 0.005, 5, 10,
     false, 400, 3, 100,     28, 400, 1, 5, 20, 1.5, 3.3, 0.05},
    {400,    true,  120, nullopt, 25, 1.5,     75,  150, 2, true,  15, 3.5, 0.005, 5, 10,
     false, 400, 3, 100,     30, 500, 1, 5, 20, 1.5, 3.4, 0.05},
    {999999, false, 120, 1.0,     25, 1.5,     100, 200, 2, true,  15, 3.5, 0.005, 5, 10,
     true,  500, 3, 150,     30, 500, 1, 5, 20, 1.5, 3.5, 0.05},
}};

// Shorthands for the dialog table; resolve turns them into text. K(n) is the catalogue text
// numbered n, used for speakers and lines alike.
constexpr DialogText K(int n) { return {DialogText::Kind::key, n}; }
// The player as speaker: the name followed by a colon.
constexpr DialogText P{DialogText::Kind::player};
// A line that opens with the player's name and goes on with catalogue text n.
constexpr DialogText A(int n) { return {DialogText::Kind::player_key, n}; }
// A line taken as it stands, a dash and an ellipsis, with no catalogue lookup.
constexpr DialogText C{DialogText::Kind::fixed, 0, "- \u2026"};

// Speaker / line of intro 1 to 9 and outro 1 and 2, per story day.
const std::array<DayDialog, kStoryDays> kDialog = {{
    {{{K(1), K(2)}, {K(1), K(3)}, {K(1), K(4)}, {K(1), K(5)}, {K(1), K(6)}, {K(1), K(7)}, {K(1), K(8)},
      {K(1), K(9)}, {K(1), K(10)}, {K(1), A(11)}, {K(1), K(12)}}},
    {{{K(1), K(13)}, {K(1), K(14)}, {K(1), K(15)}, {K(1), K(16)}, {K(1), K(17)}, {K(1), K(18)}, {K(1), K(19)},
      {K(1), K(20)}, {K(21), K(22)}, {K(21), A(23)}, {P, K(24)}}},
    {{{K(21), K(25)}, {P, K(26)}, {K(21), K(27)}, {K(21), K(28)}, {K(21), K(29)}, {K(21), K(30)}, {P, K(31)},
      {K(21), K(32)}, {K(21), K(33)}, {K(21), K(34)}, {K(21), K(35)}}},
    {{{K(21), K(36)}, {K(21), K(37)}, {K(21), K(38)}, {K(21), K(39)}, {P, K(40)}, {K(21), K(41)}, {K(21), K(42)},
      {P, K(43)}, {K(21), K(44)}, {K(21), K(45)}, {P, K(46)}}},
    {{{K(21), K(47)}, {P, K(48)}, {K(21), K(49)}, {P, K(50)}, {K(21), K(51)}, {K(21), K(52)}, {K(21), K(53)},
      {K(21), K(54)}, {K(21), K(55)}, {K(21), K(56)}, {P, K(57)}}},
    {{{K(58), K(59)}, {P, K(60)}, {K(58), K(61)}, {P, K(62)}, {K(58), K(63)}, {P, K(64)}, {K(65), K(66)},
      {K(65), K(67)}, {K(65), K(68)}, {K(65), K(69)}, {P, K(70)}}},
    {{{P, K(71)}, {K(65), K(72)}, {K(65), K(73)}, {K(65), K(74)}, {P, K(75)}, {K(65), K(76)}, {K(65), K(77)},
      {P, K(78)}, {K(65), K(79)}, {K(65), K(80)}, {P, K(81)}}},
    {{{P, K(82)}, {K(65), K(83)}, {P, K(84)}, {K(65), K(85)}, {P, K(86)}, {K(65), K(87)}, {P, K(88)},
      {K(65), K(89)}, {P, C}, {P, K(90)}, {K(65), K(91)}}},
    {{{P, K(92)}, {K(65), K(93)}, {P, K(94)}, {K(65), K(95)}, {P, K(96)}, {K(65), K(97)}, {K(65), K(98)},
      {K(65), K(99)}, {K(65), K(100)}, {P, K(101)}, {P, K(102)}}},
}};
// clang-format on

struct SlotMembers {
    // Pointers to members, not to strings: they name a field of the store and need a Global to be
    // read or written through.
    std::string Global::*speaker;
    std::string Global::*line;
};

// The order must match the columns of kDialog, since day_change pairs them by index: slots 0 to 8
// are the intro lines and 9 and 10 the outro. Swapping two rows here would put lines in the wrong
// fields without any error.
const std::array<SlotMembers, 11> kSlots = {{
    {&Global::sp0d1_n, &Global::sp0d1_i},
    {&Global::sp0d2_n, &Global::sp0d2_i},
    {&Global::sp0d3_n, &Global::sp0d3_i},
    {&Global::sp0d4_n, &Global::sp0d4_i},
    {&Global::sp0d5_n, &Global::sp0d5_i},
    {&Global::sp0d6_n, &Global::sp0d6_i},
    {&Global::sp0d7_n, &Global::sp0d7_i},
    {&Global::sp0d8_n, &Global::sp0d8_i},
    {&Global::sp0d9_n, &Global::sp0d9_i},
    {&Global::sp2d1_n, &Global::sp2d1_i},
    {&Global::sp2d2_n, &Global::sp2d2_i},
}};

// Builds the catalogue key from the number, so 24 looks up "LC_SP_DIALOG24" in the current
// language.
std::string dialog_key_text(int n) {
    return tr("LC_SP_DIALOG" + std::to_string(n));
}

// For a player called Sam, P gives "Sam:" and A(11) gives "- Sam" followed directly by text 11. No
// space is put between the two, so the catalogue text has to begin with whatever should separate
// them.
std::string resolve(const DialogText& t, const std::string& player) {
    switch (t.kind) {
        case DialogText::Kind::key:
            return dialog_key_text(t.key);
        case DialogText::Kind::player:
            return player + ":";
        case DialogText::Kind::player_key:
            return "- " + player + dialog_key_text(t.key);
        case DialogText::Kind::fixed:
            return std::string(t.text);
    }
    return {};
}

// An empty cell leaves the value untouched, so what remains depends on the days applied before.
// Day 3 sets chest_find_radius to 250, and a change to day 2 afterwards keeps 250.
template <class T>
void set_if(const std::optional<T>& cell, T& value) {
    if (cell) value = *cell;
}

}  // namespace

const std::array<DayWorld, kDayCount>& day_world_table() {
    return kWorld;
}
const std::array<DayDialog, kStoryDays>& day_dialog_table() {
    return kDialog;
}

// Copies one day's column into the store and, for story days, fills in the dialog texts. The texts
// are resolved here and stored as finished strings, so a later change of player name or language
// shows only after another call.
void Global::day_change(int day) {
    // A debag_day of 0 or more replaces the requested day on every call; a negative one leaves the
    // request in force.
    const int d = debag_day >= 0 ? debag_day : day;
    // A day outside the table changes nothing at all, and that covers a debag_day that is too
    // large. The test has to come before the casts to size_t below, where a negative day would
    // become a huge index.
    if (d < 0 || d >= kDayCount) return;

    const DayWorld& w = kWorld[static_cast<size_t>(d)];
    // A nonzero debag_min_coin_target replaces the target on story days only: set to 5, it turns
    // day 3's 200 into 5, while day 9 keeps 999999.
    sp_coin_target =
        (d < kStoryDays && debag_min_coin_target != 0) ? debag_min_coin_target : w.sp_coin_target;
    space_storm = w.space_storm;
    space_wave_i = w.space_wave_i;
    // Only day 9 has a value here, so once that day has been applied its 1.0 stays in force for
    // other days too.
    set_if(w.space_wave_speed, space_wave_speed);
    space_cloud_max = w.space_cloud_max;
    set_if(w.space_cloud_speed, space_cloud_speed);
    space_stone_max = w.space_stone_max;
    space_grass_max = w.space_grass_max;
    space_sunken_ship_max = w.space_sunken_ship_max;
    ship_attack_on = w.ship_attack_on;
    ship_move_pause = w.ship_move_pause;
    // Day 0 leaves these four ship values empty, so they keep what the store held before; days 1
    // to 9 set them all.
    set_if(w.ship_speed, ship_speed);
    set_if(w.ship_angle, ship_angle);
    set_if(w.ship_rand_time1, ship_rand_time1);
    set_if(w.ship_rand_time2, ship_rand_time2);
    ob_coin_gen = w.ob_coin_gen;
    ob_coin_max = w.ob_coin_max;
    chest_max = w.chest_max;
    set_if(w.chest_find_radius, chest_find_radius);
    shark_max = w.shark_max;
    shark_find_radius = w.shark_find_radius;
    shark_rand_time1 = w.shark_rand_time1;
    shark_rand_time2 = w.shark_rand_time2;
    shark_rand_time3 = w.shark_rand_time3;
    shark_speed_static = w.shark_speed_static;
    shark_speed_dunamic = w.shark_speed_dunamic;
    shark_angle = w.shark_angle;

    if (d >= kStoryDays) return;  // the endless day keeps the lines of the day before
    const DayDialog& dialog = kDialog[static_cast<size_t>(d)];
    // Every slot is rewritten on each story day, so no line of an earlier day is left among the
    // new ones.
    for (size_t slot = 0; slot < kSlots.size(); ++slot) {
        // The slot supplies the field, and this supplies the store it is written in.
        this->*kSlots[slot].speaker = resolve(dialog[slot].speaker, player_name);
        this->*kSlots[slot].line = resolve(dialog[slot].line, player_name);
    }
}
