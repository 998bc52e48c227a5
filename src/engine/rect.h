#pragma once
// An axis-aligned box in pixels (world or screen), used for culling and widget layout.
#include <algorithm>

#include "engine/vec2.h"

namespace engine {

struct Rect {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;

    constexpr Rect() = default;
    constexpr Rect(double x_, double y_, double w_, double h_) : x(x_), y(y_), w(w_), h(h_) {}

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    constexpr double left() const { return x; }
    constexpr double top() const { return y; }
    constexpr double right() const { return x + w; }
    constexpr double bottom() const { return y + h; }
    constexpr Vec2 position() const { return {x, y}; }
    constexpr Vec2 size() const { return {w, h}; }
    constexpr Vec2 center() const { return {x + w * 0.5, y + h * 0.5}; }

    constexpr bool contains(const Vec2& p) const {
        return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
    }
    /// True when the two boxes share some area (touching edges do not count).
    constexpr bool intersects(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    /// The smallest box holding both.
    constexpr Rect merged(const Rect& o) const {
        const double l = std::min(x, o.x), t = std::min(y, o.y);
        const double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    constexpr Rect grown(double by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
    /// The box around a point set, e.g. the four transformed corners of a sprite.
    template <class It>
    static Rect bounding(It first, It last) {
        if (first == last) return {};
        double l = first->x, t = first->y, r = first->x, b = first->y;
        for (It it = first; it != last; ++it) {
            l = std::min(l, it->x);
            t = std::min(t, it->y);
            r = std::max(r, it->x);
            b = std::max(b, it->y);
        }
        return {l, t, r - l, b - t};
    }
};

}  // namespace engine
