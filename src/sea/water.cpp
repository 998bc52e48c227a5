#include "sea/water.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/canvas.h"
#include "global/global.h"
#include "sea/sea.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

constexpr Color kSurfaceTint = Color::from_rgba8(176, 232, 240, 64);
constexpr Color kDepthTint = Color::from_rgba8(8, 78, 150, 140);
constexpr Color kSunlight = Color::from_rgba8(226, 250, 255);
constexpr int kTile = 256;

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// `v` brought into [lo, lo + span).
double wrap_into(double v, double lo, double span) {
    const double m = std::fmod(v - lo, span);
    return lo + (m < 0 ? m + span : m);
}

// Glints on the surface: where each lies in a cell of the world, how it drifts, how fast it pulses.
struct Glint {
    Vec2 at;
    Vec2 drift;
    double pulse;
};
constexpr std::array<Glint, 3> kGlints{{
    {{120, 90}, {14, 6}, 0.9},
    {{840, 420}, {-10, 9}, 1.3},
    {{1380, 160}, {9, 11}, 0.8},
}};
constexpr Vec2 kGlintSize{288, 192};
constexpr Vec2 kGlintCell{1700, 1000};

// Shafts of light, spread over the view's width: where, how wide, how their brightness sways. Each is
// drawn as rows of upright bands, brightest in the middle and dimmer toward both sides in small steps,
// every row fainter than the one above it, so the shaft fades as it goes down. (Leaning shafts would
// show their rows as steps.)
struct Ray {
    double across;  // fraction of the view's width
    double width;
    double phase;
};
constexpr std::array<Ray, 3> kRays{{{0.12, 170, 0.0}, {0.47, 110, 1.7}, {0.78, 200, 3.1}}};
constexpr int kRayRows = 10;
constexpr std::array<float, 5> kRayBands{0.2f, 0.55f, 1.0f, 0.55f, 0.2f};

constexpr int kMotes = 36;
constexpr Vec2 kMoteCell{1500, 1000};

}  // namespace

WaterLayer::WaterLayer() : engine::Node2D("water") {
    z_index = sea::kWaterZ;
}

void WaterLayer::watervisible(std::string_view view) {
    if (view == "above_water" || view == "under_water") view_ = std::string(view);
}

void WaterLayer::process(double delta) {
    const double target = view_ == "under_water" ? 1.0 : 0.0;
    const double step = delta / kFade;
    mix_ = mix_ < target ? std::min(target, mix_ + step) : std::max(target, mix_ - step);
    if (global.set_effect) time_ += delta;
}

void WaterLayer::draw(engine::Canvas& canvas) const {
    const Rect seen =
        engine::transformed_bounds(canvas.node_transform().affine_inverse(), canvas.visible_world_rect());
    // An eased fade, so neither look snaps in or out.
    const double t = mix_ * mix_ * (3 - 2 * mix_);
    cover(canvas, water_tile_, water_painted_, seen, mix(kSurfaceTint, kDepthTint, static_cast<float>(t)));
    if (t < 1) draw_surface(canvas, seen, 1 - t);
    if (t > 0) draw_depths(canvas, seen, t);
}

void WaterLayer::cover(engine::Canvas& canvas, std::unique_ptr<engine::Texture>& tile, Color& painted,
                       const Rect& r, Color colour) const {
    if (colour.a8() == 0 || r.w <= 0 || r.h <= 0) return;
    if (canvas.tint_rect(r, colour)) return;
    if (!canvas.premade_layers()) {
        canvas.fill_rect(r, colour);  // a GPU's fill samples no texture
        return;
    }
    const Color solid{colour.r, colour.g, colour.b, 1};
    if (!tile && !no_tiles_) {
        tile = canvas.make_target(kTile, kTile, true);
        no_tiles_ = !tile;
    }
    if (tile && !(painted == solid)) {
        if (canvas.draw_into(*tile, [&] { canvas.fill_rect({0, 0, kTile, kTile}, solid); })) {
            painted = solid;
        } else {
            tile.reset();
            no_tiles_ = true;
        }
    }
    if (!tile) {
        canvas.fill_rect(r, colour);
        return;
    }
    // Copies of the tile at its own size, whole pixels wide and high (plain copies, unscaled at the
    // game's usual view scale).
    const Color fade{1, 1, 1, colour.a};
    const double right = r.x + std::ceil(r.w), bottom = r.y + std::ceil(r.h);
    // Counted in whole tiles, the last one cut to what is left.
    const double across = std::ceil(std::ceil(r.w) / kTile), down = std::ceil(std::ceil(r.h) / kTile);
    double y = r.y;
    for (int row = 0; row < down; ++row, y += kTile) {
        const double h = std::min<double>(kTile, bottom - y);
        double x = r.x;
        for (int column = 0; column < across; ++column, x += kTile) {
            const double w = std::min<double>(kTile, right - x);
            canvas.draw_texture(*tile, Rect{0, 0, w, h}, {x, y, w, h}, fade);
        }
    }
}

