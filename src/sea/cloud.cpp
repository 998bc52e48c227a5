/*
 * Spreads cloud pictures at random through a box around the view and moves them with the wind,
 * wrapping those that leave the box to its opposite side. ready() settles velocity, margin and
 * looks once; place() then does the work of each tick and takes the box afresh, because the view
 * moves. A shadow is derived from its picture, and both fade by the water layer's mix.
 */
#include "sea/cloud.h"

#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "global/global.h"
#include "sea/sea.h"
#include "sea/water.h"

namespace sea {

using engine::Rect;
using engine::Vec2;

Rect view_neighbourhood(const engine::Node& node, double margin) {
    Rect seen;
    if (const engine::SceneTree* tree = node.tree(); tree != nullptr && tree->last_view()) {
        seen = *tree->last_view();
    } else {
        const Vec2 size = engine::visible_screen_size();
        // With nobody signed in the box lies around the world origin.
        const Vec2 centre = global.self_data ? global.self_data->position : Vec2{};
        seen = {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    }
    return {seen.x - margin, seen.y - margin, seen.w + 2 * margin, seen.h + 2 * margin};
}

Vec2 wrap_into_box(Vec2 p, const Rect& box) {
    auto wrap = [](double v, double lo, double span) {
        // A box without extent leaves the coordinate alone, since fmod by zero gives NaN.
        if (span <= 0) return v;
        // Nearly always already inside (things drift a little a tick): no division for those.
        if (v >= lo && v < lo + span) return v;
        // fmod keeps the sign of its first argument, so a negative remainder gets one span added.
        // With lo 0 and span 100, -30 becomes 70 and 250 becomes 50.
        const double m = std::fmod(v - lo, span);
        const double w = lo + (m < 0 ? m + span : m);
        return w < lo + span ? w : lo;  // a tiny negative m rounds up to the far edge
    };
    return {wrap(p.x, box.x, box.w), wrap(p.y, box.y, box.h)};
}

double under_water_mix(const engine::Handle<WaterLayer>& water) {
    const WaterLayer* w = water.get();
    return w != nullptr ? w->under_mix() : 0.0;
}

Clouds::Clouds() : engine::Node2D("clouds") {}

void Clouds::ready() {
    if (dive()) water_ = dive()->water;
    const double speed = global.space_cloud_speed * 100.0;
    // Only the wind's direction counts here, not its length. It is read once, so later changes of
    // wind or speed do not reach these clouds.
    velocity_ = global.space_wave_direction.normalized() * speed;
    // The two size settings may come in either order.
    const double lo = std::min(global.space_cloud_size_min, global.space_cloud_size_max);
    const double hi = std::max(global.space_cloud_size_min, global.space_cloud_size_max);
    // Room at least for the biggest cloud and its shadow beyond the view, so none appears or goes in
    // sight.
    margin_ = std::max(kMargin, kSize.x * hi / 2 + kShadowOffset.x);
    const Rect box = view_neighbourhood(*this, margin_);
    engine::Random& rng = looks_rng();
    for (int i = 0; i < global.space_cloud_max; ++i) {
        const char* look = kLooks[rng.uniform_int(0, 1)];
        const double size = rng.uniform(lo, hi);
        Cloud c;
        c.at = {rng.uniform(box.x, box.right()), rng.uniform(box.y, box.bottom())};
        // Size 1 drifts at 0.95 of the wind's velocity, size 2 at 1.05.
        c.pace = 0.85 + 0.1 * size;
        auto& picture = emplace_child<engine::Sprite>("cloud", look);
        picture.set_texture_size(kSize);
        picture.scale = {size, size};
        picture.flip_h = rng.uniform_int(0, 1) == 1;
        picture.z_index = kCloudZ;
        picture.tint = {1, 1, 1, kAlpha};
        c.picture = picture.handle<engine::Sprite>();
        if (global.set_shadow) {
            auto& shadow = emplace_child<engine::Sprite>("shadow", look);
            shadow.set_texture_size(kSize);
            shadow.flip_h = picture.flip_h;
            shadow.z_index = kSurfaceZ;
            shadow.tint = {0.02f, 0.1f, 0.16f, kShadowAlpha};
            c.shadow = shadow.handle<engine::Sprite>();
        }
        clouds_.push_back(c);
    }
    // A step of no time puts pictures and shadows in place before the first tick.
    place(0);
    if (clouds_.empty()) set_process(false);
}

void Clouds::process(double delta) {
    place(delta);
}

void Clouds::place(double delta) {
    const Rect box = view_neighbourhood(*this, margin_);
    const float seen = static_cast<float>(1.0 - under_water_mix(water_));
    // Unseen (under water) they only drift on; their pictures were hidden when the fade ended.
    const bool unseen = seen <= 0 && hidden_;
    // Written after `unseen` has read the old value: the tick in which the fade ends still runs
    // the whole loop and hides the pictures, and later ones skip them.
    hidden_ = seen <= 0;
    for (Cloud& c : clouds_) {
        c.at = wrap_into_box(c.at + velocity_ * (c.pace * delta), box);
        if (unseen) continue;
        engine::Sprite* picture = c.picture.get();
        if (picture == nullptr) continue;
        picture->position = c.at;
        picture->tint.a = kAlpha * seen;
        picture->visible = seen > 0;
        if (engine::Sprite* shadow = c.shadow.get()) {
            // Comes after the picture has been moved, as the shadow's place is worked out from it.
            global.shadow_process_position(*shadow, *picture, global.space_sun_pos, kShadowOffset, true);
            shadow->tint.a = kShadowAlpha * seen;
            shadow->visible = seen > 0;
        }
    }
}

}  // namespace sea
