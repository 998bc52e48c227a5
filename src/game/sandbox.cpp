#include "game/sandbox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/asset_root.h"
#include "engine/canvas.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "global/global.h"
#include "object/grass/grass.h"

namespace sandbox {

namespace {

constexpr double kTile = 512.0;
constexpr int kMeadows = 90;

// Draw orders of the floor's layers; the seaweed and its shadow sit between the stones and the diver.
constexpr int kSandZ = -100;
constexpr int kStoneZ = -15;
constexpr int kDiverShadowZ = 5;
constexpr int kDiverZ = 10;
constexpr Vec2 kDiverSize{166, 94};

struct StoneLook {
    const char* texture;
    Vec2 size;      // image pixels
    double radius;  // of the solid part
};
constexpr std::array<StoneLook, 4> kStones{{
    {"sandbox/stone1.png", {112, 92}, 34},
    {"sandbox/stone2.png", {84, 76}, 27},
    {"sandbox/stone3.png", {132, 104}, 42},
    {"sandbox/stone4.png", {60, 52}, 15},
}};

double uniform(double lo, double hi) {
    return engine::rng().uniform(lo, hi);
}

// A point of the floor away from the walls and out of the start clearing.
Vec2 random_floor_point(double margin) {
    for (;;) {
        const Vec2 p{uniform(-kHalfSize + margin, kHalfSize - margin),
                     uniform(-kHalfSize + margin, kHalfSize - margin)};
        if (p.length() > kClearing + margin) return p;
    }
}

// A normally distributed offset (Box-Muller), for seaweed growing in meadows.
Vec2 spread(double sigma) {
    const double u = std::max(uniform(0.0, 1.0), 1e-9);
    const double r = sigma * std::sqrt(-2.0 * std::log(u));
    const double a = uniform(0.0, 2.0 * std::numbers::pi);
    return Vec2::from_angle(a) * r;
}

bool on_floor(Vec2 p, double margin) {
    return std::abs(p.x) < kHalfSize - margin && std::abs(p.y) < kHalfSize - margin &&
           p.length() > kPlantClearing;
}

// The sand with sunlight focused by the waves on it: a seamless net of light drifting slowly over the
// seamless sand. Both repeat every tile, so one tile of sand with the light at its present offset covers
// the floor with one plain copy per tile instead of the sand and a blended net over every pixel of the
// view. The tile is made again when the light has moved a whole pixel, a band of rows per frame for the
// place the light will have reached when it is finished, so that no frame pays for a whole tile.
class LitFloor : public engine::Node2D {
  public:
    static constexpr const char* kSand = "sandbox/sand.png";
    static constexpr const char* kLight = "sandbox/caustics.png";
    static constexpr Vec2 kDrift{9, 5};  // pixels a second
    static constexpr int kBands = 6;  // the light moves under a pixel while a tile is painted

    LitFloor() : engine::Node2D("floor") { z_index = kSandZ; }

    void process(double delta) override {
        drift_ += kDrift * delta;
        drift_ = {std::fmod(drift_.x, kTile), std::fmod(drift_.y, kTile)};
    }

