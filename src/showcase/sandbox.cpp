/*
 * Builds a walled square of sea floor with stones, seaweed and one steerable diver.
 * make_sandbox_scene() assembles the node tree; after that Swimmer::process() records the body's
 * position in the profile, asks steering() for a direction, moves the body and refreshes the
 * shadow. Input events only update the stored touch state, which steering() reads later. The
 * profile and the shadow settings come from the shared `global` store.
 */
#include "showcase/sandbox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/asset_root.h"
#include "engine/canvas.h"
#include "engine/overlay.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "global/global.h"
#include "sea/floor.h"
#include "sea/stones.h"

namespace sandbox {

namespace {

constexpr int kMeadows = 90;

// Draw orders of the floor's layers; the seaweed and its shadow sit between the stones and the diver.
constexpr int kSandZ = -100;
constexpr int kStoneZ = -15;
constexpr int kDiverShadowZ = 5;
constexpr int kDiverZ = 10;
constexpr Vec2 kDiverSize{166, 94};

// The square of floor within the walls, less the start clearing: where stones lie and meadows grow.
sea::FloorRegion floor_region(double clearing) {
    sea::FloorRegion r;
    r.shape = sea::FloorRegion::Shape::square;
    r.extent = kHalfSize;
    r.clearing = clearing;
    return r;
}

// Each wall's centre lies half its thickness outside the floor, so its inner face falls on the
// edge: with a half size of 1000 the centre is at 1100. The span adds a thickness at both ends,
// here 2400 in all, so the boxes overlap at the corners and leave no gap.
std::unique_ptr<engine::Node2D> make_walls() {
    auto walls = std::make_unique<engine::Node2D>("walls");
    const double thick = 200.0;
    const double span = 2 * kHalfSize + 2 * thick;
    const std::array<std::pair<Vec2, Vec2>, 4> sides{{
        {{0, -kHalfSize - thick / 2}, {span, thick}},
        {{0, kHalfSize + thick / 2}, {span, thick}},
        {{-kHalfSize - thick / 2, 0}, {thick, span}},
        {{kHalfSize + thick / 2, 0}, {thick, span}},
    }};
    for (const auto& [at, size] : sides) {
        auto& wall = walls->emplace_child<engine::StaticBody>("wall");
        wall.kind = "wall";
        wall.position = at;
        wall.add_box(size);
    }
    return walls;
}

// The profile the diver writes its position into.
Profile& signed_in_profile() {
    // A profile listed under the player's name wins; self_data is filled from it only when empty,
    // not replaced.
    if (auto it = global.players.find(global.player_name); it != global.players.end() && it->second) {
        if (!global.self_data) global.self_data = it->second;
        return *it->second;
    }
    if (!global.self_data) global.load_first_game();
    // The caller gets a reference, so a profile must exist even if loading produced none. Listing
    // the blank one under the player's name lets the next call find it in the first branch.
    if (!global.self_data) {
        global.self_data = std::make_shared<Profile>();
        global.players[global.player_name] = global.self_data;
    }
    return *global.self_data;
}

// The look of the water over the whole view, stretched to the visible screen.
class WaterView : public engine::ScreenLayer {
  public:
    static constexpr const char* kPicture = "sandbox/vignette.png";

    WaterView() : engine::ScreenLayer("water") {
        emplace_child<engine::Overlay>("vignette", kPicture, kVignetteSize);
    }

