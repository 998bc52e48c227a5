#include "object/diver/diver.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/compat.h"
#include "engine/input.h"
#include "engine/prefab.h"
#include "engine/scene_tree.h"
#include "global/collision_layers.h"
#include "global/global.h"
#include "object/burst.h"
#include "object/diver/diver_look.h"
#include "object/diver/skin_table.h"
#include "object/pickup.h"

namespace {

using engine::Vec2;

// A body this far from the centre of the sea has left it, whatever the map's radius.
constexpr double kEdgeOfTheSea = 5000.0;

// The skin modifiers in the order heath, rotate, speed, oxy, zoom, hide, ship_attack, good_mode.
constexpr const auto& kSkinRows = skin_table::kRows;

// A skin number as its texture paths spell it: whole numbers without a fraction (3.0 is "3").
std::string number_text(double v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 1e15) {
        return std::to_string(static_cast<long long>(v));
    }
    char buf[64];
    const auto res = engine::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace

diver::diver() : engine::Node2D("diver") {
    build();
}

void diver::build() {
    auto& body = emplace_child<engine::Body>("skelet_diver");
    body.kind = "diver";
    body.add_circle(diver_look::kBodyRadius);
    body.set_collision_layer(layers::bit(layers::kDiver) | layers::bit(layers::kAboveWater));
    body.set_collision_mask(layers::bit(layers::kFloor) | layers::bit(layers::kAboveWater));
    body_ = body.handle<engine::Body>();

    build_figure(body);

    auto& a2d = body.emplace_child<engine::Area>("A2D");
    a2d.add_circle(diver_look::kAreaRadius, {diver_look::kAreaOffset, 0});
    a2d.set_collision_layer(layers::bit(layers::kDiver));
    a2d.set_collision_mask(layers::bit(layers::kShark) | layers::bit(layers::kBullet) |
                           layers::bit(layers::kFind) | layers::bit(layers::kShip));
    a2d.area_entered.connect(*this, [this](engine::Area& a) { _on_A2D_area_entered(a); });
    a2d.area_exited.connect(*this, [this](engine::Area& a) { _on_A2D_area_exited(a); });
    a2d.body_entered.connect(*this, [this](engine::CollisionObject& b) { _on_A2D_body_entered(b); });
    a2d.body_exited.connect(*this, [this](engine::CollisionObject& b) { _on_A2D_body_exited(b); });
    a2d_ = a2d.handle<engine::Area>();

    build_animations(body);

    auto& cam = body.emplace_child<engine::Camera>("Cam");
    cam_ = cam.handle<engine::Camera>();

    build_effects(body);
    build_shadows();
    build_name();

    auto& audio = emplace_child<engine::SoundPlayer>();
    audio.set_name("audio_diving");
    audio_ = audio.handle<engine::SoundPlayer>();
}

Profile* diver::profile() const {
    auto it = global.players.find(global.player_name);
    return it != global.players.end() ? it->second.get() : nullptr;
}

void diver::init(Vec2 pos) {
    if (engine::Label* info = name_label()) info->text = global.player_name;
    if (engine::Body* body = skelet_diver()) body->position = pos;
    if (engine::Node2D* n = name_node(); n && skelet_diver()) n->position = pos - Vec2{0, name_lift()};
}

void diver::ready() {
    Profile* p = profile();
    if (p == nullptr) {
        // Nobody signed in: nothing here may read a profile, so the diver does nothing at all.
        active_ = false;
        set_process(false);
        return;
    }
    active_ = true;
    loadskin(p->skin);
    if (engine::Node2D* group = skelet_shadow()) {
        if (global.set_shadow) {
            group->show();
        } else {
            take_child(*group);  // gone for good: no placement ever runs
            shadows_ = {};
        }
    }
    speed = speed_static;
    vect = {1, 0};
    if (HudPort* gui = dive() ? dive()->hud_port() : nullptr) {
        gui->heath_exp.connect(*this, [this] { _on_GUI_heath_exp(); });
        gui->meat_down.connect(*this, [this] { _on_GUI_meat_down(); });
        gui->anchor_down.connect(*this, [this] { _on_GUI_anchor_down(); });
        gui->network_down.connect(*this, [this] { _on_GUI_network_down(); });
        gui->water_diving.connect(*this, [this] { _on_GUI_water_diving(); });
    }
    zoom_set();
    dive(false, true);
    // A new diver is not beneath the boat until its area says so; a lock left over from the last
    // dive's diver would refuse every surfacing of this one.
    p->lock_diving = false;
    if (engine::Camera* cam = camera()) cam->make_current();
}

void diver::process(double) {
    Profile* p = profile();
    engine::Body* body = skelet_diver();
    if (p == nullptr || body == nullptr) return;

    if (global.set_shadow) place_shadows();
    anim_stat();

    const Vec2 far_point = global_position() + vect * (2.0 * global.space_radius_map);
    global.move_and_rotation(*body, far_point, speed * global.player_add_speed.value_or(1.0),
                             p->angle_water * global.player_add_rotate.value_or(1.0));

    if (engine::Node2D* n = name_node()) n->position = body->position - Vec2{0, name_lift()};
    // Published where the body is once this tick's physics step has moved it.
    if (engine::SceneTree* t = tree()) {
        t->call_deferred(*body, [this] { publish_position(); });
    } else {
        publish_position();
    }

    const bool steered = onclick_pos != Vec2{0, 0};
    if (p->under_water) {
        if (steered) speed = p->speed_under_water;
        p->oxy -= p->oxy_take * global.player_add_oxy.value_or(1.0);
    } else {
        if (steered) speed = p->speed_above_water;
        if (p->oxy < 99.5) {
            if (p->oxy < 0) p->oxy = 0;
            p->oxy += p->oxy_add;
        }
    }

    if (p->heath < 100 && p->bleeding == 1) {
        if (global.set_blood) set_emitting("blood", true);
        p->heath -= 0.05;
    } else {
        set_emitting("blood", false);
    }

    if (evil_ob > 0) p->heath -= p->heath_take * evil_ob * global.player_add_heath.value_or(1.0);

    if (global.debag_dont_kill) return;

    if (p->oxy <= 0) p->heath -= 0.1;

    // An ending is applied at the end of the tick; the diver does nothing more in this one.
    if (p->heath <= 0 && p->oxy <= 0) {
        global.game_over(1, tr("LC_GAME_OVER10") + "\n" + tr("LC_GAME_OVER11"));
        return;
    }
    if (p->heath <= 0) {
        global.game_over(1, tr("LC_GAME_OVER12") + "\n" + tr("LC_GAME_OVER13"));
        return;
    }
    if (body->global_position().length() >= kEdgeOfTheSea) {
        global.achiv_control(false, "achiv1", 100);
        global.game_over(1, tr("LC_GAME_OVER14"));
        return;
    }
    if (p->shipscore >= global.sp_coin_target) {
        global.singleplayer = 2;
        queue_free();
    }
}

void diver::input(const engine::InputEvent& e) {
    if (!active_) return;
    using engine::InputType;
    switch (e.type) {
        case InputType::KeyPress:
        case InputType::PadButtonPress: {  // a pad's stick and cross steer as the keys do
            const engine::Input& in = engine::Input::shared();
            const bool left = in.is_action_pressed("ui_left"), up = in.is_action_pressed("ui_up");
            const bool right = in.is_action_pressed("ui_right"), down = in.is_action_pressed("ui_down");
            std::optional<Vec2> v;
            // Diagonal pairs first, in this order; else the single directions, a later one winning.
            if (left && up) {
                v = Vec2{-1, -1};
            } else if (up && right) {
                v = Vec2{1, -1};
            } else if (right && down) {
                v = Vec2{1, 1};
            } else if (down && left) {
                v = Vec2{-1, 1};
            } else {
                if (left) v = Vec2{-1, 0};
                if (up) v = Vec2{0, -1};
                if (right) v = Vec2{1, 0};
                if (down) v = Vec2{0, 1};
            }
            if (v) {
                vect = *v;
                onclick_pos = {1, 1};
            }
            break;
        }
        case InputType::KeyRelease:
        case InputType::PadButtonRelease:
            // Any key let go ends steering; a key still held starts it again with its next repeat.
            onclick_pos = {0, 0};
            speed = speed_static;
            break;
        case InputType::TouchPress:
            if (e.index <= 0) {
                onclick_pos = e.position;
                evt_index = e.index;
            }
            break;
        case InputType::TouchDrag:
            if (e.index == evt_index && e.position.distance_to(onclick_pos) > 40.0) {
                offclick_pos = e.position;
                vect = (e.position - onclick_pos).normalized();
            }
            break;
        case InputType::TouchRelease:
            if (e.index == evt_index) {
                evt_index = -1;
                onclick_pos = {0, 0};
                offclick_pos = {0, 0};
                speed = speed_static;
            }
            break;
        default:
            break;
    }
}

void diver::transfer() {
    Profile* p = profile();
    if (p == nullptr) return;
    p->shipscore += p->selfscore;
    p->selfscore = 0;
    // The carried finds stay counted as carried: every later delivery of this dive adds them again.
    p->ship_pearl += p->self_pearl;
    p->ship_star_fish += p->self_star_fish;
    p->ship_shell += p->self_shell;
}

// ---------------------------------------------------------------- the skin

void diver::loadskin(double skin) {
    dress(number_text(skin));
    if (!(skin >= 1 && skin <= 8 && skin == std::trunc(skin))) return;  // other looks keep the modifiers
    const double* row = kSkinRows[static_cast<int>(skin) - 1];
    global.player_add_heath = row[0];
    global.player_add_rotate = row[1];
    global.player_add_speed = row[2];
    global.player_add_oxy = row[3];
    global.player_add_zoom = row[4];
    global.player_add_hide = row[5];
    global.player_add_ship_attack = row[6];
    global.player_add_good_mode = row[7];
}

// ---------------------------------------------------------------- the HUD's notices

bool diver::drop(const char* prefab, Vec2 at) {
    engine::Node* spot = parent();
    if (spot == nullptr) return false;
    std::unique_ptr<engine::Node> made = engine::PrefabRegistry::shared().instance(prefab);
    if (!made) return false;
    hand_dive(*made, dive_context());
    if (engine::Node2D* n = made->as_node2d()) {
        const engine::Node2D* spot2d = spot->as_node2d();
        n->position = spot2d ? spot2d->to_local(at) : at;
    }
    spot->add_child(std::move(made));
    return true;
}

void diver::_on_GUI_meat_down() {
    Profile* p = profile();
    engine::Body* body = skelet_diver();
    if (!active_ || !p || !body || p->meat < 1) return;
    // The item is spent only when it could be dropped.
    if (drop("object/item/meat", body->global_position() + vect * 100.0)) p->meat -= 1;
}

void diver::_on_GUI_anchor_down() {
    Profile* p = profile();
    engine::Body* body = skelet_diver();
    if (!active_ || !p || !body || p->anchor < 1) return;
    if (drop("object/anchor/anchor", body->global_position() - vect * 100.0)) p->anchor -= 1;
}

void diver::_on_GUI_network_down() {
    Profile* p = profile();
    engine::Body* body = skelet_diver();
    if (!active_ || !p || !body || p->network < 1) return;
    if (drop("object/network/network", body->global_position() - vect * 100.0)) p->network -= 1;
}

void diver::publish_position() {
    // Not in the outro, where the boat stands in for the player once the diver is gone.
    Profile* p = profile();
    engine::Body* body = skelet_diver();
    if (p != nullptr && body != nullptr && global.singleplayer != 2) p->position = body->global_position();
}

void diver::_on_GUI_water_diving() {
    Profile* p = profile();
    if (!active_ || p == nullptr) return;
    dive(!p->under_water, false);
}

void diver::dive(bool under, bool force) {
    Profile* p = profile();
    engine::Body* body = skelet_diver();
    if (p == nullptr || body == nullptr) return;
    if (!under && !force && p->lock_diving) return;  // no surfacing beneath the boat
    anim_engine(under ? "under_water" : "above_water", 2);
    audio_diving(under ? 2 : 1);
    if (!under || global.set_effect) set_emitting("puzirk", under);
    // The surface is a layer of its own: only a surfaced diver bumps into the boat's hull, and it swims
    // over the stones and wrecks of the floor.
    body->set_collision_layer_bit(layers::kAboveWater, !under);
    body->set_collision_mask_bit(layers::kAboveWater, !under);
    body->set_collision_mask_bit(layers::kFloor, under);
    if (global.set_shadow)
        if (engine::Node2D* group = skelet_shadow()) group->visible = under;
    z_index = under ? kZUnderWater : kZAboveWater;
    p->under_water = under;
}

// ---------------------------------------------------------------- contacts

void diver::_on_A2D_area_entered(engine::Area& area) {
    Profile* p = profile();
    // A diver on its way out (the target met) touches nothing any more.
    if (!active_ || p == nullptr || is_queued_for_deletion()) return;
    if (area.kind == "ship") {
        p->lock_diving = true;
        transfer();
    } else if (area.kind == "coin" || area.kind == "shest") {
        if (area.kind == "shest") p->item6 = 1;
        engine::Handle<Pickup> find = area.handle<Pickup>();
        if (find && tree())
            tree()->call_deferred([find] {
                if (Pickup* f = find.get()) f->pick_up();
            });
    }
}

void diver::_on_A2D_area_exited(engine::Area& area) {
    Profile* p = profile();
    // The diver removing itself has not swum out from under the boat: the lock stays for the outro.
    if (!active_ || p == nullptr || is_queued_for_deletion()) return;
    if (area.kind == "ship") p->lock_diving = false;
}

void diver::_on_A2D_body_entered(engine::CollisionObject& other) {
    Profile* p = profile();
    engine::Body* body = skelet_diver();
    if (!active_ || p == nullptr || body == nullptr || is_queued_for_deletion()) return;
    if (other.kind == "bullet") {
        p->item4 = 1;
        if (global.debag_dont_kill) return;
        p->heath -= 70;
        p->bleeding = 1;
        if (global.set_blood) drop(kBloodBurst, body->global_position());
    } else if (other.kind == "shark") {
        if (global.set_vibrate) global.start_vibrate(250);
        evil_ob += 1;
        p->bleeding = 1;
    }
}

void diver::_on_A2D_body_exited(engine::CollisionObject& other) {
    if (!active_ || is_queued_for_deletion()) return;
    if (other.kind == "shark") evil_ob -= 1;
}

void register_diver_prefabs() {
    auto& reg = engine::PrefabRegistry::shared();
    reg.add(diver::kPrefab, [] { return std::make_unique<diver>(); });
    reg.add(diver::kBloodBurst, [] { return std::make_unique<Burst>("blood_exp", diver_look::kBloodBurst); });
}
