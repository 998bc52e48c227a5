/*
 * Cuts the image and the target box into matching grids of three by three and draws each piece of
 * nonzero size. NineSlicePanel::draw looks its texture up through the canvas on each draw, then
 * passes it on with its own box, or fills that box flat when the lookup gives nothing. Image seams
 * are in image pixels, box seams in the node's local units.
 */
#include "engine/nine_slice.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/canvas.h"
#include "engine/texture_cache.h"

namespace engine {

void draw_nine_slice(Canvas& canvas, const Texture& texture, const Rect& dest, double slice,
                     double slice_size, Color tint) {
    if (dest.w <= 0 || dest.h <= 0) return;
    const double tw = texture.width(), th = texture.height();
    if (slice <= 0 || slice_size <= 0 || 2 * slice >= tw || 2 * slice >= th) {
        canvas.draw_texture(texture, std::nullopt, dest, tint);
        return;
    }
    // Half the box is the most a border may take, so opposite borders never overlap: a 20 by 100
    // box with slice_size 16 gets b = 10, and its middle column has no width.
    const double b = std::min({slice_size, dest.w / 2, dest.h / 2});
    // Columns and rows of the image and of the box: border, middle, border.
    const std::array<double, 4> sx{0, slice, tw - slice, tw};
    const std::array<double, 4> sy{0, slice, th - slice, th};
    std::array<double, 4> dx{dest.x, dest.x + b, dest.right() - b, dest.right()};
    std::array<double, 4> dy{dest.y, dest.y + b, dest.bottom() - b, dest.bottom()};
    // The seams fall on whole output pixels, or the renderer's rounding of each piece leaves a hairline
    // between neighbours.
    const Transform2D& t = canvas.node_transform();
    // Each axis is rounded alone, which only works without rotation, skew or mirroring. With
    // origin 0 and scale 1.5, a seam at 11 lands on 16.5, rounds to 17 and returns as 11.33.
    if (t.x.y == 0 && t.y.x == 0 && t.x.x > 0 && t.y.y > 0) {
        for (double& x : dx) x = (std::round(t.origin.x + x * t.x.x) - t.origin.x) / t.x.x;
        for (double& y : dy) y = (std::round(t.origin.y + y * t.y.y) - t.origin.y) / t.y.y;
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect to{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (to.w <= 0 || to.h <= 0) continue;
            const Rect from{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            canvas.draw_texture(texture, from, to, tint);
        }
    }
}

void NineSlicePanel::draw(Canvas& canvas) const {
    const Color t = effective_tint();
    const Texture* tex = texture.empty() ? nullptr : canvas.textures().get(texture);
    if (tex == nullptr) {
        fill_.draw(canvas, local_rect(), color * t);
        return;
    }
    draw_nine_slice(canvas, *tex, local_rect(), slice, slice_size, color * t);
}

}  // namespace engine
