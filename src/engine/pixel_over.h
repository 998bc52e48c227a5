#pragma once
// Laying a picture with its own translucency over rows of 32-bit pixels in place, as fast as the
// processor allows.
#include <cstdint>

namespace engine {

/// Lays `rows` rows of `n` premultiplied pixels (`picture`, each row `picture_pitch` bytes after the one
/// before) over as many pixels of `out` (`out_pitch` bytes a row), both in the same byte order, the
/// picture's alpha in the byte at `alpha_shift`: each byte of out becomes
/// picture's byte + out's byte x (255 - alpha) / 255 (rounded down). Pixels the picture leaves clear
/// stay as they are.
void over_pixels(std::uint32_t* out, int out_pitch, const std::uint32_t* picture, int picture_pitch, int n,
                 int rows, int alpha_shift);

/// The same in plain word arithmetic, for any processor (what the fast path must agree with).
void over_pixels_plain(std::uint32_t* out, int out_pitch, const std::uint32_t* picture, int picture_pitch,
                       int n, int rows, int alpha_shift);

}  // namespace engine
