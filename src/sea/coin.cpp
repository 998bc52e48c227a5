/*
 * Finds for the diver: coins, chests, and the short burst a chest leaves behind. Both kinds of
 * find sit passively in the find layer until pick_up() is called, which pays into the signed-in
 * profile, emits `picked` and queues the node for deletion. A pick-up without a diving profile
 * changes nothing, so the find stays for a later try. The sparkle and the burst's sparks are
 * extras that depend on `set_effect`; the burst runs on its own clock and removes itself.
 */
#include "sea/coin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/canvas.h"
#include "engine/sprite.h"
#include "global/collision_layers.h"
#include "global/global.h"
#include "sea/find_tuning.h"
#include "sea/sea.h"

namespace {

// The finds lie in the find layer and notice nothing themselves: the diver's area notices them.
void setup_find(Pickup& p, const char* kind, double radius) {
    p.kind = kind;
    p.add_circle(radius);
    p.set_collision_layer(layers::bit(layers::kFind));
    p.set_collision_mask(0);
}

// With no layer bit set, other objects' masks have nothing to match, so the find goes unnoticed
// while it stays in the tree.
void set_find_layer(Pickup& p, bool on) {
    p.set_collision_layer(on ? layers::bit(layers::kFind) : 0u);
}

/// The profile of a diver that can pick finds up: signed in and under water.
Profile* diving_profile() {
    Profile* p = global.self_data.get();
    return p != nullptr && p->under_water ? p : nullptr;
}

// Half the size is taken off so that the picture's middle falls on the node's own origin. A
// missing texture draws nothing.
void draw_centered(engine::Canvas& canvas, const char* asset, engine::Vec2 size, engine::Color tint) {
    const engine::Texture* t = canvas.textures().get(asset);
    if (t == nullptr) return;
    canvas.draw_texture(*t, std::nullopt, {-size.x * 0.5, -size.y * 0.5, size.x, size.y}, tint);
}

/// A sparkle that spins and pulses; it lives only while its coin drifts, so a resting coin has no
/// per-tick work at all.
class Glint : public engine::Sprite {
  public:
    static constexpr double kSize = 48;
    Glint() : engine::Sprite("glint", Coin::kGlint) {
        set_texture_size({kSize, kSize});
        z_index = 1;
        tint.a = 0.0f;
    }
    void process(double delta) override {
        age_ += delta;
        rotation += 4.0 * delta;
        // Swings between 0.4 and 1.1, so the 48 px picture pulses between about 19 and 53 px,
        // nearly twice a second.
        const double pulse = 0.75 + 0.35 * std::sin(age_ * 12.0);
        scale = {pulse, pulse};
        // Fades in over a fifth of a second.
        tint.a = static_cast<float>(std::min(1.0, age_ * 5.0));
    }

  private:
    double age_ = 0;
};

}  // namespace

// ---------------------------------------------------------------- coin

Coin::Coin(int worth, std::string name) : worth_(std::clamp(worth, 1, 9)) {
    set_name(std::move(name));
    setup_find(*this, "coin", kRadius);
    z_index = sea::kFindZ;
}

const char* Coin::texture_for(int worth) {
    if (worth <= find_tuning::kCopperMax) return kCopper;
    if (worth <= find_tuning::kSilverMax) return kSilver;
    return kGold;
}

// From 24.5 px for worth 1 to 44.5 px for worth 9. The clamp is repeated here because draw_at()
// can be given a worth that never went through the constructor.
double Coin::diameter_for(int worth) {
    return 22.0 + 2.5 * std::clamp(worth, 1, 9);
}

void Coin::draw_at(engine::Canvas& canvas, engine::Vec2 at, int worth) {
    const engine::Texture* t = canvas.textures().get(texture_for(worth));
    if (t == nullptr) return;
    const double d = diameter_for(worth);
    canvas.draw_texture(*t, std::nullopt, {at.x - d * 0.5, at.y - d * 0.5, d, d});
}

void Coin::pick_up() {
    Profile* p = diving_profile();
    // A queued node is still there until it is really deleted; without this check a second touch
    // in that time would pay the coin twice.
    if (is_queued_for_deletion() || p == nullptr) return;
    p->selfscore += worth_;
    picked.emit();
    queue_free();
}

// Calling it again with the same value changes nothing. With effects off no sparkle is made, yet
// an existing one can still be removed.
void Coin::set_glint(bool on) {
    engine::Node* g = find_child("glint");
    if (on && g == nullptr && global.set_effect) {
        emplace_child<Glint>();
    } else if (!on && g != nullptr) {
        // A name of its own from now on, so that a new glint made before the frame ends is not mistaken
        // for this one.
        g->set_name("glint_gone");
        g->queue_free();
    }
}

