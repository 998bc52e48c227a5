#include "object/ship/ship.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "global/collision_layers.h"
#include "global/global.h"
#include "object/particles.h"
#include "object/ship/bullet/bullet.h"

namespace {

using engine::Vec2;

constexpr const char* kPicture = "object/ship/resourse/ship.png";
constexpr const char* kShadowPicture = "object/ship/resourse/ship_shadow.png";
constexpr const char* kItem1 = "object/ship/resourse/item1.png";
constexpr const char* kItem6 = "object/ship/resourse/item6.png";
constexpr const char* kWake = "object/ship/wake.particles.json";
constexpr const char* kBowWave = "object/ship/bow_wave.particles.json";
constexpr const char* kSoundStart = "sound/ship/start.ogg";
constexpr const char* kSoundStop = "sound/ship/stop.ogg";
constexpr const char* kSoundRunning = "sound/ship/reshim.ogg";

constexpr Vec2 kPictureSize{320, 128};
// Within this distance of its target the boat counts as lying still.
constexpr double kArrived = 100.0;
// The boat turns back this far inside the edge of the sea.
constexpr double kEdgeMargin = 300.0;
// Wander points lie within this distance of the centre, in the sea the diver plays in.
constexpr double kWanderRadius = 3800.0;
// The hull never comes farther from the centre than this: at its turn rate the boat sweeps a wide
// circle, so it turns back for the centre as soon as a turn begun a tick later could carry it beyond.
constexpr double kHullReach = 4600.0;
constexpr double kReachSlack = 15.0;

double cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The farthest from the centre a hull at `at` heading `heading` can come while it turns toward `toward`
// at its full rate, `step` px a tick and `turn` rad a tick, and then sails straight on to it: the far
// side of its turning circle, or the point itself.
double swing_reach(Vec2 at, double heading, Vec2 toward, double step, double turn) {
    const Vec2 ahead = Vec2::from_angle(heading);
    const double side = cross(ahead, toward - at);
    const double plain = std::max(at.length(), toward.length());
    if (turn <= 0) return std::numeric_limits<double>::infinity();
    const double radius = step / turn;
    const Vec2 normal{-ahead.y, ahead.x};
    auto circle = [&](double s) { return (at + normal * (s * radius)).length() + radius; };
    if (side > 1e-9) return std::max(plain, circle(1));
    if (side < -1e-9) return std::max(plain, circle(-1));
    // Straight ahead or straight behind.
    const bool behind = ahead.x * (toward.x - at.x) + ahead.y * (toward.y - at.y) < 0;
    return behind ? std::max(plain, std::min(circle(1), circle(-1))) : plain;
}

}  // namespace

