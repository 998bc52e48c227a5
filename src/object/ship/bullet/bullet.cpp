#include "object/ship/bullet/bullet.h"

#include <memory>

#include "engine/prefab.h"
#include "global/collision_layers.h"
#include "global/global.h"
#include "object/burst.h"
#include "object/particles.h"
#include "object/ship/bullet/harpoon_target.h"

namespace {

using engine::Vec2;

constexpr const char* kPicture = "object/ship/bullet/resourse/bullet.png";
constexpr const char* kShadowPicture = "object/ship/bullet/resourse/bullet_shadow.png";
constexpr const char* kWake = "object/ship/bullet/water_move.particles.json";
constexpr Vec2 kPictureSize{64, 16};

/// The splash a harpoon leaves where it ends: a ring of white water and a spray of drops.
constexpr Burst::Look kSplash{"object/ship/bullet/resourse/splash_ring.png", {96, 96}, 0.3, 1.3, 0.9, 0.7,
                              "object/ship/bullet/splash.particles.json",    18,       5};

// The point the view follows; the origin while nobody is signed in.
Vec2 player_position() {
    auto it = global.players.find(global.player_name);
    return it != global.players.end() && it->second ? it->second->position : Vec2{0, 0};
}

}  // namespace

bullet::bullet() : engine::Node2D("bullet") {
    auto& body = emplace_child<engine::Body>("bullet_skelet");
    body.kind = "bullet";
    body.add_circle(6);
    // It flies over everything: nothing stops it but its own area's contacts.
    body.set_collision_layer(layers::bit(layers::kBullet));
    body.set_collision_mask(0);
    body_ = body.handle<engine::Body>();

    auto& picture = body.emplace_child<engine::Sprite>("picture", kPicture);
    picture.set_texture_size(kPictureSize);
    picture.z_index = kPictureZ;
    picture.offset = {-14, 0};   // the tip leads: the body sits near the head of the shaft
    picture.scale = {1.3, 1.3};  // a harpoon must read at a glance in a wide sea
    picture_ = picture.handle<engine::Sprite>();

    auto& wake = body.emplace_child<engine::Emitter>("water_move");
    load_particles(wake, kWake);
    wake.position = {-52, 0};
    wake.rotation = 3.14159;
    wake.emitting = false;
    wake_ = wake.handle<engine::Emitter>();

    auto& area = body.emplace_child<engine::Area>("A2D");
    area.add_circle(12, {8, 0});
    area.set_collision_layer(0);
    area.set_collision_mask(layers::bit(layers::kDiver) | layers::bit(layers::kShark));
    area.body_entered.connect(*this, [this](engine::CollisionObject& b) { _on_A2D_body_entered(b); });
    a2d_ = area.handle<engine::Area>();

    auto& shadow = emplace_child<engine::Sprite>("shadow", kShadowPicture);
    shadow.set_texture_size(kPictureSize);
    shadow.offset = {-14, 0};
    shadow.scale = {1.3, 1.3};
    shadow.z_index = kShadowZ;
    shadow.visible = false;
    shadow_ = shadow.handle<engine::Sprite>();
}

void bullet::get_target(engine::Node2D& obj) {
    target_name = obj.handle<engine::Node2D>();
}

void bullet::ready() {
    if (engine::Sprite* s = shadow()) {
        if (global.set_shadow) {
            s->show();
        } else {
            take_child(*s);
        }
    }
    if (engine::Emitter* w = water_move()) w->emitting = global.set_effect;
}

void bullet::process(double delta) {
    engine::Body* body = bullet_skelet();
    if (body == nullptr) return;
    tm_suicide += delta;
    // Sixtieths of a second do not add up exactly in binary: 900 of them may land a hair past 15, and
    // the harpoon must still fly at exactly 15 s.
    if (tm_suicide > kLifetime + 1e-9) kill();
    if (global.set_effect)
        if (engine::Emitter* w = water_move())
            w->emitting = body->global_position().distance_to(player_position()) < global.game_screen_view;
    // A vanished target still gets one last move toward where it was seen.
    if (engine::Node2D* target = target_name.get()) {
        target_pos = target->global_position();
    } else {
        kill();
    }
    global.move_and_rotation(*body, target_pos, global.bullet_speed, global.bullet_angle);
    if (global.set_shadow)
        if (engine::Sprite* s = shadow())
            global.shadow_process(*s, *body, global.space_sun_pos, {5, 5}, false);
}

void bullet::kill() {
    // Several ends can meet in one tick (its time is up as it strikes); one splash is enough.
    if (killed_) return;
    killed_ = true;
    engine::Body* body = bullet_skelet();
    engine::Node* world = parent();
    if (global.set_effect && body && world) {
        if (std::unique_ptr<engine::Node> splash = engine::PrefabRegistry::shared().instance(kBurst)) {
            if (engine::Node2D* s = splash->as_node2d()) {
                const engine::Node2D* world2d = world->as_node2d();
                s->position = world2d ? world2d->to_local(body->global_position()) : body->global_position();
            }
            world->add_child(std::move(splash));
        }
    }
    queue_free();
}

void bullet::_on_A2D_body_entered(engine::CollisionObject& body) {
    if (body.kind != "diver" && body.kind != "shark") return;
    // One strike: a harpoon ending in this tick strikes nothing more.
    if (killed_) return;
    if (auto* target = dynamic_cast<HarpoonTarget*>(&body)) target->harpoon_hit();
    kill();
}

void register_bullet_prefabs() {
    auto& reg = engine::PrefabRegistry::shared();
    reg.add(bullet::kPrefab, [] { return std::make_unique<bullet>(); });
    reg.add(bullet::kBurst, [] { return std::make_unique<Burst>("shadow_exp", kSplash); });
}
