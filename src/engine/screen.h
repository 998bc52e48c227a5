#pragma once
// The size of the visible screen area, as the app last reported it.
#include "engine/vec2.h"

namespace engine {

// Width and height in pixels; 1280x720 until the app sets it.
Vec2 visible_screen_size();
/// Screen pixels per point of the window: what a browser calls the device pixel ratio (a phone's page of
/// 844x390 CSS pixels is drawn on 2532x1170 pixels at 3), 1 on most desktops.
double screen_pixel_ratio();
void set_visible_screen_size(Vec2 size, double pixel_ratio = 1.0);

/// The visible screen in points (CSS pixels in a browser).
inline Vec2 visible_screen_points() {
    return visible_screen_size() / screen_pixel_ratio();
}

}  // namespace engine
