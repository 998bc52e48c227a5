#include "sea/scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/physics.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "global/collision_layers.h"
#include "global/global.h"
#include "sea/cloud.h"
#include "sea/floor.h"
#include "sea/sea.h"
#include "sea/stones.h"
#include "sea/wave.h"

namespace sea {

using engine::Vec2;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Patches that break up the sand: darker coarse sand, bedrock showing through, beds of pebbles.
struct PatchLook {
    const char* texture;
    Vec2 size;
};
constexpr std::array<PatchLook, 3> kPatches{{
    {"sea/floor/dark_sand.png", {360, 256}},
    {"sea/floor/rock_shelf.png", {420, 300}},
    {"sea/floor/gravel.png", {260, 180}},
}};
constexpr int kPatchCount = 110;

struct BonesLook {
    const char* texture;
    Vec2 size;
};
// The small fish's bones are the commonest, the big fish's the rarest.
constexpr std::array<BonesLook, 6> kBones{{
    {"sea/skeleton/small.png", {90, 44}},
    {"sea/skeleton/small.png", {90, 44}},
    {"sea/skeleton/small.png", {90, 44}},
    {"sea/skeleton/fish.png", {170, 80}},
    {"sea/skeleton/fish.png", {170, 80}},
    {"sea/skeleton/big.png", {280, 130}},
}};

constexpr Vec2 kWreckSize{640, 240};
constexpr Vec2 kWreckShadowOffset{30, 30};
constexpr float kWreckShadowAlpha = 0.35f;

// The disc of floor things lie on, less the start clearing and the wrecks' ground.
FloorRegion sea_region(const std::vector<Vec2>& wrecks, double clearing) {
    FloorRegion r;
    r.shape = FloorRegion::Shape::disc;
    r.extent = kSceneryRadius;
    r.clearing = clearing;
    for (const Vec2& w : wrecks) r.holes.push_back({w, kWreckGround});
    return r;
}

std::unique_ptr<engine::Node2D> make_patches(const FloorRegion& region) {
    auto patches = std::make_unique<engine::Node2D>("patches");
    engine::Random& rng = engine::looks_rng();  // only drawn
    for (int i = 0; i < kPatchCount; ++i) {
        // Mostly dark sand; rock and gravel here and there.
        const int pick = rng.uniform_int(0, 5);
        const PatchLook& look = kPatches[pick < 3 ? 0 : pick < 5 ? 1 : 2];
        // Flat on the floor: mirrored rather than turned, which draws as cheaply as a plain copy.
        auto& patch = patches->emplace_child<engine::Sprite>("patch", look.texture);
        patch.set_texture_size(look.size);
        patch.position = region.random_point(0, rng);
        patch.flip_h = rng.uniform_int(0, 1) == 1;
        patch.flip_v = rng.uniform_int(0, 1) == 1;
        patch.z_index = kFloorZ + 1;
    }
    return patches;
}

// Where the sunken ships lie: each between the two distances from the centre, spread around it.
std::vector<Vec2> wreck_places(int count) {
    std::vector<Vec2> at;
    if (count <= 0) return at;
    engine::Random& rng = engine::rng();
    const double lo = global.space_sunken_ship_pos1, hi = global.space_sunken_ship_pos2;
    const double first = rng.uniform(0.0, kTwoPi);
    for (int i = 0; i < count; ++i) {
        const double angle = first + kTwoPi * i / count + rng.uniform(-0.4, 0.4) * std::numbers::pi / count;
        at.push_back(Vec2::from_angle(angle) * rng.uniform(lo, hi));
    }
    return at;
}

std::unique_ptr<engine::Node2D> make_wrecks(const std::vector<Vec2>& places) {
    auto wrecks = std::make_unique<engine::Node2D>("wrecks");
    engine::Random& rng = engine::rng();
    for (const Vec2& at : places) {
        auto& hull = wrecks->emplace_child<engine::StaticBody>("wreck");
        hull.kind = "wreck";
        hull.position = at;
        hull.rotation = rng.uniform(0.0, kTwoPi);
        hull.set_collision_layer(layers::bit(layers::kFloor));
        hull.set_collision_mask(layers::bit(layers::kDiver) | layers::bit(layers::kShark));
        // The solid hull: its long middle and the narrowing bow.
        hull.add_box({470, 150}, {-55, 0});
        hull.add_box({110, 100}, {230, 0});
        hull.add_circle(36, {290, 0});
        auto& picture = hull.emplace_child<engine::Sprite>("picture", Scenery::kWreck);
        picture.set_texture_size(kWreckSize);
        picture.z_index = kWreckZ;
        if (global.set_shadow) {
            // Its own outline darkened, lying away from the sun on the sand.
            auto& shadow = wrecks->emplace_child<engine::Sprite>("shadow", Scenery::kWreck);
            shadow.set_texture_size(kWreckSize);
            shadow.tint = {0, 0, 0, kWreckShadowAlpha};
            shadow.z_index = kFloorDecoZ;
            global.shadow_process_position(shadow, hull, global.space_sun_pos, kWreckShadowOffset, false);
        }
    }
    return wrecks;
}

// Fish bones on the sand; `global.skelet_data` records where each lies by its name.
std::unique_ptr<engine::Node2D> make_skeletons(const FloorRegion& region, int count) {
    auto bones = std::make_unique<engine::Node2D>("skeletons");
    engine::Random& rng = engine::rng();
    global.skelet_data.clear();
    for (int i = 0; i < count; ++i) {
        const BonesLook& look =
            kBones[static_cast<std::size_t>(rng.uniform_int(0, static_cast<int>(kBones.size()) - 1))];
        const std::string name = "skelet_" + std::to_string(i + 1);
        auto& piece = bones->emplace_child<engine::Sprite>(name, look.texture);
        piece.set_texture_size(look.size);
        piece.position = region.random_point(look.size.x / 2);
        // Lying every way, but mirrored rather than turned, which draws as cheaply as a plain copy.
        piece.flip_h = rng.uniform_int(0, 1) == 1;
        piece.flip_v = rng.uniform_int(0, 1) == 1;
        piece.z_index = kFloorDecoZ + 1;
        global.skelet_data[name] = piece.position;
    }
    return bones;
}

}  // namespace

