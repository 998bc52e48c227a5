// The store's steering and shadow helpers, on the engine's bodies and drawings, and its vibration.
#include "global/body_helpers.h"

#include <algorithm>
#include <cmath>

#include "engine/device.h"
#include "engine/node2d.h"
#include "engine/physics.h"
#include "global/global.h"

namespace body_helpers {

VibrationDevice& vibration_device() {
    static VibrationDevice device;
    return device;
}

}  // namespace body_helpers

namespace {

// A body closer than this to its target holds still, so it does not circle the point for ever.
constexpr double kArrivedDistance = 5.0;
// No handset vibrates for a minute; longer asks are cut down rather than overflowing the device's int.
constexpr double kLongestVibration = 60000.0;

// The point the view follows: the signed-in player's position, the world origin while nobody is.
Vec2 view_point() {
    if (auto it = global.players.find(global.player_name); it != global.players.end() && it->second) {
        return it->second->position;
    }
    if (global.self_data) return global.self_data->position;
    return {0, 0};
}

}  // namespace

void Global::move_and_rotation(engine::Body& base_object, Vec2 target, double speedvel, double speedang) {
    move_and_rotation(base_object, target, speedvel, speedang, base_object.global_position());
}

void Global::move_and_rotation(engine::Body& base_object, Vec2 target, double speedvel, double speedang,
                               Vec2 from) {
    const double distance = from.distance_to(target);
    if (distance <= kArrivedDistance) return;
    // A broken target or speed would poison the heading and the physics world for good; hold still.
    if (!std::isfinite(distance) || !std::isfinite(speedvel) || !std::isfinite(speedang)) return;
    const double direction = std::atan2(target.y - from.y, target.x - from.x);
    // Turn first, then go forward along the new heading: targets aside are reached on an arc.
    base_object.rotation = angleRotate(base_object.rotation, direction, speedang);
    const double h = base_object.rotation;
    base_object.move_for_tick(Vec2{std::cos(h), std::sin(h)} * (speedvel * 100.0));
}

namespace {

// Lays a shadow beside an object placed at `place`, away from the sun point; the shadow's parent is
// placed at `parent` when that is known.
void lay_shadow(engine::Node2D& shadow, const engine::Node2D& obj, const engine::Node2D::GlobalPlace& place,
                Vec2 sun, Vec2 offsetval, bool scl, const engine::Node2D::GlobalPlace* parent = nullptr) {
    const Vec2 at = place.transform.origin;
    const Vec2 toward_sun = (sun - at).normalized();  // (0, 0) when the object sits on the sun point
    const Vec2 to = at - Vec2{offsetval.x * toward_sun.x, offsetval.y * toward_sun.y};
    if (parent)
        shadow.set_global_place(to, place.rotation, *parent);
    else
        shadow.set_global_place(to, place.rotation);
    if (scl) shadow.scale = obj.scale;
}

}  // namespace

void Global::shadow_process(engine::Node2D& shadow, const engine::Node2D& obj, Vec2 sun, Vec2 offsetval,
                            bool scl) {
    const double reach = game_screen_view + game_screen_view_add;
    const auto place = obj.global_place();
    if (place.transform.origin.distance_to(view_point()) < reach) {
        shadow.visible = true;
        lay_shadow(shadow, obj, place, sun, offsetval, scl);
    } else {
        shadow.visible = false;
    }
}

void Global::shadow_process(engine::Node2D& shadow, const engine::Node2D& obj, Vec2 sun, Vec2 offsetval,
                            bool scl, engine::PlaceMemo& memo) {
    const double reach = game_screen_view + game_screen_view_add;
    const auto place = memo.of(obj);
    if (place.transform.origin.distance_to(view_point()) < reach) {
        shadow.visible = true;
        if (const engine::Node2D* parent = shadow.parent_2d()) {
            const auto parent_place = memo.of(*parent);
            lay_shadow(shadow, obj, place, sun, offsetval, scl, &parent_place);
        } else {
            lay_shadow(shadow, obj, place, sun, offsetval, scl);
        }
    } else {
        shadow.visible = false;
    }
}

void Global::shadow_process(engine::Node2D& shadow, const engine::Node2D& obj,
                            const engine::Node2D::GlobalPlace& place, Vec2 sun, Vec2 offsetval, bool scl) {
    const double reach = game_screen_view + game_screen_view_add;
    if (place.transform.origin.distance_to(view_point()) < reach) {
        shadow.visible = true;
        // A shadow hung on its object is placed under the place already known.
        lay_shadow(shadow, obj, place, sun, offsetval, scl, shadow.parent_2d() == &obj ? &place : nullptr);
    } else {
        shadow.visible = false;
    }
}

void Global::shadow_process_position(engine::Node2D& shadow, const engine::Node2D& obj, Vec2 sun,
                                     Vec2 offsetval, bool scl) {
    lay_shadow(shadow, obj, obj.global_place(), sun, offsetval, scl);
}

void Global::start_vibrate(double time) {
    const auto& device = body_helpers::vibration_device();
    const std::string os = device.os_name ? device.os_name() : engine::os_name();
    if (os == "Windows") return;
    // A zero, negative or not-a-number duration asks for nothing.
    if (!(time > 0)) return;
    const int ms = static_cast<int>(std::lround(std::min(time, kLongestVibration)));
    if (device.vibrate) {
        device.vibrate(ms);
    } else {
        engine::vibrate(ms);
    }
}
