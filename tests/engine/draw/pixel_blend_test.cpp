// One colour blended over rows of pixels: every way the processor can do it gives, byte for byte,
// colour x alpha / 255 + pixel x (255 - alpha) / 255 with both rounded down, and touches nothing else.
#include "engine/pixel_blend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::uint32_t expected(std::uint32_t pixel, std::uint32_t colour, int alpha) {
    std::uint32_t out = 0;
    for (int byte = 0; byte < 4; ++byte) {
        const auto c = static_cast<int>((colour >> (8 * byte)) & 0xffu);
        const auto d = static_cast<int>((pixel >> (8 * byte)) & 0xffu);
        out |= static_cast<std::uint32_t>(c * alpha / 255 + d * (255 - alpha) / 255) << (8 * byte);
    }
    return out;
}

const char* name_of(BlendPath p) {
    switch (p) {
        case BlendPath::words:
            return "words";
        case BlendPath::sse2:
            return "sse2";
        case BlendPath::avx2:
            return "avx2";
    }
    return "?";
}

TEST(PixelBlend, EveryPathGivesTheSameBytesAndKeepsToItsRows) {
    constexpr int kStride = 48;  // pixels a row; the blend takes `n` from column 3
    constexpr int kRows = 5;
    const std::vector<std::uint32_t> colours{0xff084e96u, 0x00000000u, 0xffffffffu, 0x7f80ff01u};
    for (BlendPath path : blend_paths()) {
        for (std::uint32_t colour : colours) {
            for (int alpha = 0; alpha <= 255; alpha += 3) {
                // Widths around each path's step of 4 and 8, and none at all.
                for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33, 44}) {
                    std::vector<std::uint32_t> pixels(kStride * (kRows + 1));
                    for (std::size_t i = 0; i < pixels.size(); ++i)
                        pixels[i] =
                            static_cast<std::uint32_t>(i * 2654435761u) ^ static_cast<std::uint32_t>(alpha);
                    const std::vector<std::uint32_t> before = pixels;
                    blend_pixels(path, pixels.data() + 3, n, kRows, kStride * 4, colour, alpha);
                    for (int r = 0; r <= kRows; ++r) {
                        for (int x = 0; x < kStride; ++x) {
                            const std::size_t i = static_cast<std::size_t>(r * kStride + x);
                            const bool inside = r < kRows && x >= 3 && x < 3 + n;
                            const std::uint32_t want =
                                inside ? expected(before[i], colour, alpha) : before[i];
                            ASSERT_EQ(pixels[i], want)
                                << name_of(path) << ", colour " << std::hex << colour << std::dec
                                << ", alpha " << alpha << ", " << n << " wide, row " << r << ", column " << x;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
