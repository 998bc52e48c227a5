#include "engine/pixel_turn.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/cpu_features.h"
#include "engine/pixel_over.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define DEEPHAUL_X86_TURN 1
#endif

namespace engine {

namespace {

constexpr std::uint32_t kLanes = 0x00FF00FFu;

// x * t / 255 rounded down is (y + 1 + (y + 1) / 256) / 256 with y = x * t, for x and t up to 255.
inline std::uint32_t mul_byte(std::uint32_t x, std::uint32_t t) {
    const std::uint32_t y = x * t + 1;
    return (y + (y >> 8)) >> 8;
}

// Each byte of the pixels times the same byte of `tint`, over 255.
void tint_pixels(std::uint32_t* p, int n, std::uint32_t tint) {
    int i = 0;
#ifdef DEEPHAUL_X86_TURN
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i t = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint)), zero);
    for (; i + 4 <= n; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(p + i);
        const __m128i v = _mm_loadu_si128(at);
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), t), one);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), t), one);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        std::uint32_t r = 0;
        for (int shift = 0; shift < 32; shift += 8)
            r |= mul_byte((p[i] >> shift) & 0xFFu, (tint >> shift) & 0xFFu) << shift;
        p[i] = r;
    }
}

// Each byte's lane mixed from a and b by f/256 (0 to 256).
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t lo = (((a & kLanes) * g + (b & kLanes) * f) >> 8) & kLanes;
    const std::uint32_t hi = ((((a >> 8) & kLanes) * g + ((b >> 8) & kLanes) * f) >> 8) & kLanes;
    return lo | hi << 8;
}

// The columns [from, to) of a row where lo <= c + k (x + 0.5) < hi, within [from, to); `inv_k` is 1 / k.
void keep_within(double c, double k, double inv_k, double lo, double hi, int& from, int& to) {
    if (std::abs(k) < 1e-12) {
        if (c < lo || c >= hi) to = from;
        return;
    }
    const double a = std::clamp((lo - c) * inv_k - 0.5, -1e9, 1e9),
                 b = std::clamp((hi - c) * inv_k - 0.5, -1e9, 1e9);
    // Rounding by hand: a processor without rounding instructions would call the library for it.
    const auto down = [](double t) {
        const auto i = static_cast<int>(t);
        return i - (t < i ? 1 : 0);
    };
    const auto up = [](double t) {
        const auto i = static_cast<int>(t);
        return i + (t > i ? 1 : 0);
    };
    int first = 0, end = 0;
    if (k > 0) {
        first = up(a);
        end = up(b);
    } else {
        first = down(b) + 1;
        end = down(a) + 1;
    }
    from = std::max(from, first);
    to = std::max(from, std::min(to, end));
}

constexpr double kOne = 65536.0;

// v in 16.16 fixed point, rounded down.
inline std::int32_t to_fixed(double v) {
    const double s = std::clamp(v * kOne, -2147483648.0, 2147483647.0);
    const auto i = static_cast<std::int32_t>(s);
    return i - (s < i ? 1 : 0);
}

// Reads n pixels of the picture along a row of the output, nearest to each point (u, v) (16.16 fixed
// point, stepping by du, dv), held within the picture against rounding at the ends.
void take_nearest(std::uint32_t* taken, int n, const std::uint32_t* picture, int pitch_pixels, int w, int h,
                  std::int32_t fu, std::int32_t fv, std::int32_t du, std::int32_t dv) {
    // In 64 bits: the step past the last pixel may leave the 32-bit range.
    long long u = fu, v = fv;
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const int iu = static_cast<int>(std::clamp<long long>(u >> 16, 0, w - 1));
        const int iv = static_cast<int>(std::clamp<long long>(v >> 16, 0, h - 1));
        taken[i] = picture[iv * pitch_pixels + iu];
    }
}

// Reads n pixels of the picture along a row of the output, each blended from the four whose centres
// lie about the point (u, v) (16.16 fixed point, half a pixel back, stepping by du, dv); beyond the
// picture's edge it is clear.
void take_smooth(std::uint32_t* taken, int n, const std::uint32_t* picture, int pitch_pixels, int w, int h,
                 std::int32_t fu_start, std::int32_t fv_start, std::int32_t du, std::int32_t dv) {
    const auto pixel = [&](int x, int y) -> std::uint32_t {
        if (static_cast<unsigned>(x) >= static_cast<unsigned>(w) ||
            static_cast<unsigned>(y) >= static_cast<unsigned>(h))
            return 0;
        return picture[y * pitch_pixels + x];
    };
#ifdef DEEPHAUL_X86_TURN
    const __m128i zero = _mm_setzero_si128(), whole = _mm_set1_epi16(256);
#endif
    long long fu = fu_start, fv = fv_start;  // 64 bits, as above
    for (int i = 0; i < n; ++i, fu += du, fv += dv) {
        const auto iu = static_cast<int>(fu >> 16), iv = static_cast<int>(fv >> 16);
        // Weights of the right and lower pixels, 0 to 256.
        const auto fx = static_cast<std::uint32_t>((fu >> 8) & 0xFF) + ((fu & 0xFF) >= 0x80 ? 1u : 0u);
        const auto fy = static_cast<std::uint32_t>((fv >> 8) & 0xFF) + ((fv & 0xFF) >= 0x80 ? 1u : 0u);
#ifdef DEEPHAUL_X86_TURN
        if (static_cast<unsigned>(iu) < static_cast<unsigned>(w - 1) &&
            static_cast<unsigned>(iv) < static_cast<unsigned>(h - 1)) {
            // All four inside: two pairs side by side, mixed down, then across, in 16-bit lanes.
            const std::uint32_t* top = picture + static_cast<std::ptrdiff_t>(iv) * pitch_pixels + iu;
            const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
            const __m128i b = _mm_unpacklo_epi8(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + pitch_pixels)), zero);
            const __m128i wy = _mm_set1_epi16(static_cast<short>(fy));
            const __m128i down = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(t, _mm_sub_epi16(whole, wy)), _mm_mullo_epi16(b, wy)), 8);
            const __m128i wx = _mm_set1_epi16(static_cast<short>(fx));
            const __m128i across =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(down, _mm_sub_epi16(whole, wx)),
                                             _mm_mullo_epi16(_mm_srli_si128(down, 8), wx)),
                               8);
            taken[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(across, zero)));
            continue;
        }
