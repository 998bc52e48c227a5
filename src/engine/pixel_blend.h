#pragma once
// Blending one colour over rows of 32-bit pixels in place, as fast as the processor allows.
#include <cstdint>

namespace engine {

/// Lays `colour` (a pixel of the row's own format) at opacity `alpha` (0 to 255) over `n` pixels: each
/// byte becomes colour's byte x alpha / 255 + byte x (255 - alpha) / 255, both rounded down, which is
/// to the bit what SDL's software renderer gives for a translucent fill.
void blend_pixels(std::uint32_t* row, int n, std::uint32_t colour, int alpha);

}  // namespace engine
