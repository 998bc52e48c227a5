#pragma once
// The one list of the store's values, from which the store itself (global.h) and the state dump's
// table of them (store_fields.cpp) are made: a value is added here, in one line.
//
// X(type, name, program-start value...): the value is left out where the type's own empty value is
// the start value. The profile map and record (players, self_data) are no values of this list.

// clang-format off
#define DH_STORE_VALUES(X) \
    /* Game values. */ \
    X(double, game_version, 1.05) \
    X(std::string, game_status, "RELISE") \
    X(Vec2, game_screen_size, 0, 0) \
    X(double, game_screen_view, 0) \
    X(int, game_screen_view_add, 500) \
    X(int, game_screen_view_add2, 1000) \
    X(double, game_time_s, 0) \
    X(bool, game_first_start, true) \
    X(bool, game_rewiev, false) \
    /* Settings, until load_settings runs. */ \
    /* "" until the settings are loaded, then a real */ \
    X(TextOrNumber, set_version) \
    X(std::string, set_mail) \
    X(std::string, set_password) \
    X(std::string, set_nickname) \
    X(bool, set_shader, true) \
    X(bool, set_blood, true) \
    X(bool, set_effect, true) \
    X(bool, set_debag_info, false) \
    X(bool, set_fullscreen, true) \
    X(bool, set_shadow, true) \
    X(bool, set_music, true) \
    X(bool, set_sound, true) \
    X(std::string, set_locale, "en") \
    X(bool, set_vibrate, true) \
    X(bool, set_save_energy, false) \
    X(bool, set_joy_auto, true) \
    X(bool, set_joy_hide, true) \
    /* Debug values; none has an effect at its start value. */ \
    X(bool, debag_on, false) \
    X(bool, debag_dont_kill, false) \
    X(int, debag_dive, 0) \
    X(double, debag_zoom_max, 0) \
    X(int, debag_day, -1) \
    X(int, debag_min_coin_target, 0) \
    X(int, debag_temp, 0) \
    /* Sign-in values. */ \
    X(bool, auth, false) \
    X(int, auth_step, 0) \
    X(std::string, player_mail) \
    X(std::string, player_password) \
    X(std::string, player_name) \
    /* The profile: one entry under player_name after a load; self_data is that same record. */ \
    /* Skin modifiers, unset until a diver loads its look. */ \
    X(std::optional<double>, player_add_heath) \
    X(std::optional<double>, player_add_rotate) \
    X(std::optional<double>, player_add_speed) \
    X(std::optional<double>, player_add_oxy) \
    X(std::optional<double>, player_add_zoom) \
    X(std::optional<double>, player_add_hide) \
    X(std::optional<double>, player_add_ship_attack) \
    X(std::optional<double>, player_add_good_mode) \
    /* Dive values. */ \
    X(int, singleplayer, 0) \
    X(int, sp_day_change, 0) \
    X(int, sp_day_max, 9) \
    X(int, sp_coin_target, 0) \
    X(int, sp_add_coin, 0) \
    X(int, sp_dive_result, 0) \
    X(std::string, game_over_status) \
    X(std::string, game_over_info) \
    /* Dialog slots: speaker (_n) and line (_i) of intro lines 1 to 9 and outro lines 1 and 2. */ \
    X(std::string, sp0d1_n) \
    X(std::string, sp0d1_i) \
    X(std::string, sp0d2_n) \
    X(std::string, sp0d2_i) \
    X(std::string, sp0d3_n) \
    X(std::string, sp0d3_i) \
    X(std::string, sp0d4_n) \
    X(std::string, sp0d4_i) \
    X(std::string, sp0d5_n) \
    X(std::string, sp0d5_i) \
    X(std::string, sp0d6_n) \
    X(std::string, sp0d6_i) \
    X(std::string, sp0d7_n) \
    X(std::string, sp0d7_i) \
    X(std::string, sp0d8_n) \
    X(std::string, sp0d8_i) \
    X(std::string, sp0d9_n) \
    X(std::string, sp0d9_i) \
    X(std::string, sp2d1_n) \
    X(std::string, sp2d1_i) \
    X(std::string, sp2d2_n) \
    X(std::string, sp2d2_i) \
    /* World values. */ \
    X(bool, space_storm, true) \
    X(Vec2, space_sun_pos, 8000, -8000) \
    X(int, space_radius_map, 5000) \
    X(int, space_radius_zone, 4000) \
    X(Vec2, space_wave_direction, -1, 1) \
    X(int, space_wave_i, 60) \
    X(double, space_wave_speed, 1) \
    X(int, space_cloud_max, 20) \
    X(double, space_cloud_size_min, 1) \
    X(double, space_cloud_size_max, 3) \
    X(double, space_cloud_speed, 1.5) \
    X(int, space_stone_max, 300) \
    X(int, space_grass_max, 900) \
    X(int, space_sunken_ship_max, 1) \
    X(int, space_sunken_ship_pos1, 3000) \
    X(int, space_sunken_ship_pos2, 3500) \
    X(SkeletData, skelet_data) \
    X(int, skelet_i, 50) \
    X(bool, ship_attack_on, true) \
    X(Vec2, ship_position, 0, 0) \
    X(Vec2, ship_anchor_position, 0, 0) \
    X(double, ship_attack_find, 0.05) \
    X(int, ship_move_pause, 90) \
    X(double, ship_speed_katschene, 0.8) \
    X(double, ship_speed, 3) \
    X(double, ship_angle, 0.005) \
    X(int, ship_rand_time1, 20) \
    X(int, ship_rand_time2, 40) \
    X(double, bullet_speed, 3.6) \
    X(double, bullet_angle, 0.1) \
    X(bool, ob_coin_gen, false) \
    X(int, ob_coin_max, 250) \
    X(int, chest_max, 3) \
    X(int, chest_find_radius, 200) \
    X(int, shark_indication, 0) \
    X(int, shark_i, 0) \
    X(int, shark_max, 45) \
    X(int, shark_engry_time_max, 900) \
    X(int, shark_find_radius_min, 250) \
    X(int, shark_find_radius, 250) \
    X(int, shark_find_radius_max, 700) \
    X(int, shark_sunken_ship_find_radius, 600) \
    X(int, shark_rand_time1, 1) \
    X(int, shark_rand_time2, 5) \
    X(int, shark_rand_time3, 15) \
    X(int, shark_rand_time4, 25) \
    X(Vec2, shark_last_base_pos, 0, 0) \
    X(double, shark_speed_static, 1.5) \
    X(double, shark_speed_dunamic, 2.5) \
    X(double, shark_angle, 0.05)
// clang-format on