#endif
        const std::uint32_t top = mix(pixel(iu, iv), pixel(iu + 1, iv), fx);
        const std::uint32_t bottom = mix(pixel(iu, iv + 1), pixel(iu + 1, iv + 1), fx);
        taken[i] = mix(top, bottom, fy);
    }
}

#ifdef DEEPHAUL_X86_TURN
__attribute__((target("avx2"))) void take_nearest_avx2(std::uint32_t* taken, int n,
                                                       const std::uint32_t* picture, int pitch_pixels, int w,
                                                       int h, std::int32_t fu, std::int32_t fv,
                                                       std::int32_t du, std::int32_t dv) {
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i u = _mm256_add_epi32(_mm256_set1_epi32(fu), _mm256_mullo_epi32(steps, _mm256_set1_epi32(du)));
    __m256i v = _mm256_add_epi32(_mm256_set1_epi32(fv), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dv)));
    // Lanes wrap as the processor does; only the lanes of pixels within the row are used.
    const __m256i du8 = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(du) * 8u));
    const __m256i dv8 = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(dv) * 8u));
    const __m256i zero = _mm256_setzero_si256(), last_u = _mm256_set1_epi32(w - 1),
                  last_v = _mm256_set1_epi32(h - 1);
    const __m256i pitch = _mm256_set1_epi32(pitch_pixels);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i iu = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(u, 16), zero), last_u);
        const __m256i iv = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(v, 16), zero), last_v);
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(iv, pitch), iu);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(taken + i),
                            _mm256_i32gather_epi32(reinterpret_cast<const int*>(picture), at, 4));
        u = _mm256_add_epi32(u, du8);
        v = _mm256_add_epi32(v, dv8);
    }
    take_nearest(taken + i, n - i, picture, pitch_pixels, w, h,
                 static_cast<std::int32_t>(fu + static_cast<long long>(du) * i),
                 static_cast<std::int32_t>(fv + static_cast<long long>(dv) * i), du, dv);
}

#endif

}  // namespace

void turned_over_pixels(std::uint32_t* out, int out_pitch, int x0, int y0, int x1, int y1,
                        const std::uint32_t* picture, int picture_pitch, int w, int h, const PictureMap& map,
                        std::uint32_t tint, int alpha_shift, bool smooth) {
    if (w <= 0 || h <= 0 || x1 <= x0 || y1 <= y0) return;
    const bool tinted = tint != 0xFFFFFFFFu;
    // Smooth sampling reaches half a pixel beyond the picture, where it fades out.
    const double reach = smooth ? 0.5 : 0.0;
    // A row's pixels are read from the picture into `taken` a stretch at a time, tinted, then laid over.
    constexpr int kStretch = 256;
    std::uint32_t taken[kStretch];
    const std::int32_t du = to_fixed(map.ux), dv = to_fixed(map.vx);
    const double inv_ux = map.ux != 0 ? 1.0 / map.ux : 0.0, inv_vx = map.vx != 0 ? 1.0 / map.vx : 0.0;
    const int pitch_pixels = picture_pitch / 4;
#ifdef DEEPHAUL_X86_TURN
    const auto take = cpu_has_avx2() ? take_nearest_avx2 : take_nearest;
#else
    const auto take = take_nearest;
#endif
    for (int y = y0; y < y1; ++y) {
        const double cy = y + 0.5;
        const double cu = map.uy * cy + map.u0, cv = map.vy * cy + map.v0;
        int from = x0, to = x1;
        keep_within(cu, map.ux, inv_ux, -reach, w + reach, from, to);
        keep_within(cv, map.vx, inv_vx, -reach, h + reach, from, to);
        if (from >= to) continue;
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) +
                                                     static_cast<std::ptrdiff_t>(y) * out_pitch);
        const double u = map.ux * (from + 0.5) + cu, v = map.vx * (from + 0.5) + cv;
        // Fixed point, 16 bits of fraction; smooth sampling starts half a pixel back, between the centres
        // of the four pixels about the point.
        long long fu = to_fixed(smooth ? u - 0.5 : u), fv = to_fixed(smooth ? v - 0.5 : v);
        for (int x = from; x < to; x += kStretch) {
            const int n = std::min(kStretch, to - x);
            if (!smooth) {
                take(taken, n, picture, pitch_pixels, w, h, static_cast<std::int32_t>(fu),
                     static_cast<std::int32_t>(fv), du, dv);
                fu += static_cast<long long>(du) * n;
                fv += static_cast<long long>(dv) * n;
            } else {
                take_smooth(taken, n, picture, pitch_pixels, w, h, static_cast<std::int32_t>(fu),
                            static_cast<std::int32_t>(fv), du, dv);
                fu += static_cast<long long>(du) * n;
                fv += static_cast<long long>(dv) * n;
            }
            if (tinted) tint_pixels(taken, n, tint);
            over_pixels(row + x, 0, taken, 0, n, 1, alpha_shift);
        }
    }
}

}  // namespace engine
