/*
 * Draws a bar in two layers, the back over the whole widget and then the filled part. The value
 * becomes a clamped fraction, the fraction a rectangle grown from the chosen side, and drawing
 * uses that rectangle for both image and plain colour.
 */
#include "engine/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/widget_paint.h"

namespace engine {

using widget_paint::texture_of;

// --- ProgressBar ---

double ProgressBar::fraction() const {
    const double range = max_value - min_value;
    // Written as a negation so that a NaN range is turned away too.
    if (!(range > 0) || !std::isfinite(range)) return 0.0;
    const double f = (value - min_value) / range;
    if (std::isnan(f)) return 0.0;
    // An infinite value ends up here as an empty or a full bar.
    return std::clamp(f, 0.0, 1.0);
}

Rect ProgressBar::fill_rect() const {
    const double f = fraction();
    const double w = size.x, h = size.y;
    switch (fill) {
        case Fill::LeftToRight:
            return {0, 0, w * f, h};
        case Fill::RightToLeft:
            // At a quarter full, a bar 200 wide fills from x = 150 for 50.
            return {w * (1 - f), 0, w * f, h};
        case Fill::TopToBottom:
            return {0, 0, w, h * f};
        case Fill::BottomToTop:
            return {0, h * (1 - f), w, h * f};
    }
    return {};
}

void ProgressBar::draw(Canvas& canvas) const {
    const Color t = effective_tint();
    if (const Texture* back = texture_of(canvas, back_texture)) {
        canvas.draw_texture(*back, std::nullopt, local_rect(), t);
    } else {
        canvas.fill_rect(local_rect(), back_color * t);
    }
    const Rect part = fill_rect();
    if (part.w <= 0 || part.h <= 0) return;
    if (const Texture* tex = texture_of(canvas, fill_texture)) {
        // The image covers the whole bar; only the filled part of it shows.
        const double kx = size.x > 0 ? tex->width() / size.x : 0.0;
        // Texture pixels per ui pixel: a 100-pixel image on a 200-wide bar gives kx = 0.5, so a
        // half-full bar shows its first 50 columns unsquashed.
        const double ky = size.y > 0 ? tex->height() / size.y : 0.0;
        const Rect region{part.x * kx, part.y * ky, part.w * kx, part.h * ky};
        canvas.draw_texture(*tex, region, part, t);
    } else {
        canvas.fill_rect(part, fill_color * t);
    }
}

}  // namespace engine
