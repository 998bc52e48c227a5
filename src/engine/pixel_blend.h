#pragma once
// Blending one colour over rows of 32-bit pixels in place, as fast as the processor allows.
#include <cstdint>
#include <vector>

namespace engine {

/// Lays `colour` (a pixel of the rows' own format) at opacity `alpha` (0 to 255) over `rows` rows of
/// `n` pixels, the first at `first`, each `pitch` bytes after the one before: each byte becomes
/// colour's byte x alpha / 255 + byte x (255 - alpha) / 255, both rounded down, which is to the bit
/// what SDL's software renderer gives for a translucent fill.
void blend_pixels(std::uint32_t* first, int n, int rows, int pitch, std::uint32_t colour, int alpha);

/// The kinds of instructions the blend can be done with, plainest first: every one gives the same
/// pixels, and blend_pixels takes the fastest the processor has.
enum class BlendPath { words, sse2, avx2 };
/// The paths this processor can take.
std::vector<BlendPath> blend_paths();
/// blend_pixels by the given path (one of blend_paths()).
void blend_pixels(BlendPath path, std::uint32_t* first, int n, int rows, int pitch, std::uint32_t colour,
                  int alpha);

}  // namespace engine