    void draw(engine::Canvas& canvas) const override {
        const engine::Texture* sand = canvas.textures().get(kSand);
        if (sand == nullptr) return;
        const engine::Texture* light = canvas.textures().get(kLight);
        const Rect seen =
            engine::transformed_bounds(canvas.node_transform().affine_inverse(), canvas.visible_world_rect());
        // A tile begun now is painted for where the light will be once it is whole. The first tile, and
        // one fallen behind because frames are drawn seldom (a headless run's pictures), is painted whole
        // for where the light is now.
        const Vec2 now = shift_of(drift_);
        const Vec2 ahead = shift_of(drift_ + kDrift * ((kBands - 1) * engine::kTickSeconds));
        const std::optional<std::uint64_t> shown = tile_.shown();
        const bool at_once = !shown || apart(unpack(*shown), now) > 2;
        const auto paint = [&](std::uint64_t v) {
            const Vec2 shift = unpack(v);
            canvas.draw_texture(*sand, std::nullopt, {0, 0, kTile, kTile});
            if (light == nullptr) return;
            for (double y : {shift.y - kTile, shift.y})
                for (double x : {shift.x - kTile, shift.x})
                    canvas.draw_texture(*light, std::nullopt, {x, y, kTile, kTile});
        };
        if (const engine::Texture* tile = tile_.show(canvas, pack(at_once ? now : ahead), paint, at_once)) {
            each_tile(seen, 0, [&](Rect r) { canvas.draw_texture(*tile, std::nullopt, r); });
            return;
        }
        // Nothing to draw into here: the sand, then the net over it.
        each_tile(seen, 0, [&](Rect r) { canvas.draw_texture(*sand, std::nullopt, r); });
        if (light != nullptr) {
            each_tile(seen, 1, [&](Rect r) {
                canvas.draw_texture(*light, std::nullopt, {r.x + now.x, r.y + now.y, r.w, r.h});
            });
        }
    }

  private:
    using Rect = engine::Rect;
    static double wrap(double v) {
        const double m = std::fmod(v, kTile);
        return m < 0 ? m + kTile : m;
    }
    // The light's place within a sand tile, in whole pixels.
    static Vec2 shift_of(Vec2 drift) {
        return {wrap(std::round(drift.x) - kTile / 2), wrap(std::round(drift.y) - kTile / 2)};
    }
    // How far apart two places of the light are, in pixels along the farther axis, across the tile's seam.
    static double apart(Vec2 a, Vec2 b) {
        const double dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
        return std::max(std::min(dx, kTile - dx), std::min(dy, kTile - dy));
    }
    static std::uint64_t pack(Vec2 shift) {
        return static_cast<std::uint64_t>(shift.x) << 32 | static_cast<std::uint64_t>(shift.y);
    }
    static Vec2 unpack(std::uint64_t v) {
        return {static_cast<double>(v >> 32), static_cast<double>(v & 0xffffffffu)};
    }
    // Calls f for each sand tile (and `extra` more up and left, for the shifted net) that meets `seen`.
    template <class F>
    static void each_tile(const Rect& seen, int extra, F&& f) {
        constexpr double kFirst = -kHalfSize - kTile / 2;
        constexpr double kEnd = kHalfSize + kTile;  // tiles start before this
        const double from_x = kFirst + std::max(0.0, std::floor((seen.x - kFirst) / kTile) - extra) * kTile;
        const double from_y = kFirst + std::max(0.0, std::floor((seen.y - kFirst) / kTile) - extra) * kTile;
        for (double y = from_y; y < kEnd && y < seen.y + seen.h; y += kTile)
            for (double x = from_x; x < kEnd && x < seen.x + seen.w; x += kTile) f(Rect{x, y, kTile, kTile});
    }

