// Drawing straight on an output's pixels: a turned picture laid over them in one pass.
//   BM_TurnedOverPixels  a 225 x 108 picture (opaque inside, fading over its last 6 pixels, clear
//                        corners, as a shark's body) turned by 30 degrees over a 1280 x 720 output;
//                        "ns_per_pixel" is per pixel of the box around it. smooth:1 blends four
//                        pixels for each; tinted:1 tints it as the deep water does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/pixel_turn.h"

namespace {

std::vector<std::uint32_t> shark_like(int w, int h) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // An ellipse, fading out over 6 px at its rim.
            const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            const double inside = (1.0 - std::sqrt(dx * dx + dy * dy)) * h / 2.0 / 6.0;
            const auto a = static_cast<std::uint32_t>(std::clamp(inside, 0.0, 1.0) * 255);
            const std::uint32_t c = a * 3 / 5;
            p[static_cast<std::size_t>(y) * w + x] = a << 24 | c << 16 | a * 4 / 5 << 8 | c;
        }
    return p;
}

void BM_TurnedOverPixels(benchmark::State& state) {
    const bool smooth = state.range(0) != 0, tinted = state.range(1) != 0;
    constexpr int kW = 1280, kH = 720, kPw = 225, kPh = 108;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kW) * kH, 0xFF204060u);
    const std::vector<std::uint32_t> picture = shark_like(kPw, kPh);
    const double a = 30.0 * 3.14159265358979 / 180.0, c = std::cos(a), s = std::sin(a);
    // Output pixel -> picture: turn back about the middle (640, 360), then shift to the picture's corner.
    const engine::PictureMap map{c, s, -c * 640 - s * 360 + kPw / 2.0, -s, c, s * 640 - c * 360 + kPh / 2.0};
    const int half = static_cast<int>(std::ceil(std::hypot(kPw, kPh) / 2)) + 1;
    const int x0 = 640 - half, x1 = 640 + half, y0 = 360 - half, y1 = 360 + half;
    const std::uint32_t tint = tinted ? 0xFF9FB7C8u : 0xFFFFFFFFu;
    for (auto _ : state) {
        engine::turned_over_pixels(out.data(), kW * 4, x0, y0, x1, y1, picture.data(), kPw * 4, kPw, kPh, map,
                                   tint, 24, smooth);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_pixel"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (x1 - x0) * (y1 - y0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TurnedOverPixels)->ArgNames({"smooth", "tinted"})->ArgsProduct({{0, 1}, {0, 1}});

}  // namespace