  private:
    static constexpr Vec2 kVignetteSize{1280, 720};
};

// The root of the scene.
class Scene : public engine::Node2D {
  public:
    Scene() : engine::Node2D("sandbox") {}
    // The window may be resized at any time; the shadow distance follows the visible screen.
    void process(double) override { global.screen_detect(); }
};

}  // namespace

// The shadow is a sibling of the body, not its child, so the body's movement does not carry it
// along and process() has to place it anew. Skin and camera hang under the body and follow it.
Swimmer::Swimmer() : engine::Node2D("diver") {
    auto& shadow = emplace_child<engine::Sprite>("shadow", "sandbox/swimmer_shadow.png");
    shadow.set_texture_size(kDiverSize);
    shadow.z_index = kDiverShadowZ;
    auto& body = emplace_child<engine::Body>("body");
    body.kind = "diver";
    body.add_circle(26);
    auto& skin = body.emplace_child<engine::Sprite>("skin", "sandbox/swimmer.png");
    skin.set_texture_size(kDiverSize);
    skin.z_index = kDiverZ;
    auto& camera = body.emplace_child<engine::Camera>("camera");
    shadow_ = shadow.handle<engine::Sprite>();
    body_ = body.handle<engine::Body>();
    skin_ = skin.handle<engine::Sprite>();
    camera_ = camera.handle<engine::Camera>();
}

void Swimmer::ready() {
    camera().make_current();
    signed_in_profile().position = body().global_position();
    if (global.set_shadow) {
        global.shadow_process(shadow(), skin(), global.space_sun_pos, kShadowOffset, true);
    } else {
        shadow().visible = false;
    }
}

// The result is a direction of any length, zero when nothing is pressed or opposite keys cancel. A
// held touch overrides the keys and is measured from the screen's centre: on a 1280 by 720 screen
// a touch at (940, 360) gives (300, 0), to the right.
Vec2 Swimmer::steering() const {
    if (touching_) return touch_at_ - engine::visible_screen_size() * 0.5;
    const engine::Input& in = engine::Input::shared();
    Vec2 d{};
    if (in.is_action_pressed("ui_left")) d.x -= 1;
    if (in.is_action_pressed("ui_right")) d.x += 1;
    if (in.is_action_pressed("ui_up")) d.y -= 1;
    if (in.is_action_pressed("ui_down")) d.y += 1;
    return d;
}

// Only the finger with index 0 steers. Its touch stays in force between events, so a still finger
// keeps the diver swimming until it is released.
void Swimmer::input(const engine::InputEvent& event) {
    if (!event.is_touch() || event.index != 0) return;
    switch (event.type) {
        case engine::InputType::TouchPress:
        case engine::InputType::TouchDrag:
            touching_ = true;
            touch_at_ = event.position;
            break;
        case engine::InputType::TouchRelease:
            touching_ = false;
            break;
        default:
            break;
    }
}

void Swimmer::process(double) {
    engine::Body& b = body();
    Profile& profile = signed_in_profile();
    const Vec2 here = b.global_position();
    profile.position = here;

    const Vec2 wanted = steering();
    // Zero has no direction to normalise, so no move is made then. Otherwise the target lies
    // kSteerReach away however far the touch is from the centre; left and up together give about
    // (-0.71, -0.71) times that reach.
    if (wanted.length() > 0) {
        global.move_and_rotation(b, here + wanted.normalized() * kSteerReach, kSwimSpeed, kSwimTurn);
    }
    if (global.set_shadow) {
        global.shadow_process(shadow(), skin(), global.space_sun_pos, kShadowOffset, true);
    } else {
        shadow().visible = false;
    }
}

}  // namespace sandbox

std::unique_ptr<engine::Node> make_sandbox_scene() {
    global.screen_detect();
    auto scene = std::make_unique<sandbox::Scene>();
    scene->emplace_child<sea::LitFloor>("sandbox/sand.png", "sandbox/caustics.png", sandbox::kHalfSize,
                                        sandbox::kSandZ);
    scene->add_child(sandbox::make_walls());
    scene->add_child(sea::make_stones(sandbox::floor_region(sandbox::kClearing), global.space_stone_max,
                                      sandbox::kStoneZ));
    // Both regions are the same square and differ only in how much is left clear around the start.
    scene->add_child(sea::make_seaweed(sandbox::floor_region(sandbox::kPlantClearing - 60),
                                       sandbox::floor_region(sandbox::kClearing), global.space_grass_max,
                                       sandbox::kMeadows));
    scene->emplace_child<sandbox::Swimmer>();
    scene->emplace_child<sandbox::WaterView>();
    return scene;
}
