#include "sea/floor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#include "engine/canvas.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "object/grass/grass.h"

namespace sea {

using engine::Vec2;

bool FloorRegion::contains(Vec2 p, double margin) const {
    if (shape == Shape::square) {
        if (std::abs(p.x) >= extent - margin || std::abs(p.y) >= extent - margin) return false;
    } else if (p.length() >= extent - margin) {
        return false;
    }
    if (p.distance_to(clearing_centre) <= clearing + margin) return false;
    return std::none_of(holes.begin(), holes.end(),
                        [&](const Hole& h) { return p.distance_to(h.centre) <= h.radius + margin; });
}

Vec2 FloorRegion::random_point(double margin, engine::Random& rng) const {
    for (;;) {
        Vec2 p;
        if (shape == Shape::square) {
            p = {rng.uniform(-extent + margin, extent - margin),
                 rng.uniform(-extent + margin, extent - margin)};
        } else {
            // Uniform over the disc's area: the square root of a uniform radius fraction.
            const double r = (extent - margin) * std::sqrt(rng.uniform(0.0, 1.0));
            p = Vec2::from_angle(rng.uniform(0.0, 2.0 * std::numbers::pi)) * r;
        }
        if (contains(p, margin)) return p;
    }
}

Vec2 random_spread(double sigma) {
    // Box-Muller: a normal radius along a uniform direction.
    const double u = std::max(engine::rng().uniform(0.0, 1.0), 1e-9);
    const double r = sigma * std::sqrt(-2.0 * std::log(u));
    return Vec2::from_angle(engine::rng().uniform(0.0, 2.0 * std::numbers::pi)) * r;
}

// ---------------------------------------------------------------- the lit sand

LitFloor::LitFloor(std::string sand, std::string light, double half_size, int z)
    : engine::Node2D("floor"), sand_(std::move(sand)), light_(std::move(light)), half_size_(half_size) {
    z_index = z;
}

void LitFloor::process(double delta) {
    drift_ += kDrift * delta;
    drift_ = {std::fmod(drift_.x, kTile), std::fmod(drift_.y, kTile)};
}

double LitFloor::wrap(double v) {
    const double m = std::fmod(v, kTile);
    return m < 0 ? m + kTile : m;
}

Vec2 LitFloor::shift_of(Vec2 drift) {
    return {wrap(std::round(drift.x) - kTile / 2), wrap(std::round(drift.y) - kTile / 2)};
}

template <class F>
void LitFloor::each_tile(const Rect& seen, int extra, F&& f) const {
    const double first = -half_size_ - kTile / 2;
    const double end = half_size_ + kTile;  // tiles start before this
    const double from_x = first + std::max(0.0, std::floor((seen.x - first) / kTile) - extra) * kTile;
    const double from_y = first + std::max(0.0, std::floor((seen.y - first) / kTile) - extra) * kTile;
    for (double y = from_y; y < end && y < seen.y + seen.h; y += kTile)
        for (double x = from_x; x < end && x < seen.x + seen.w; x += kTile) f(Rect{x, y, kTile, kTile});
}

namespace {

// A place of the light as a tile's version number, and back.
std::uint64_t pack(Vec2 shift) {
    return static_cast<std::uint64_t>(shift.x) << 32 | static_cast<std::uint64_t>(shift.y);
}
Vec2 unpack(std::uint64_t v) {
    return {static_cast<double>(v >> 32), static_cast<double>(v & 0xffffffffu)};
}
// How far apart two places of the light are, in pixels along the farther axis, across the tile's seam.
double apart(Vec2 a, Vec2 b) {
    const double dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    return std::max(std::min(dx, LitFloor::kTile - dx), std::min(dy, LitFloor::kTile - dy));
}

}  // namespace

void LitFloor::draw(engine::Canvas& canvas) const {
    const engine::Texture* sand = canvas.textures().get(sand_);
    if (sand == nullptr) return;
    const engine::Texture* light = canvas.textures().get(light_);
    const Rect seen =
        engine::transformed_bounds(canvas.node_transform().affine_inverse(), canvas.visible_world_rect());
    // A tile begun now is painted for where the light will be once it is whole. The first tile, and one
    // fallen behind because frames are drawn seldom (a headless run's pictures), is painted whole for
    // where the light is now.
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
    const engine::Texture* tile =
        canvas.premade_layers() ? tile_.show(canvas, pack(at_once ? now : ahead), paint, at_once) : nullptr;
    if (tile != nullptr) {
        each_tile(seen, 0, [&](Rect r) { canvas.draw_texture(*tile, std::nullopt, r); });
        return;
    }
    // Drawn afresh (on a GPU, or with nothing to draw into): the sand, then the net over it.
    each_tile(seen, 0, [&](Rect r) { canvas.draw_texture(*sand, std::nullopt, r); });
    if (light != nullptr) {
        each_tile(seen, 1, [&](Rect r) {
            canvas.draw_texture(*light, std::nullopt, {r.x + now.x, r.y + now.y, r.w, r.h});
        });
    }
}

// ---------------------------------------------------------------- seaweed

std::unique_ptr<engine::Node2D> make_seaweed(const FloorRegion& region, const FloorRegion& centres, int count,
                                             int meadows) {
    constexpr double kMargin = 60;
    register_grass_prefab();
    auto meadow = std::make_unique<engine::Node2D>("seaweed");
    std::vector<Vec2> at_centre;
    for (int i = 0; i < std::max(meadows, 1); ++i) at_centre.push_back(centres.random_point(100));
    engine::Random& rng = engine::rng();
    for (int i = 0; i < count; ++i) {
        Vec2 at;
        if (i < count / 45) {
            // A ring of plants around the clearing greets the diver at the start.
            do {
                // One draw a statement: the order of the operands of * is the compiler's to choose.
                const double d = rng.uniform(region.clearing + kMargin, region.clearing + 360);
                at = region.clearing_centre + Vec2::from_angle(rng.uniform(0.0, 2.0 * std::numbers::pi)) * d;
            } while (!region.contains(at, kMargin));
        } else if (i % 5 == 0) {
            at = region.random_point(kMargin);
        } else {
            const Vec2 centre = at_centre[static_cast<std::size_t>(
                rng.uniform_int(0, static_cast<int>(at_centre.size()) - 1))];
            int tries = 0;
            do {
                at = centre + random_spread(210);
            } while (!region.contains(at, kMargin) && ++tries < 50);
            if (tries >= 50) at = region.random_point(kMargin);
        }
        std::unique_ptr<engine::Node> piece = engine::PrefabRegistry::shared().instance(grass::kPrefab);
        auto* plant = dynamic_cast<grass*>(piece.get());
        if (!plant) continue;
        plant->position = at;
        meadow->add_child(std::move(piece));
    }
    return meadow;
}

}  // namespace sea
