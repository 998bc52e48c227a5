/*
 * Draws a widget's image with one draw_texture call, where contain shrinks the target rectangle,
 * cover shrinks the source part and stretch leaves both whole.
 */
#include "engine/picture.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/widget_paint.h"

namespace engine {

using widget_paint::texture_of;

// --- Picture ---

void Picture::draw(Canvas& canvas) const {
    const Texture* tex = texture_of(canvas, texture);
    // Positive sizes here keep the ratios below, and cover's division by k, away from zero.
    if (!tex || size.x <= 0 || size.y <= 0 || tex->width() <= 0 || tex->height() <= 0) return;
    const Color t = effective_tint();
    const double iw = tex->width(), ih = tex->height();
    switch (fit) {
        case Fit::stretch:
            canvas.draw_texture(*tex, std::nullopt, local_rect(), t);
            return;
        case Fit::contain: {
            // The smaller ratio fits both sides: a 200x100 image in a 100x100 box gets k 0.5 and
            // lands 100x50 at y 25.
            const double k = std::min(size.x / iw, size.y / ih);
            const Vec2 s{iw * k, ih * k};
            canvas.draw_texture(*tex, std::nullopt, {(size.x - s.x) / 2, (size.y - s.y) / 2, s.x, s.y}, t);
            return;
        }
        case Fit::cover: {
            // The part of the image with the box's shape, from its middle.
            const double k = std::max(size.x / iw, size.y / ih);
            // Box size in image pixels: for that same pair k is 1, so the middle 100x100 from x 50
            // is shown.
            const Vec2 part{size.x / k, size.y / k};
            canvas.draw_texture(*tex, Rect{(iw - part.x) / 2, (ih - part.y) / 2, part.x, part.y},
                                local_rect(), t);
            return;
        }
    }
}

}  // namespace engine