    Vec2 drift_{};
    mutable engine::BandedTarget tile_{static_cast<int>(kTile), static_cast<int>(kTile), true, kBands};
};

std::unique_ptr<engine::Node2D> make_stones(int count) {
    auto stones = std::make_unique<engine::Node2D>("stones");
    for (int i = 0; i < count; ++i) {
        const StoneLook& look = kStones[static_cast<std::size_t>(engine::rng().uniform_int(0, 3))];
        auto& stone = stones->emplace_child<engine::StaticBody>("stone");
        stone.position = random_floor_point(look.radius + 20);
        stone.kind = "stone";
        stone.add_circle(look.radius);
        // Stones are neither turned nor scaled: their shadow is painted in and must keep falling away
        // from the sun, and a picture at its own size is the cheapest to draw.
        auto& picture = stone.emplace_child<engine::Sprite>("picture", look.texture);
        picture.set_texture_size(look.size);
        picture.z_index = kStoneZ;
    }
    return stones;
}

std::unique_ptr<engine::Node2D> make_seaweed(int count) {
    register_grass_prefab();
    auto meadow = std::make_unique<engine::Node2D>("seaweed");
    std::vector<Vec2> centres;
    for (int i = 0; i < kMeadows; ++i) centres.push_back(random_floor_point(100));
    for (int i = 0; i < count; ++i) {
        Vec2 at;
        if (i < count / 45) {
            // A ring of plants around the clearing greets the diver at the start.
            at = Vec2::from_angle(uniform(0.0, 2.0 * std::numbers::pi)) *
                 uniform(kPlantClearing, kPlantClearing + 300);
        } else if (i % 5 == 0) {
            do {
                at = random_floor_point(60);
            } while (!on_floor(at, 60));
        } else {
            const Vec2 centre = centres[static_cast<std::size_t>(engine::rng().uniform_int(0, kMeadows - 1))];
            do {
                at = centre + spread(210);
            } while (!on_floor(at, 60));
        }
        std::unique_ptr<engine::Node> piece = engine::PrefabRegistry::shared().instance(grass::kPrefab);
        auto* plant = dynamic_cast<grass*>(piece.get());
        if (!plant) continue;
        plant->position = at;
        meadow->add_child(std::move(piece));
    }
    return meadow;
}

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
    if (auto it = global.players.find(global.player_name); it != global.players.end() && it->second) {
        if (!global.self_data) global.self_data = it->second;
        return *it->second;
    }
    if (!global.self_data) global.load_first_game();
    if (!global.self_data) {
        global.self_data = std::make_shared<Profile>();
        global.players[global.player_name] = global.self_data;
    }
    return *global.self_data;
}

// The look of the water over the whole view, stretched to the visible screen. The picture is clear in
// the middle, so only its visible strips are drawn: each one placed on whole screen pixels, so that
// neighbours meet without a seam at any screen size.
class WaterView : public engine::ScreenLayer {
  public:
    static constexpr const char* kPicture = "sandbox/vignette.png";

    WaterView() : engine::ScreenLayer("water") {
        std::vector<engine::Rect> parts = engine::visible_strips(engine::asset_path(kPicture), kCell);
        // Unreadable here (it may still load for drawing): the whole picture, as one piece.
        if (parts.empty()) parts.push_back({0, 0, kVignetteSize.x, kVignetteSize.y});
        for (const engine::Rect& part : parts) {
            auto& picture = emplace_child<engine::Sprite>("vignette", kPicture);
            picture.set_texture_size(kVignetteSize);
            picture.region = part;
            picture.centered = false;
            strips_.push_back({picture.handle<engine::Sprite>(), part});
        }
        place();
    }
    void process(double) override { place(); }

  private:
    static constexpr Vec2 kVignetteSize{1280, 720};
    static constexpr int kCell = 20;
    struct Strip {
        engine::Handle<engine::Sprite> sprite;
        engine::Rect part;
    };
    void place() {
        const Vec2 screen = engine::visible_screen_size();
        const Vec2 k{screen.x / kVignetteSize.x, screen.y / kVignetteSize.y};
        for (const Strip& s : strips_) {
            engine::Sprite* p = s.sprite.get();
            if (p == nullptr) continue;
            const double x0 = std::round(s.part.x * k.x), x1 = std::round(s.part.right() * k.x);
            const double y0 = std::round(s.part.y * k.y), y1 = std::round(s.part.bottom() * k.y);
            p->position = {x0, y0};
            p->scale = {(x1 - x0) / s.part.w, (y1 - y0) / s.part.h};
            p->visible = x1 > x0 && y1 > y0;
        }
    }
    std::vector<Strip> strips_;
};

// The root of the scene.
class Scene : public engine::Node2D {
  public:
    Scene() : engine::Node2D("sandbox") {}
    // The window may be resized at any time; the shadow distance follows the visible screen.
    void process(double) override { global.screen_detect(); }
};

}  // namespace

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
    scene->emplace_child<sandbox::LitFloor>();
    scene->add_child(sandbox::make_walls());
    scene->add_child(sandbox::make_stones(global.space_stone_max));
    scene->add_child(sandbox::make_seaweed(global.space_grass_max));
    scene->emplace_child<sandbox::Swimmer>();
    scene->emplace_child<sandbox::WaterView>();
    return scene;
}