bool Coin::glinting() const {
    return find_child("glint") != nullptr;
}

void Coin::draw(engine::Canvas& canvas) const {
    draw_at(canvas, {0, 0}, worth_);
}

// In world coordinates, unlike draw(), which works around the coin's own origin.
std::optional<engine::Rect> Coin::draw_bounds() const {
    const double r = diameter() * 0.5;
    const engine::Vec2 p = global_position();
    return engine::Rect{p.x - r, p.y - r, 2 * r, 2 * r};
}

// ---------------------------------------------------------------- chest

Chest::Chest(Contents contents, std::string name) : contents_(contents) {
    // At least 10 coins, so a chest pays more than the best single coin, which is worth 9.
    contents_.coins = std::max(contents_.coins, 10);
    set_name(std::move(name));
    setup_find(*this, "shest", kRadius);
    z_index = sea::kFindZ;
}

void Chest::pick_up() {
    Profile* p = diving_profile();
    if (is_queued_for_deletion() || p == nullptr) return;
    p->selfscore += contents_.coins;
    p->self_star_fish += contents_.star_fish;
    p->self_shell += contents_.shell;
    p->self_pearl += contents_.pearl;
    p->rec_shest += 1;
    global.achiv_control(true, "shest", 0);
    // The burst hangs on the chest's parent, because as a child it would go away together with the
    // chest. Sharing that parent, it can take over the local position and rotation unchanged.
    if (engine::Node* beside = parent()) {
        auto& burst = beside->emplace_child<ChestBurst>();
        burst.position = position;
        burst.rotation = rotation;
    }
    picked.emit();
    queue_free();
}

// pick_up() does not look at `live_`; the switch works through the collision layer alone.
void Chest::set_live(bool on) {
    if (on == live_) return;
    live_ = on;
    set_find_layer(*this, on);
}

// `shown_` is also the opacity draw() uses: 0.5 gives a half transparent chest.
void Chest::set_shown(double amount) {
    shown_ = std::clamp(amount, 0.0, 1.0);
    // A hidden chest leaves the draw walk.
    visible = shown_ > 0.0;
}

void Chest::draw(engine::Canvas& canvas) const {
    draw_centered(canvas, kClosed, kSize, {1, 1, 1, static_cast<float>(shown_)});
}

std::optional<engine::Rect> Chest::draw_bounds() const {
    const double r = std::max(kSize.x, kSize.y) * 0.5;
    const engine::Vec2 p = global_position();
    return engine::Rect{p.x - r, p.y - r, 2 * r, 2 * r};
}

// ---------------------------------------------------------------- chest burst

ChestBurst::ChestBurst() : engine::Node2D("shest_open") {
    z_index = sea::kFindZ + 1;
    auto& open = emplace_child<engine::Sprite>("open", Chest::kOpen);
    open.set_texture_size(Chest::kSize);
    // With effects off the burst is just the open chest fading out.
    if (!global.set_effect) return;
    constexpr int kSparks = 8;
    for (int i = 0; i < kSparks; ++i) {
        auto& s = emplace_child<engine::Sprite>("spark", Coin::kGlint);
        s.set_texture_size({Glint::kSize, Glint::kSize});
        s.z_index = 1;
        // Eighths of a full turn, 45 degrees apart. The rotation doubles as the direction of
        // flight in process().
        s.rotation = 2.0 * std::numbers::pi * i / kSparks;
    }
}

void ChestBurst::process(double delta) {
    age_ += delta;
    // Held at 1, so a long last tick cannot push the opacity below zero or the sparks past their
    // end.
    const double f = std::min(1.0, age_ / kLife);
    // Fades slowly at first: halfway through its life the burst still has 0.75 of its opacity.
    const auto fade = static_cast<float>(1.0 - f * f);
    for (const auto& child : children()) {
        auto* s = dynamic_cast<engine::Sprite*>(child.get());
        if (s == nullptr) continue;
        s->tint.a = fade;
        if (s->name() == "spark") {
            // Out from the chest along its own turn, shrinking as it goes.
            const double reach = 20.0 + 90.0 * std::sqrt(f);
            s->position = {std::cos(s->rotation) * reach, std::sin(s->rotation) * reach};
            const double k = 0.9 - 0.6 * f;
            s->scale = {k, k};
        } else {
            // The open chest swells by 15 percent over the burst's life.
            const double k = 1.0 + 0.15 * f;
            s->scale = {k, k};
        }
    }
    if (age_ >= kLife) queue_free();
}