ship::ship() : engine::Node2D("ship") {
    random = rules_rng().uniform(1.0, 5.0);

    auto& hull = emplace_child<engine::Body>("KB2D");
    hull.kind = "hull";
    // A blunt stern and a pointed bow; only a surfaced diver bumps into it.
    hull.add_box({262, 104}, {-26, 0});
    hull.add_polygon({{105, -52}, {156, -12}, {156, 12}, {105, 52}});
    hull.set_collision_layer(layers::bit(layers::kAboveWater));
    hull.set_collision_mask(layers::bit(layers::kAboveWater));
    hull_ = hull.handle<engine::Body>();

    auto& ray = hull.emplace_child<engine::RayCast>("RCShark");
    ray.collision_mask = layers::bit(layers::kShark);
    ray_ = ray.handle<engine::RayCast>();

    cam_ = hull.emplace_child<engine::Camera>("Cam").handle<engine::Camera>();
    auto& audio = hull.emplace_child<engine::SoundPlayer>();
    audio.set_name("Audio");
    audio_ = audio.handle<engine::SoundPlayer>();
    auto& timer = hull.emplace_child<engine::Timer>("Timer");
    timer.one_shot = true;
    timer.timeout.connect(*this, [this] { _on_Timer_timeout(); });
    timer_ = timer.handle<engine::Timer>();

    // The wake: a trail astern and a wave off each side of the bow, left behind in the water.
    auto& wake = hull.emplace_child<engine::Node2D>("particles");
    wake.z_index = kWakeZ;
    struct WakeSpot {
        const char* name;
        const char* particles;
        Vec2 at;
        double toward;
    };
    const WakeSpot spots[] = {
        {"PC", kWake, {-160, 0}, std::numbers::pi},
        {"PL", kBowWave, {112, -44}, -2.2},
        {"PR", kBowWave, {112, 44}, 2.2},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        auto& e = wake.emplace_child<engine::Emitter>(spots[i].name);
        load_particles(e, spots[i].particles);
        e.emitting = false;
        e.position = spots[i].at;
        e.rotation = spots[i].toward;
        wakes_[i] = e.handle<engine::Emitter>();
    }
    wake_ = wake.handle<engine::Node2D>();

    auto& picture = hull.emplace_child<engine::Sprite>("ship", kPicture);
    picture.set_texture_size(kPictureSize);
    picture.z_index = kHullZ;
    auto& item1 = picture.emplace_child<engine::Sprite>("item1", kItem1);
    item1.set_texture_size({46, 46});
    item1.position = {-38, 0};
    item1.z_index = 1;
    item1.visible = false;
    auto& item6 = picture.emplace_child<engine::Sprite>("item6", kItem6);
    item6.set_texture_size({40, 30});
    item6.position = {62, 0};
    item6.z_index = 1;
    item6.visible = false;
    picture_ = picture.handle<engine::Sprite>();
    item1_ = item1.handle<engine::Sprite>();
    item6_ = item6.handle<engine::Sprite>();

    // The delivery area reaches well past A2DDiver, so a diver coming near is beneath the boat (and
    // may not surface) ticks before the boat's bow can reach its body.
    auto& area = hull.emplace_child<engine::Area>("A2D");
    area.kind = "ship";
    area.add_box({400, 200}, {-6, 0});
    area.set_collision_layer(layers::bit(layers::kShip));
    area.set_collision_mask(0);
    area_ = area.handle<engine::Area>();
    auto& a2d_diver = hull.emplace_child<engine::Area>("A2DDiver");
    a2d_diver.add_box({334, 136}, {-6, 0});
    a2d_diver.set_collision_layer(0);
    a2d_diver.set_collision_mask(layers::bit(layers::kDiver));
    a2d_diver.body_entered.connect(*this,
                                   [this](engine::CollisionObject& b) { _on_A2DDiver_body_entered(b); });
    a2d_diver_ = a2d_diver.handle<engine::Area>();

    auto& shadow = emplace_child<engine::Sprite>("shadow", kShadowPicture);
    shadow.set_texture_size(kPictureSize);
    shadow.z_index = kShadowZ;
    shadow.visible = false;
    shadow_ = shadow.handle<engine::Sprite>();
}

Profile* ship::profile() const {
    auto it = global.players.find(global.player_name);
    return it != global.players.end() ? it->second.get() : nullptr;
}

engine::Emitter* ship::wake(std::string_view name) const {
    for (const auto& h : wakes_)
        if (engine::Emitter* e = h.get(); e && e->name() == name) return e;
    return nullptr;
}

void ship::set_wake(bool on) {
    for (const auto& h : wakes_)
        if (engine::Emitter* e = h.get()) e->emitting = on;
}

