#pragma once
// What the widgets' drawing shares (inside the engine's widget files only).
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/canvas.h"
#include "engine/font.h"
#include "engine/rect.h"
#include "engine/texture_cache.h"
#include "engine/vec2.h"

namespace engine::widget_paint {

// Widgets drawn from an image that may be missing draw nothing rather than failing.
inline const Texture* texture_of(Canvas& canvas, const std::string& asset) {
    return asset.empty() ? nullptr : canvas.textures().get(asset);
}

inline int to_pixels(double ui, double scale) {
    return static_cast<int>(std::lround(std::max(ui * scale, 0.0)));
}

// The text of a label or caption placed inside a box by alignment.
inline Rect place(Vec2 block, Vec2 box, HAlign h, VAlign v) {
    const double x = h == HAlign::Left     ? 0.0
                     : h == HAlign::Center ? (box.x - block.x) * 0.5
                                           : box.x - block.x;
    const double y = v == VAlign::Top ? 0.0 : v == VAlign::Center ? (box.y - block.y) * 0.5 : box.y - block.y;
    return {x, y, block.x, block.y};
}

}  // namespace engine::widget_paint
