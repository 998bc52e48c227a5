// Laying a premultiplied picture over pixels in place: the fast path agrees with the plain one to the
// bit, and both with the blend worked out in real numbers.
#include "engine/pixel_over.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// A premultiplied pixel with alpha in the top byte.
std::uint32_t premultiplied(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    const auto pm = [a](std::uint32_t c) { return c * a / 255; };
    return a << 24 | pm(r) << 16 | pm(g) << 8 | pm(b);
}

TEST(OverPixels, FastPathAgreesWithThePlainOneAndWithRealNumbers) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> byte(0, 255);
    // Odd widths leave pixels past the last group of four; the picture rows are wider than the out rows.
    for (int n : {1, 3, 4, 7, 33}) {
        const int rows = 5, pitch = n * 4 + 8, picture_pitch = n * 4 + 12;
        std::vector<std::uint32_t> fast(static_cast<std::size_t>(pitch / 4 * rows));
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(picture_pitch / 4 * rows));
        for (auto& p : fast) p = byte(rng) << 24 | byte(rng) << 16 | byte(rng) << 8 | byte(rng);
        for (std::size_t i = 0; i < picture.size(); ++i) {
            // Clear runs, opaque pixels and everything between.
            const std::uint32_t a = i % 9 < 3 ? 0 : i % 9 == 3 ? 255 : byte(rng);
            picture[i] = premultiplied(byte(rng), byte(rng), byte(rng), a);
        }
        std::vector<std::uint32_t> plain = fast;
        const std::vector<std::uint32_t> before = fast;
        engine::over_pixels(fast.data(), pitch, picture.data(), picture_pitch, n, rows, 24);
        engine::over_pixels_plain(plain.data(), pitch, picture.data(), picture_pitch, n, rows, 24);
        EXPECT_EQ(fast, plain) << n;
        for (int r = 0; r < rows; ++r) {
            for (int x = 0; x < pitch / 4; ++x) {
                const std::size_t at = static_cast<std::size_t>(r * (pitch / 4) + x);
                if (x >= n) {
                    EXPECT_EQ(fast[at], before[at]) << "beyond the row's pixels nothing changes";
                    continue;
                }
                const std::uint32_t s = picture[static_cast<std::size_t>(r * (picture_pitch / 4) + x)];
                const double a = (s >> 24) / 255.0;
                for (int shift : {0, 8, 16}) {
                    const double want = ((s >> shift) & 0xff) + ((before[at] >> shift) & 0xff) * (1 - a);
                    const double got = (fast[at] >> shift) & 0xff;
                    EXPECT_LE(std::abs(got - want), 1.0) << "n " << n << " row " << r << " x " << x;
                }
            }
        }
    }
}

TEST(OverPixels, AlphaMayLieInAnyByte) {
    // Alpha in the lowest byte: a half-clear grey over white.
    std::vector<std::uint32_t> out(4, 0xffffff00u);
    const std::vector<std::uint32_t> picture(4, 0x40404080u);
    engine::over_pixels(out.data(), 16, picture.data(), 16, 4, 1, 0);
    for (std::uint32_t p : out) {
        EXPECT_EQ((p >> 24) & 0xff, 0x40u + 255u * 127u / 255u);
        EXPECT_EQ((p >> 8) & 0xff, 0x40u + 255u * 127u / 255u);
    }
}

}  // namespace
