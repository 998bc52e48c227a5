#pragma once
// The size of the visible screen area, as the app last reported it.
#include "engine/vec2.h"

namespace engine {

// Width and height in pixels; 1280x720 until the app sets it.
Vec2 visible_screen_size();
void set_visible_screen_size(Vec2 size);

}  // namespace engine
