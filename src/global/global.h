#pragma once
// The store: the one process-wide object through which every part of the game shares its state.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/node2d.h"
#include "engine/vec2.h"
#include "global/profile.h"
#include "global/text_or_number.h"

using engine::Vec2;

namespace engine {
class Body;
class Node2D;
class PlaceMemo;
}  // namespace engine

// The text of a catalogue key in the current locale; the key itself when the catalogue lacks it.
std::string tr(std::string_view key);

// Every shared value of the game with its program-start value, so `global = Global{}` starts afresh.
struct Global {
    // Game values.
    double game_version = 1.05;
    std::string game_status = "RELISE";
    Vec2 game_screen_size{0, 0};
    double game_screen_view = 0;
    int game_screen_view_add = 500;
    int game_screen_view_add2 = 1000;
    double game_time_s = 0;
    bool game_first_start = true;
    bool game_rewiev = false;

    // Settings, until load_settings runs.
    TextOrNumber set_version;  // "" until the settings are loaded, then a real
    std::string set_mail;
    std::string set_password;
    std::string set_nickname;
    bool set_shader = true;
    bool set_blood = true;
    bool set_effect = true;
    bool set_debag_info = false;
    bool set_fullscreen = true;
    bool set_shadow = true;
    bool set_music = true;
    bool set_sound = true;
    std::string set_locale = "en";
    bool set_vibrate = true;
    bool set_save_energy = false;
    bool set_joy_auto = true;
    bool set_joy_hide = true;

    // Debug values; none has an effect at its start value.
    bool debag_on = false;
    bool debag_dont_kill = false;
    int debag_dive = 0;
    double debag_zoom_max = 0;
    int debag_day = -1;
    int debag_min_coin_target = 0;
    int debag_temp = 0;

    // Sign-in values.
    bool auth = false;
    int auth_step = 0;
    std::string player_mail;
    std::string player_password;
    std::string player_name;

    // The profile: one entry under player_name after a load; self_data is that same record.
    std::map<std::string, std::shared_ptr<Profile>> players;
    std::shared_ptr<Profile> self_data;

    // Skin modifiers, unset until a diver loads its look.
    std::optional<double> player_add_heath;
    std::optional<double> player_add_rotate;
    std::optional<double> player_add_speed;
    std::optional<double> player_add_oxy;
    std::optional<double> player_add_zoom;
    std::optional<double> player_add_hide;
    std::optional<double> player_add_ship_attack;
    std::optional<double> player_add_good_mode;

    // Dive values.
    int singleplayer = 0;
    int sp_day_change = 0;
    int sp_day_max = 9;
    int sp_coin_target = 0;
    int sp_add_coin = 0;
    int sp_dive_result = 0;
    std::string game_over_status;
    std::string game_over_info;

    // Dialog slots: speaker (_n) and line (_i) of intro lines 1 to 9 and outro lines 1 and 2.
    std::string sp0d1_n, sp0d1_i;
    std::string sp0d2_n, sp0d2_i;
    std::string sp0d3_n, sp0d3_i;
    std::string sp0d4_n, sp0d4_i;
    std::string sp0d5_n, sp0d5_i;
    std::string sp0d6_n, sp0d6_i;
    std::string sp0d7_n, sp0d7_i;
    std::string sp0d8_n, sp0d8_i;
    std::string sp0d9_n, sp0d9_i;
    std::string sp2d1_n, sp2d1_i;
    std::string sp2d2_n, sp2d2_i;

    // World values.
    bool space_storm = true;
    Vec2 space_sun_pos{8000, -8000};
    int space_radius_map = 5000;
    int space_radius_zone = 4000;
    Vec2 space_wave_direction{-1, 1};
    int space_wave_i = 60;
    double space_wave_speed = 1;
    int space_cloud_max = 20;
    double space_cloud_size_min = 1;
    double space_cloud_size_max = 3;
    double space_cloud_speed = 1.5;
    int space_stone_max = 300;
    int space_grass_max = 900;
    int space_sunken_ship_max = 1;
    int space_sunken_ship_pos1 = 3000;
    int space_sunken_ship_pos2 = 3500;
    std::map<std::string, Vec2> skelet_data;
    int skelet_i = 50;
    bool ship_attack_on = true;
    Vec2 ship_position{0, 0};
    Vec2 ship_anchor_position{0, 0};
    double ship_attack_find = 0.05;
    int ship_move_pause = 90;
    double ship_speed_katschene = 0.8;
    double ship_speed = 3;
    double ship_angle = 0.005;
    int ship_rand_time1 = 20;
    int ship_rand_time2 = 40;
    double bullet_speed = 3.6;
    double bullet_angle = 0.1;
    bool ob_coin_gen = false;
    int ob_coin_max = 250;
    int chest_max = 3;
    int chest_find_radius = 200;
    int shark_indication = 0;
    int shark_i = 0;
    int shark_max = 45;
    int shark_engry_time_max = 900;
    int shark_find_radius_min = 250;
    int shark_find_radius = 250;
    int shark_find_radius_max = 700;
    int shark_sunken_ship_find_radius = 600;
    int shark_rand_time1 = 1;
    int shark_rand_time2 = 5;
    int shark_rand_time3 = 15;
    int shark_rand_time4 = 25;
    Vec2 shark_last_base_pos{0, 0};
    double shark_speed_static = 1.5;
    double shark_speed_dunamic = 2.5;
    double shark_angle = 0.05;

    // Screen, dive reset, clock text (global.cpp).
    void screen_detect();
    void clear_global();
    std::string time_convert(double i) const;
    // Angle arithmetic (angles.cpp).
    double cycle(double value, double ang_min, double ang_max) const;
    double angleRotate(double angle, double target, double speed) const;
    // Day set-up (day_table.cpp).
    void day_change(int day);

    // Save files (player_file.cpp, settings_file.cpp).
    // Both saves say whether the file was written; player_files.h tells why not.
    bool save_game();
    void load_game();
    void load_first_game();
    bool save_settings();
    void load_settings();

    // Progression (records.cpp, achievements.cpp, dive_end.cpp).
    void save_record_data(int day, double max_dive, double max_time);
    void achiv_control(bool flag, std::string ach, double score);
    void game_over(int gos, std::string goi);

    // Steering, shadows and vibration (body_helpers.cpp).
    void move_and_rotation(engine::Body& base_object, Vec2 target, double speedvel, double speedang);
    /// The same for an object already known to stand at `from` (its global position).
    void move_and_rotation(engine::Body& base_object, Vec2 target, double speedvel, double speedang,
                           Vec2 from);
    void shadow_process(engine::Node2D& shadow, const engine::Node2D& obj, Vec2 sun, Vec2 offsetval,
                        bool scl);
    /// The same for the parts of one figure: `memo` keeps the places of the parents they share.
    void shadow_process(engine::Node2D& shadow, const engine::Node2D& obj, Vec2 sun, Vec2 offsetval, bool scl,
                        engine::PlaceMemo& memo);
    /// The same for an object whose place is known (`place`, as obj.global_place() would give it).
    void shadow_process(engine::Node2D& shadow, const engine::Node2D& obj,
                        const engine::Node2D::GlobalPlace& place, Vec2 sun, Vec2 offsetval, bool scl);
    void shadow_process_position(engine::Node2D& shadow, const engine::Node2D& obj, Vec2 sun, Vec2 offsetval,
                                 bool scl);
    void start_vibrate(double time = 250);

    // Compares every value; profiles are compared by record identity.
    friend bool operator==(const Global&, const Global&) = default;
};

extern Global global;
