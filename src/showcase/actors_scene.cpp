#include "showcase/actors_scene.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "GUI/gui.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "global/collision_layers.h"
#include "global/global.h"
#include "object/actors.h"
#include "object/diver/diver.h"
#include "object/ship/ship.h"
#include "sea/coin.h"
#include "sea/divers.h"
#include "sea/shark.h"
#include "sea/water.h"

namespace {

using engine::Vec2;

constexpr double kTwoPi = 2 * std::numbers::pi;
// The showcase stays near the centre: the boat wanders within this radius and turns back 300 px inside.
constexpr int kShowRadius = 900;
// Sharks circle between these distances from the centre, where the boat's ray finds them.
constexpr double kOrbitMin = 330, kOrbitMax = 640;
constexpr double kRespawnSeconds = 4.0;

double uniform(double lo, double hi) {
    return engine::rng().uniform(lo, hi);
}

// Sunlit sand, tiled over what the camera sees, with the light net of the sandbox laid over it.
class SandFloor : public engine::Node2D {
  public:
    SandFloor() : engine::Node2D("floor") { z_index = -100; }
    void draw(engine::Canvas& canvas) const override {
        const engine::Texture* sand = canvas.textures().get("sandbox/sand.png");
        const engine::Texture* light = canvas.textures().get("sandbox/caustics.png");
        const engine::Rect seen = canvas.visible_world_rect();
        constexpr double kTile = 512;
        // Counted in whole tiles from the one at the top left of the view.
        const double top = std::floor(seen.y / kTile), left = std::floor(seen.x / kTile);
        const double rows = std::ceil(seen.bottom() / kTile) - top;
        const double columns = std::ceil(seen.right() / kTile) - left;
        for (int row = 0; row < rows; ++row) {
            const double y = (top + row) * kTile;
            for (int column = 0; column < columns; ++column) {
                const double x = (left + column) * kTile;
                // A pixel of overlap: under a zoom the tiles' edges fall between pixels and would show seams.
                const engine::Rect r{x, y, kTile + 1, kTile + 1};
                if (sand != nullptr) canvas.draw_texture(*sand, std::nullopt, r);
                if (light != nullptr) canvas.draw_texture(*light, std::nullopt, r);
            }
        }
    }
};

// The water over the floor: a sheet of blue above an under-water diver and below a surfaced one.
class ActorsWater : public WaterLayer {
  public:
    ActorsWater() { z_index = -1; }
    void draw(engine::Canvas& canvas) const override {
        const bool under = view() == "under_water";
        canvas.fill_rect(canvas.visible_world_rect(), under ? engine::Color{0.08f, 0.36f, 0.5f, 0.34f}
                                                            : engine::Color{0.1f, 0.42f, 0.55f, 0.24f});
    }
};

// A shark circling the centre; one struck by a harpoon swims off and is gone.
class Cruiser : public Shark {
  public:
    Cruiser(double orbit, double angle, double pace) : orbit_(orbit), angle_(angle), pace_(pace) {
        auto& picture = emplace_child<engine::Sprite>("picture", "game/actors/shark.png");
        picture.set_texture_size({180, 70});
        picture.offset = {-10, 0};
        picture.z_index = -4;
        auto& shadow = emplace_child<engine::Sprite>("shadow", "game/actors/shark_shadow.png");
        shadow.set_texture_size({180, 70});
        shadow.offset = {-10, 0};
        shadow.z_index = -9;
        shadow_ = shadow.handle<engine::Sprite>();
        auto& hurt = emplace_child<engine::Area>("hurt");
        hurt.add_circle(40);
        hurt.set_collision_layer(0);
        hurt.set_collision_mask(layers::bit(layers::kBullet));
        hurt.body_entered.connect(*this, [this](engine::CollisionObject& other) {
            if (other.kind == "bullet") queue_free();
        });
        position = Vec2::from_angle(angle) * orbit;
        rotation = angle + std::numbers::pi / 2;
    }
    void process(double delta) override {
        angle_ += pace_ * delta;
        const Vec2 ahead = Vec2::from_angle(angle_ + 0.35) * orbit_;
        global.move_and_rotation(*this, ahead, global.shark_speed_static, global.shark_angle);
        if (engine::Sprite* s = shadow_.get()) {
            if (global.set_shadow) {
                global.shadow_process(*s, *this, global.space_sun_pos, {30, 30}, false);
            } else {
                s->visible = false;
            }
        }
    }

  private:
    double orbit_, angle_, pace_;
    engine::Handle<engine::Sprite> shadow_;
};

class ActorsScene : public engine::Node2D {
  public:
    explicit ActorsScene(const ActorsOptions& options)
        : engine::Node2D("actors"), options_(options), dive_(std::make_shared<DiveContext>()) {}

    /// Adds a part of the showcase, handed its dive first as the dive driver does with its parts.
    template <class T>
    T& join(std::unique_ptr<T> part) {
        hand_dive(*part, dive_);
        return add_child(std::move(part));
    }
    const std::shared_ptr<DiveContext>& dive() const { return dive_; }
    engine::Handle<ship> boat;
    engine::Handle<Divers> spawner;
    engine::Handle<engine::Node2D> sea;

    void ready() override {
        if (options_.lineup) {
            line_up();
            return;
        }
        if (ship* b = boat.get())
            if (engine::Body* hull = b->KB2D()) hull->position = {0, 0};  // beside the diver, not at the edge
        for (int i = 0; i < options_.sharks; ++i) add_shark(i * kTwoPi / std::max(1, options_.sharks));
        if (Divers* s = spawner.get()) s->generate_diver();
        if (options_.under_water)
            if (HudPort* gui = hud()) gui->_on_diving_pressed();
    }

