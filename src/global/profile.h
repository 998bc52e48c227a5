#pragma once
// The signed-in player's profile record: saved bank, stocks, records and looks, plus the state of the
// dive in progress. Numbers and 0/1 flags are doubles because a load from the player file gives reals.
#include <string>
#include <vector>

#include "engine/vec2.h"

// One player's record, reached as *global.players[global.player_name] or *global.self_data.
// Default member initializers are the first-game values; nickname, password and mail are filled by
// load_first_game from the sign-in values.
struct Profile {
    // Account and score fields.
    double save_version = 1.05;
    double ad_limit = 0;
    double noad_day = -1;
    double last_day = -1;
    double review = 0;
    double auto_auth = -1;
    std::string nickname;
    std::string password;
    std::string mail;
    double weekly_score = 0;
    double weekly_code = 0;
    double all_score = 0;
    double rules = 0;
    double referal_yes = 0;
    std::string promocode;
    double love = 1000;
    double bankscore = 0;
    double day = 0;

    // Diver look and tuning fields.
    double skin = 1;
    std::string skin0 = "buy";
    std::string skin1 = "yes";
    std::string skin2 = "buy";
    std::string skin3 = "buy";
    std::string skin4 = "buy";
    std::string skin5 = "buy";
    std::string skin6 = "buy";
    std::string skin7 = "buy";
    std::string skin8 = "buy";
    double zoom = 1;
    double speed_under_water = 2;
    double speed_above_water = 3;
    double speed_diving = 3;
    double angle_water = 0.05;
    double heath_take = 1;
    double oxy_add = 0.1;
    double oxy_take = 0.1;
    double coin_find_radius = 250;
    double ship_attack_pause = 3;
    double ship_attack_radius = 400;

    // Stocks and finds.
    double item1 = 0;
    double item2 = 0;
    double item3 = 0;
    double item4 = 0;
    double item5 = 0;
    double item6 = 0;
    double bandage = 15;
    double heath_box = 15;
    double meat = 15;
    double bullet = 50;
    double network = 0;
    double anchor = 0;
    double star_fish = 0;
    double shell = 0;
    double pearl = 0;

    // Records and counters.
    std::vector<std::string> rec_data;
    double rec_shest = 0;
    double rec_leave_zone = 0;
    double rec_win_dive = 0;
    double rec_spend_dive = 0;
    double rec_shark_kill = 0;
    double rec_dead = 0;
    double rec_use_health_box = 0;
    double rec_use_bandage = 0;
    double rec_use_meat = 0;
    double rec_use_anchor = 0;
    double rec_use_network = 0;
    double rec_dead_face = 0;
    double rec_day0_time = 0;
    double rec_day1_time = 0;
    double rec_day2_time = 0;
    double rec_day3_time = 0;
    double rec_day4_time = 0;
    double rec_day5_time = 0;
    double rec_day6_time = 0;
    double rec_day7_time = 0;
    double rec_day8_time = 0;
    double rec_day9_time = 0;
    double rec_day0_dive = 0;
    double rec_day1_dive = 0;
    double rec_day2_dive = 0;
    double rec_day3_dive = 0;
    double rec_day4_dive = 0;
    double rec_day5_dive = 0;
    double rec_day6_dive = 0;
    double rec_day7_dive = 0;
    double rec_day8_dive = 0;
    double rec_day9_dive = 0;
    double last_place = 0;
    double last_all_achiv = 0;
    bool warning1 = true;
    bool warning2 = true;
    bool warning3 = true;
    bool warning4 = true;
    bool warning5 = true;
    bool warning6 = true;

    // Unsaved fields: the dive in progress, reset at every load.
    engine::Vec2 position{0, -100};
    bool under_water = false;
    bool lock_diving = false;
    std::string anim_stat;
    std::string anim_stat2;
    double heath = 100;
    double bleeding = 0;
    double oxy = 100;
    double shipscore = 0;
    double selfscore = 0;
    double self_star_fish = 0;
    double self_shell = 0;
    double self_pearl = 0;
    double ship_star_fish = 0;
    double ship_shell = 0;
    double ship_pearl = 0;
    double progress_upgrade = 0;

    // Kept by the player file beside the record's own fields (under "remember"), never dumped or
    // recorded: the hash of the "remember me" token this device holds, "" when none is valid.
    std::string remember_hash;

    friend bool operator==(const Profile&, const Profile&) = default;
};
