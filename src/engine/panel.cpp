#include "engine/panel.h"

#include "engine/canvas.h"
#include "engine/widget_paint.h"

namespace engine {

using widget_paint::texture_of;

// --- Panel ---

void Panel::draw(Canvas& canvas) const {
    const Color t = effective_tint();
    if (const Texture* tex = texture_of(canvas, texture)) {
        canvas.draw_texture(*tex, std::nullopt, local_rect(), t);
    } else {
        // Also where the image is missing, so the panel is still there.
        fill_.draw(canvas, local_rect(), color * t);
    }
    if (border_width > 0 && border_color.a > 0)
        canvas.draw_rect(local_rect(), border_color * t, border_width);
}

}  // namespace engine