    void process(double delta) override {
        global.screen_detect();
        global.game_time_s += delta;
        if (options_.lineup) return;
        int sharks = 0;
        engine::Node2D* water = sea.get();
        if (water == nullptr) return;
        for (const auto& c : water->children())
            if (dynamic_cast<Cruiser*>(c.get()) && !c->is_queued_for_deletion()) ++sharks;
        respawn_ -= delta;
        if (sharks < options_.sharks && respawn_ <= 0) {
            add_shark(uniform(0, kTwoPi));
            respawn_ = kRespawnSeconds;
        }
    }

    void input(const engine::InputEvent& e) override {
        if (e.is_action_pressed("ui_space")) {
            if (HudPort* gui = hud()) gui->_on_diving_pressed();
            if (tree()) tree()->set_input_as_handled();
        } else if (e.type == engine::InputType::KeyPress && e.key == SDLK_TAB && !e.repeat) {
            Profile* p = global.self_data.get();
            diver* d = dive_->diver_node.get();
            if (p && d) {
                p->skin = std::fmod(p->skin, 8.0) + 1;
                d->loadskin(p->skin);
                d->zoom_set();
            }
        }
    }

  private:
    HudPort* hud() const { return dive_->hud_port(); }

    // Two rows of four, looks 1 to 4 above and 5 to 8 below, each named by its number.
    void line_up() {
        auto& row = emplace_child<engine::Node2D>("lineup");
        for (int look = 1; look <= 8; ++look) {
            std::unique_ptr<diver> d = engine::PrefabRegistry::shared().instance_as<diver>(diver::kPrefab);
            if (!d) return;
            d->position = {-480.0 + 320.0 * ((look - 1) % 4), look <= 4 ? -110.0 : 190.0};
            diver& added = row.add_child(std::move(d));
            added.init({0, 0});
            added.loadskin(look);
            if (engine::Label* label = added.name_label()) label->text = std::to_string(look);
            // The divers share one profile and its remembered states: each is sent down and set
            // swimming by hand.
            if (Profile* p = global.self_data.get()) p->under_water = false;
            added._on_GUI_water_diving();
            added.speed = 0;  // strokes on the spot
            if (engine::AnimationPlayer* a = added.anim()) {
                a->play("dunamiconwater");
                a->seek(0.13 * look);
            }
        }
        auto& cam = emplace_child<engine::Camera>("Cam");
        cam.position = {0, 40};
        cam.make_current();
    }
    void add_shark(double angle) {
        engine::Node2D* water = sea.get();
        if (water == nullptr) return;
        const double orbit = uniform(kOrbitMin, kOrbitMax);
        const double speed = uniform(0.25, 0.4);  // one draw a statement: the same order with every compiler
        const double pace = (uniform(0, 1) < 0.5 ? -1 : 1) * speed;
        water->emplace_child<Cruiser>(orbit, angle, pace);
    }

    ActorsOptions options_;
    std::shared_ptr<DiveContext> dive_;
    double respawn_ = kRespawnSeconds;
};

// The actors read a profile: the signed-in one, else a first game for "Diver".
void sign_in() {
    if (auto it = global.players.find(global.player_name); it != global.players.end() && it->second) {
        if (!global.self_data) global.self_data = it->second;
        return;
    }
    if (global.player_name.empty()) global.player_name = "Diver";
    global.load_first_game();
}

}  // namespace

std::unique_ptr<engine::Node> make_actors_scene(const ActorsOptions& options) {
    register_actor_prefabs();
    global.screen_detect();
    sign_in();
    Profile& p = *global.self_data;
    if (options.skin) p.skin = *options.skin;
    p.bullet = 999;
    p.rules = 1;  // the showcase opens on the actors, not on the dive's rules panel
    // Play, without an ending: bites and harpoons still hurt, but nobody dies and nothing is booked.
    global.clear_global();
    global.singleplayer = 1;
    global.debag_dont_kill = true;
    if (options.zoom) global.debag_zoom_max = *options.zoom;
    global.sp_coin_target = 1000000000;
    global.space_radius_map = kShowRadius;
    global.ship_move_pause = 2;
    global.ship_rand_time1 = 5;
    global.ship_rand_time2 = 9;
    global.ship_speed = 1.2;
    global.ship_angle = 0.012;
    global.ship_attack_on = true;

    auto scene = std::make_unique<ActorsScene>(options);
    scene->dive()->hud = scene->join(std::make_unique<GUI>()).handle();
    scene->emplace_child<SandFloor>();
    if (options.lineup) {
        scene->emplace_child<ActorsWater>().watervisible("under_water");
        return scene;
    }
    auto& sea = scene->emplace_child<engine::Node2D>("sea");
    scene->sea = sea.handle<engine::Node2D>();
    for (int i = 0; i < options.coins; ++i) {
        const double r = uniform(260, 1300);
        const double a = uniform(0, kTwoPi);
        auto& coin = sea.emplace_child<Coin>(engine::rng().uniform_int(1, 9));
        coin.position = Vec2::from_angle(a) * r;
        auto& picture = coin.emplace_child<engine::Sprite>("picture", "game/actors/coin.png");
        picture.set_texture_size({28, 28});
        picture.z_index = -6;
    }
    scene->dive()->water = scene->emplace_child<ActorsWater>().handle<WaterLayer>();
    if (std::unique_ptr<ship> boat = engine::PrefabRegistry::shared().instance_as<ship>(ship::kPrefab))
        scene->boat = scene->join(std::move(boat)).handle<ship>();
    scene->spawner = scene->join(std::make_unique<Divers>()).handle<Divers>();
    return scene;
}