Scenery::Scenery() : engine::Node2D("scenery") {}

void Scenery::ready() {
    lay_out();
}

void Scenery::lay_out() {
    if (laid_out_) return;
    laid_out_ = true;
    wrecks_ = wreck_places(global.space_sunken_ship_max);
    const FloorRegion ground = sea_region(wrecks_, kStartClearing);

    emplace_child<LitFloor>(kSand, kLight, kFloorHalfSize, kFloorZ);
    add_child(make_patches(sea_region({}, 0)));
    add_child(make_stones(ground, global.space_stone_max, kFloorDecoZ, layers::bit(layers::kFloor),
                          layers::bit(layers::kDiver) | layers::bit(layers::kShark), 0.45));
    add_child(make_wrecks(wrecks_));
    add_child(make_skeletons(ground, global.skelet_i));
    // Plants keep 60 px inside their region: the clearing shrinks by as much so none reaches into it.
    const int plants = global.space_grass_max;
    add_child(
        make_seaweed(sea_region(wrecks_, kStartClearing - 60), ground, plants, std::max(6, plants / 12)));
    // Handed the dive before they enter the tree: they find the water layer through it.
    auto waves = std::make_unique<Waves>();
    hand_dive(*waves, dive_context());
    waves_ = add_child(std::move(waves)).handle<Waves>();
    auto clouds = std::make_unique<Clouds>();
    hand_dive(*clouds, dive_context());
    clouds_ = add_child(std::move(clouds)).handle<Clouds>();
}

int Scenery::children_of(const char* part) const {
    const engine::Node* n = find_child(part);
    return n != nullptr ? static_cast<int>(n->child_count()) : 0;
}

Scenery::Counts Scenery::counts() const {
    Counts c;
    c.stones = children_of("stones");
    c.wrecks = static_cast<int>(wrecks_.size());
    c.skeletons = children_of("skeletons");
    c.seaweed = children_of("seaweed");
    if (const Clouds* clouds = clouds_.get()) c.clouds = clouds->count();
    if (const Waves* waves = waves_.get()) c.waves = waves->count();
    return c;
}

void Scenery::inspect(nlohmann::ordered_json& fields) const {
    const Counts c = counts();
    fields["stones"] = c.stones;
    fields["wrecks"] = c.wrecks;
    fields["skeletons"] = c.skeletons;
    fields["seaweed"] = c.seaweed;
    fields["clouds"] = c.clouds;
    fields["waves"] = c.waves;
    auto& at = fields["wreck_positions"] = nlohmann::ordered_json::array();
    for (const Vec2& w : wrecks_) at.push_back({w.x, w.y});
}

}  // namespace sea
