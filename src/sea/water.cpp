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
constexpr Color kDepthTint = Color::from_rgba8(16, 92, 158, 140);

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
constexpr std::array<Glint, 5> kGlints{{
    {{120, 90}, {14, 6}, 0.9},
    {{840, 260}, {-10, 9}, 1.3},
    {{420, 610}, {12, -5}, 0.7},
    {{1200, 720}, {-8, -7}, 1.1},
    {{1480, 140}, {9, 11}, 0.8},
}};
constexpr Vec2 kGlintSize{384, 256};
constexpr Vec2 kGlintCell{1700, 1000};

// Shafts of light, spread over the view's width: where, how wide, how their brightness sways.
struct Ray {
    double across;  // fraction of the view's width
    double width;
    double phase;
};
constexpr std::array<Ray, 4> kRays{{{0.08, 220, 0.0}, {0.36, 150, 1.7}, {0.58, 260, 3.1}, {0.84, 180, 4.4}}};

constexpr int kMotes = 36;
constexpr Vec2 kMoteCell{1500, 1000};

}  // namespace

WaterLayer::WaterLayer() : engine::Node2D("water") { z_index = sea::kWaterZ; }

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
    canvas.fill_rect(seen, mix(kSurfaceTint, kDepthTint, static_cast<float>(t)));
    if (t < 1) draw_surface(canvas, seen, 1 - t);
    if (t > 0) draw_depths(canvas, seen, t);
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

// Shafts of sunlight slanting down from the surface, and specks drifting in the water.
void WaterLayer::draw_depths(engine::Canvas& canvas, const Rect& seen, double weight) const {
    if (const engine::Texture* ray = canvas.textures().get(kRay)) {
        for (const Ray& r : kRays) {
            const double a = weight * (0.22 + 0.12 * std::sin(time_ * 0.45 + r.phase));
            // The shafts lean with the sun and shift a little as the view moves, like light from far above.
            const double span = seen.w + r.width;
            const double x = wrap_into(seen.x + r.across * seen.w - seen.x * 0.15 + 18 * std::sin(time_ * 0.2 + r.phase),
                                       seen.x - r.width, span);
            canvas.draw_texture(*ray, std::nullopt, {x, seen.y, r.width, seen.h},
                                Color{1, 1, 1, static_cast<float>(std::max(0.0, a))});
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