void ship::ready() {
    Profile* p = profile();
    engine::Body* hull = KB2D();
    if (p == nullptr || hull == nullptr) {
        active_ = false;
        set_process(false);
        return;
    }
    active_ = true;
    rules_rng().seed_from_clock();
    if (engine::Sprite* s = item1()) s->visible = p->item1 == 1;
    if (engine::Sprite* s = item6()) s->visible = p->item6 == 1;
    if (engine::Sprite* s = shadow()) {
        if (global.set_shadow) {
            s->show();
        } else {
            take_child(*s);
        }
    }
    // Without an intro the boat is beside the centre from the start, so the dive's first position, the
    // distance the HUD reads from it and a pause before the first tick all see it there.
    hull->position = global.singleplayer == 0 && !intro_runs() ? kStartWithoutIntro : kStart;
    // The view is the boat's from the start, so a pause before the first tick shows it.
    if (engine::Camera* c = Cam()) c->make_current();
    // Where it lies from the first tick on, before it has moved at all.
    publish_position();
    if (engine::RayCast* ray = RCShark()) ray->length = p->ship_attack_radius;
    // Ready to shoot at once: the first shark met in play is shot at.
    ta = p->ship_attack_pause;
}

void ship::process(double delta) {
    Profile* p = profile();
    engine::Body* hull = KB2D();
    if (p == nullptr || hull == nullptr) return;

    if (engine::RayCast* ray = RCShark()) ray->rotation += global.ship_attack_find;
    if (global.set_shadow)
        if (engine::Sprite* s = shadow())
            global.shadow_process(*s, *hull, global.space_sun_pos, height_shadow, false);

    // Motion and steering follow the target and the lock as the previous tick left them.
    const Vec2 at = hull->global_position();
    if (at.distance_to(target_point) > kArrived) {
        ship_engine("start");
        move = true;
        if (global.set_effect) {
            // The wake runs only where the player can see it.
            const bool seen = at.distance_to(p->position) < global.game_screen_view;
            set_wake(seen);
            if (seen)
                for (const auto& h : wakes_)
                    if (engine::Emitter* e = h.get()) e->params.color.a = 1.0f;
        }
    } else {
        move = false;
        ship_engine("stop");
        if (global.set_effect) set_wake(false);
    }

    if (move_lock) {
        global.move_and_rotation(*hull, target_point, speed, global.ship_angle);
        // Published where the hull is once this tick's physics step has moved it.
        if (engine::SceneTree* t = tree()) {
            t->call_deferred(*hull, [this] { publish_position(); });
        } else {
            publish_position();
        }
    }

    switch (global.singleplayer) {
        case 0:
            sp(0);
            break;
        case 1:
            sp(1);
            play_rules(delta, *p);
            break;
        case 2:
            sp(2);
            break;
        default:
            break;
    }
}

void ship::publish_position() {
    engine::Body* hull = KB2D();
    if (hull == nullptr) return;
    global.ship_position = hull->global_position();
    if (global.singleplayer != 1)
        if (Profile* p = profile()) p->position = global.ship_position;
}

void ship::play_rules(double delta, Profile& p) {
    engine::Body* hull = KB2D();
    if (hull == nullptr) return;
    if (global.ship_anchor_position != Vec2{0, 0}) {
        // Held at the anchor: neither timer runs.
        target_point = global.ship_anchor_position;
        move_lock = true;
    } else {
        tm += delta;
        ta += delta * global.player_add_ship_attack.value_or(1.0);
        if (global.game_time_s > global.ship_move_pause) {
            move_lock = true;
            if (tm > random) {
                random = rules_rng().uniform(global.ship_rand_time1, global.ship_rand_time2);
                // x then y over the square, until the point lies within the wander disc.
                const double r = std::min<double>(global.space_radius_map, kWanderRadius);
                Vec2 to;
                for (int tries = 0; tries < 32; ++tries) {
                    to.x = rules_rng().uniform(-r, r);
                    to.y = rules_rng().uniform(-r, r);
                    if (to.length() <= r) break;
                }
                if (to.length() > r) to = to.normalized() * r;
                target_point = to;
                tm = 0;
            }
        } else {
            move_lock = false;
        }
    }

    if (engine::RayCast* ray = RCShark(); ray && ray->is_colliding()) {
        obj_new = ray->collider();
        engine::CollisionObject* met = obj_new.get();
        if (met && met->kind == "shark" && global.ship_attack_on && p.bullet > 0) attack(*met);
    }

    // Last, so it wins over the anchor and a new wander point alike: beyond the edge, or where the turn
    // toward the target (or toward the centre, a tick later) could carry the hull beyond its reach.
    const Vec2 at = hull->global_position();
    if (at.length() > global.space_radius_map - kEdgeMargin) {
        target_point = {0, 0};
    } else if (move_lock && at.distance_to(target_point) > 5.0) {
        const double step = speed * 100.0 / 60.0, heading = hull->rotation;
        const double limit =
            std::min<double>(kHullReach, global.space_radius_map - kEdgeMargin) - kReachSlack;
        const Vec2 next = at + Vec2::from_angle(heading) * step;
        if (swing_reach(at, heading, target_point, step, global.ship_angle) > limit ||
            swing_reach(next, heading, {0, 0}, step, global.ship_angle) > limit)
            target_point = {0, 0};
    }
}

