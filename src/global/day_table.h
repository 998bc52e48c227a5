#pragma once
// The ten days of the game as data: each day's world settings and, for the story days, its dialog.
#include <array>
#include <optional>
#include <string_view>

// One day's column of the world table; an empty value means the day leaves that value as it was.
struct DayWorld {
    int sp_coin_target;
    bool space_storm;
    int space_wave_i;
    std::optional<double> space_wave_speed;
    int space_cloud_max;
    std::optional<double> space_cloud_speed;
    int space_stone_max;
    int space_grass_max;
    int space_sunken_ship_max;
    bool ship_attack_on;
    int ship_move_pause;
    std::optional<double> ship_speed;
    std::optional<double> ship_angle;
    std::optional<int> ship_rand_time1;
    std::optional<int> ship_rand_time2;
    bool ob_coin_gen;
    int ob_coin_max;
    int chest_max;
    std::optional<int> chest_find_radius;
    int shark_max;
    int shark_find_radius;
    int shark_rand_time1;
    int shark_rand_time2;
    int shark_rand_time3;
    double shark_speed_static;
    double shark_speed_dunamic;
    double shark_angle;
};

// One piece of a dialog slot, resolved to text when the day is set up.
struct DialogText {
    enum class Kind {
        key,         // the catalogue text of "LC_SP_DIALOG<key>"
        player,      // the player's name and a colon
        player_key,  // "- ", the player's name, then the catalogue text of "LC_SP_DIALOG<key>"
        fixed,       // `text` as it is
    };
    Kind kind;
    int key = 0;
    std::string_view text{};
};

// Speaker and line of one dialog slot.
struct DialogLine {
    DialogText speaker;
    DialogText line;
};

// Intro lines 1 to 9, then outro lines 1 and 2.
using DayDialog = std::array<DialogLine, 11>;

inline constexpr int kDayCount = 10;
// The days that tell a story; the last day is endless and has none.
inline constexpr int kStoryDays = 9;

const std::array<DayWorld, kDayCount>& day_world_table();
const std::array<DayDialog, kStoryDays>& day_dialog_table();