// Bright patches of sky light, fixed to the water and drifting with it, pulsing slowly.
void WaterLayer::draw_surface(engine::Canvas& canvas, const Rect& seen, double weight) const {
    const engine::Texture* glint = canvas.textures().get(kGlint);
    if (glint == nullptr) return;
    for (const Glint& g : kGlints) {
        const double a = weight * (0.35 + 0.25 * std::sin(time_ * g.pulse + g.at.x));
        if (a <= 0.01) continue;
        const Vec2 p = g.at + g.drift * time_;
        // Each glint repeats every cell; the copy that falls in the view (or just off it) is drawn.
        const double x = wrap_into(p.x, seen.x - kGlintSize.x, std::max(kGlintCell.x, seen.w + kGlintSize.x));
        const double y = wrap_into(p.y, seen.y - kGlintSize.y, std::max(kGlintCell.y, seen.h + kGlintSize.y));
        canvas.draw_texture(*glint, std::nullopt, {x, y, kGlintSize.x, kGlintSize.y},
                            Color{1, 1, 1, static_cast<float>(a)});
    }
}

// Shafts of sunlight slanting down from the surface, and motes drifting in the water.
void WaterLayer::draw_depths(engine::Canvas& canvas, const Rect& seen, double weight) const {
    for (const Ray& r : kRays) {
        const double a = weight * (0.16 + 0.07 * std::sin(time_ * 0.45 + r.phase));
        if (a <= 0.01) continue;
        // The shafts shift a little as the view moves, like light from far above, and sway slowly.
        const double span = seen.w + r.width;
        const double x =
            wrap_into(seen.x + r.across * seen.w - seen.x * 0.15 + 18 * std::sin(time_ * 0.2 + r.phase),
                      seen.x - r.width, span);
        const double row_h = std::ceil(seen.h / kRayRows);
        for (int k = 0; k < kRayRows; ++k) {
            const double y = seen.y + k * row_h;
            const auto fade = static_cast<float>(a * (1.0 - 0.8 * k / kRayRows));
            if (fade * kRayBands.front() < 0.01f) break;
            const double band = std::round(r.width / kRayBands.size());
            Color c = kSunlight;
            for (std::size_t b = 0; b < kRayBands.size(); ++b) {
                c.a = fade * kRayBands[b];
                cover(canvas, light_tile_, light_painted_, {x + b * band, y, band, row_h}, c);
            }
        }
    }
    if (!global.set_effect) return;
    const engine::Texture* mote = canvas.textures().get(kMote);
    if (mote == nullptr) return;
    for (int i = 0; i < kMotes; ++i) {
        // A fixed scatter (a cheap hash of the index), drifting with the current and bobbing.
        const double fx = std::fmod(i * 0.618034 + 0.13, 1.0), fy = std::fmod(i * 0.414214 + 0.37, 1.0);
        const double size = 6 + 10 * std::fmod(i * 0.7548777, 1.0);
        const Vec2 p{fx * kMoteCell.x + time_ * (6 + 4 * fy) + 8 * std::sin(time_ * 0.9 + i),
                     fy * kMoteCell.y + time_ * (3 + 3 * fx) + 6 * std::cos(time_ * 0.7 + i * 1.3)};
        const double x = wrap_into(p.x, seen.x - size, std::max(kMoteCell.x, seen.w + size));
        const double y = wrap_into(p.y, seen.y - size, std::max(kMoteCell.y, seen.h + size));
        if (x > seen.right() || y > seen.bottom()) continue;
        const double a = weight * (0.35 + 0.3 * std::sin(time_ * 1.3 + i * 2.1));
        if (a <= 0.02) continue;
        canvas.draw_texture(*mote, std::nullopt, {x, y, size, size}, Color{1, 1, 1, static_cast<float>(a)});
    }
}