void ship::sp(int s) {
    if (s == memsp) return;
    switch (s) {
        case 0:
            if (engine::Camera* c = Cam()) c->make_current();
            move_lock = true;
            speed = global.ship_speed_katschene;
            break;
        case 1:
            speed = global.ship_speed;
            if (engine::Camera* c = Cam()) c->clear_current();
            break;
        case 2:
            move_lock = true;
            if (engine::Camera* c = Cam()) c->make_current();
            // The boat sails out at its play speed; the store's speed is the cutscenes' from now on.
            global.ship_speed = global.ship_speed_katschene;
            target_point = {5000, 0};
            break;
        default:
            break;
    }
    memsp = s;
}

void ship::attack(engine::CollisionObject& obj) {
    Profile* p = profile();
    engine::Body* hull = KB2D();
    engine::Node* world = parent();
    if (p == nullptr || hull == nullptr || world == nullptr) return;
    if (!(ta > p->ship_attack_pause)) return;
    std::unique_ptr<::bullet> harpoon = engine::PrefabRegistry::shared().instance_as<::bullet>(bullet);
    if (!harpoon) return;  // nothing to shoot with: the stock and the timer stay as they are
    ta = 0;
    p->bullet -= 1;
    const engine::Node2D* world2d = world->as_node2d();
    harpoon->position = world2d ? world2d->to_local(hull->global_position()) : hull->global_position();
    harpoon->get_target(obj);
    world->add_child(std::move(harpoon));
}

void ship::ship_engine(std::string_view b) {
    if (!global.set_sound || b == mem) return;
    if (engine::SoundPlayer* a = Audio()) {
        a->stop();
        a->loop = false;
        a->load(b == "start" ? kSoundStart : kSoundStop);
        a->play();
    }
    if (engine::Timer* t = timer()) t->start(kMotorSeconds);
    mem = std::string(b);
}

void ship::_on_Timer_timeout() {
    if (engine::Timer* t = timer()) t->stop();
    engine::SoundPlayer* a = Audio();
    if (a == nullptr) return;
    if (mem == "start") {
        a->load(kSoundRunning);
        a->loop = true;  // the motor runs on for as long as the boat sails
        a->play();
    } else if (mem == "stop") {
        a->stop();
    }
}

void ship::_on_A2DDiver_body_entered(engine::CollisionObject& body) {
    if (!active_ || !move || body.kind != "diver") return;
    if (HudPort* hud = dive() ? dive()->hud_port() : nullptr) hud->_on_diving_pressed();
}

void ship::join_dive(const std::shared_ptr<DiveContext>& dive) {
    DivePart::join_dive(dive);
    if (dive) dive->boat_hull = hull_;
}

void register_ship_prefab() {
    engine::PrefabRegistry::shared().add(ship::kPrefab, [] { return std::make_unique<ship>(); });
}
