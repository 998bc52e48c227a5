#pragma once
// Laying a picture turned, stretched or mirrored over rows of 32-bit pixels in place, in one pass: each
// covered pixel is read from the picture where the map sends its centre, tinted and laid over.
#include <cstdint>

namespace engine {

/// Where the centre of the output pixel (x, y) falls in the picture, in picture pixels:
/// u = ux (x + 0.5) + uy (y + 0.5) + u0, and v likewise.
struct PictureMap {
    double ux, uy, u0;
    double vx, vy, v0;
};

/// A w x h picture of premultiplied pixels (`picture_pitch` bytes a row), its alpha in the byte at
/// `alpha_shift`, laid over the output pixels of columns [x0, x1) and rows [y0, y1) of `out` (`out_pitch`
/// bytes a row, the same byte order) where `map` sends them into the picture. Each byte of the
/// picture's pixel is first multiplied by the same byte of `tint` (/255; all ones leaves it alone), then
/// out becomes pixel + out x (255 - alpha) / 255. `smooth` blends the four nearest pixels (the picture
/// fading out over half a pixel beyond its edge) instead of taking the nearest.
void turned_over_pixels(std::uint32_t* out, int out_pitch, int x0, int y0, int x1, int y1,
                        const std::uint32_t* picture, int picture_pitch, int w, int h, const PictureMap& map,
                        std::uint32_t tint, int alpha_shift, bool smooth);

}  // namespace engine
