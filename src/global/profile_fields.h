#pragma once
// The one list of the profile record's fields, from which the record itself (profile.h), the player
// file's keys and their order (player_file.cpp) and the state dump's field table (store_fields.cpp)
// are made: a field is added here, in one line, and everything that lists the fields has it.
//
// X(type, name, first-game value...): the type is one of double (numbers and 0/1 flags: a load
// from the player file gives reals), bool, std::string, std::vector<std::string> and engine::Vec2;
// the value is left out where the type's own empty value is the first-game value.

// clang-format off
// The saved fields, in the order the player file holds them; the key of each is its name.
#define DH_PROFILE_SAVED_FIELDS(X) \
    X(double, save_version, 1.05) \
    X(double, ad_limit, 0) \
    X(double, noad_day, -1) \
    X(double, last_day, -1) \
    X(double, review, 0) \
    X(double, auto_auth, -1) \
    X(std::string, nickname) \
    X(std::string, password) \
    X(std::string, mail) \
    X(double, weekly_score, 0) \
    X(double, weekly_code, 0) \
    X(double, all_score, 0) \
    X(double, rules, 0) \
    X(double, referal_yes, 0) \
    X(std::string, promocode) \
    X(double, love, 1000) \
    X(double, skin, 1) \
    X(std::string, skin0, "buy") \
    X(std::string, skin1, "yes") \
    X(std::string, skin2, "buy") \
    X(std::string, skin3, "buy") \
    X(std::string, skin4, "buy") \
    X(std::string, skin5, "buy") \
    X(std::string, skin6, "buy") \
    X(std::string, skin7, "buy") \
    X(std::string, skin8, "buy") \
    X(double, zoom, 1) \
    X(double, speed_under_water, 2) \
    X(double, speed_above_water, 3) \
    X(double, speed_diving, 3) \
    X(double, angle_water, 0.05) \
    X(double, heath_take, 1) \
    X(double, oxy_add, 0.1) \
    X(double, oxy_take, 0.1) \
    X(double, bankscore, 0) \
    X(double, day, 0) \
    X(double, coin_find_radius, 250) \
    X(double, ship_attack_pause, 3) \
    X(double, ship_attack_radius, 400) \
    X(double, item1, 0) \
    X(double, item2, 0) \
    X(double, item3, 0) \
    X(double, item4, 0) \
    X(double, item5, 0) \
    X(double, item6, 0) \
    X(double, bandage, 15) \
    X(double, heath_box, 15) \
    X(double, meat, 15) \
    X(double, bullet, 50) \
    X(double, network, 0) \
    X(double, anchor, 0) \
    X(double, star_fish, 0) \
    X(double, shell, 0) \
    X(double, pearl, 0) \
    X(std::vector<std::string>, rec_data) \
    X(double, rec_shest, 0) \
    X(double, rec_leave_zone, 0) \
    X(double, rec_win_dive, 0) \
    X(double, rec_spend_dive, 0) \
    X(double, rec_shark_kill, 0) \
    X(double, rec_use_health_box, 0) \
    X(double, rec_use_bandage, 0) \
    X(double, rec_use_meat, 0) \
    X(double, rec_use_anchor, 0) \
    X(double, rec_use_network, 0) \
    X(double, rec_dead, 0) \
    X(double, rec_dead_face, 0) \
    X(double, rec_day0_time, 0) \
    X(double, rec_day0_dive, 0) \
    X(double, rec_day1_time, 0) \
    X(double, rec_day1_dive, 0) \
    X(double, rec_day2_time, 0) \
    X(double, rec_day2_dive, 0) \
    X(double, rec_day3_time, 0) \
    X(double, rec_day3_dive, 0) \
    X(double, rec_day4_time, 0) \
    X(double, rec_day4_dive, 0) \
    X(double, rec_day5_time, 0) \
    X(double, rec_day5_dive, 0) \
    X(double, rec_day6_time, 0) \
    X(double, rec_day6_dive, 0) \
    X(double, rec_day7_time, 0) \
    X(double, rec_day7_dive, 0) \
    X(double, rec_day8_time, 0) \
    X(double, rec_day8_dive, 0) \
    X(double, rec_day9_time, 0) \
    X(double, rec_day9_dive, 0) \
    X(double, last_place, 0) \
    X(double, last_all_achiv, 0) \
    X(bool, warning1, true) \
    X(bool, warning2, true) \
    X(bool, warning3, true) \
    X(bool, warning4, true) \
    X(bool, warning5, true) \
    X(bool, warning6, true)

// The fields of the dive in progress: never saved, reset at every load.
#define DH_PROFILE_DIVE_FIELDS(X) \
    X(engine::Vec2, position, 0, -100) \
    X(bool, under_water, false) \
    X(bool, lock_diving, false) \
    X(std::string, anim_stat) \
    X(std::string, anim_stat2) \
    X(double, heath, 100) \
    X(double, bleeding, 0) \
    X(double, oxy, 100) \
    X(double, shipscore, 0) \
    X(double, selfscore, 0) \
    X(double, self_star_fish, 0) \
    X(double, self_shell, 0) \
    X(double, self_pearl, 0) \
    X(double, ship_star_fish, 0) \
    X(double, ship_shell, 0) \
    X(double, ship_pearl, 0) \
    X(double, progress_upgrade, 0)
// clang-format on
