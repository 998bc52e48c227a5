/*
 * Holds one screen size and pixel ratio for the whole program, replaced together.
 */
#include "engine/screen.h"

#include <cmath>

namespace engine {

namespace {
Vec2 g_visible_size{1280, 720};
double g_pixel_ratio = 1.0;
}  // namespace

Vec2 visible_screen_size() {
    return g_visible_size;
}

double screen_pixel_ratio() {
    return g_pixel_ratio;
}

void set_visible_screen_size(Vec2 size, double pixel_ratio) {
    g_visible_size = size;
    // A NaN, infinite, zero or negative ratio becomes 1, as visible_screen_points() divides by it.
    g_pixel_ratio = std::isfinite(pixel_ratio) && pixel_ratio > 0 ? pixel_ratio : 1.0;
}

}  // namespace engine
