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
#include "global/store_values.h"
#include "global/text_or_number.h"

using engine::Vec2;

namespace engine {
class Body;
class Node2D;
class PlaceMemo;
}  // namespace engine

// Where the fish bones lie, by their names.
using SkeletData = std::map<std::string, Vec2>;

// The text of a catalogue key in the current locale; the key itself when the catalogue lacks it.
std::string tr(std::string_view key);

// Every shared value of the game with its program-start value, so `global = Global{}` starts afresh.
struct Global {
    // Every value from the one list (global/store_values.h), its program-start value as its default
    // member initializer.
#define DH_STORE_MEMBER(type, name, ...) type name{__VA_ARGS__};
    DH_STORE_VALUES(DH_STORE_MEMBER)
#undef DH_STORE_MEMBER

    // The profile: one entry under player_name after a load; self_data is that same record.
    std::map<std::string, std::shared_ptr<Profile>> players;
    std::shared_ptr<Profile> self_data;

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
