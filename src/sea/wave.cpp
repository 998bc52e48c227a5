/*
 * Keeps a fixed pool of crest sprites drifting near the view. ready() creates them once; from then
 * on process() hands the elapsed time to place(), which ages, moves or respawns each record and
 * then copies it to its sprite. Position and age live in the record, so crests keep travelling
 * while their pictures are hidden.
 */
#include "sea/wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/random.h"
#include "global/global.h"
#include "sea/cloud.h"
#include "sea/sea.h"
#include "sea/water.h"

namespace sea {

using engine::Rect;
using engine::Vec2;

Waves::Waves() : engine::Node2D("waves") {}

void Waves::ready() {
    if (dive()) water_ = dive()->water;
    const Vec2 dir = global.space_wave_direction.normalized();
    velocity_ = dir * (global.space_wave_speed * 100.0);
    // A crest lies across its way: the picture's long side at right angles to the direction.
    const double turn = dir.angle() - std::numbers::pi / 2;
    engine::Random& rng = looks_rng();
    for (int i = 0; i < global.space_wave_i; ++i) {
        auto& picture = emplace_child<engine::Sprite>("crest", kCrest);
        picture.set_texture_size(kSize);
        picture.rotation = turn;
        const double s = rng.uniform(0.7, 1.4);
        picture.scale = {s, s};
        picture.z_index = kSurfaceZ;
        Crest c{picture.handle<engine::Sprite>(), {}, 0, 1};
        // Replaces the placeholder position, age and life; a random starting age keeps the crests
        // from rising and fading together.
        respawn(c, true);
        crests_.push_back(c);
    }
    place(0);
    if (crests_.empty()) set_process(false);
}

void Waves::respawn(Crest& c, bool anywhere_in_life) {
    engine::Random& rng = looks_rng();
    const Rect box = view_neighbourhood(*this, kMargin);
    c.at = {rng.uniform(box.x, box.right()), rng.uniform(box.y, box.bottom())};
    c.life = rng.uniform(3.0, 6.0);
    c.age = anywhere_in_life ? rng.uniform(0.0, c.life) : 0.0;
}

void Waves::process(double delta) {
    place(delta);
}

void Waves::place(double delta) {
    const Rect box = view_neighbourhood(*this, kMargin);
    const double seen = 1.0 - under_water_mix(water_);
    // Unseen (under water) they only run on; their pictures were hidden when the fade ended.
    const bool unseen = seen <= 0 && hidden_;
    // Set after `unseen` is worked out, so the first call with nothing to see still runs the full
    // loop and hides the pictures; later ones skip that part.
    hidden_ = seen <= 0;
    for (Crest& c : crests_) {
        c.age += delta;
        c.at += velocity_ * delta;
        if (c.age >= c.life) {
            respawn(c, false);
        } else {
            c.at = wrap_into_box(c.at, box);
        }
        if (unseen) continue;
        engine::Sprite* picture = c.picture.get();
        if (picture == nullptr) continue;
        picture->position = c.at;
        // Rises and falls over its life.
        const double a = kAlpha * seen * std::sin(std::numbers::pi * c.age / c.life);
        // Halfway through a life the sine is 1 and alpha peaks at kAlpha; a quarter through, 0.7 *
        // 0.71 gives about 0.5 above water.
        picture->tint.a = static_cast<float>(std::max(0.0, a));
        picture->visible = a > 0.01;
    }
}

}  // namespace sea
