#include "engine/pixel_over.h"

#include <cstddef>
#include <type_traits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <emmintrin.h>
#define DEEPHAUL_X86_OVER 1
#endif

namespace engine {

namespace {

template <class T>
T* row_at(T* first, int row, int pitch) {
    using Byte = std::conditional_t<std::is_const_v<T>, const std::uint8_t, std::uint8_t>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(first) + static_cast<std::ptrdiff_t>(row) * pitch);
}

// x * (255 - a) / 255 rounded down is (y + 1 + (y + 1) / 256) / 256 with y = x * (255 - a), for
// every x and a from 0 to 255.
std::uint32_t over_one(std::uint32_t d, std::uint32_t s, int alpha_shift) {
    const std::uint32_t a = (s >> alpha_shift) & 0xffu;
    if (a == 0) return d;
    if (a == 255) return s;
    constexpr std::uint32_t kLanes = 0x00ff00ffu;
    const std::uint32_t under = 255 - a;
    std::uint32_t even = (d & kLanes) * under + 0x00010001u;
    std::uint32_t odd = ((d >> 8) & kLanes) * under + 0x00010001u;
    even = ((even + ((even >> 8) & kLanes)) >> 8) & kLanes;
    odd = ((odd + ((odd >> 8) & kLanes)) >> 8) & kLanes;
    return (even | odd << 8) + s;  // no byte overflows: a premultiplied byte is at most a
}

void plain_row(std::uint32_t* d, const std::uint32_t* s, int n, int alpha_shift) {
    for (int i = 0; i < n; ++i) d[i] = over_one(d[i], s[i], alpha_shift);
}

#ifdef DEEPHAUL_X86_OVER
// Four pixels at a time; every x86-64 processor has these instructions.
void sse2_row(std::uint32_t* d, const std::uint32_t* s, int n, int alpha_shift) {
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
    const __m128i all_clear = _mm_setzero_si128(), all_opaque = _mm_set1_epi32(0xff);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // Four clear pixels (the middle of an overlay) cost one comparison.
        const __m128i alpha =
            _mm_and_si128(_mm_srl_epi32(src, _mm_cvtsi32_si128(alpha_shift)), _mm_set1_epi32(0xff));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, all_clear)) == 0xffff) continue;
        auto* at = reinterpret_cast<__m128i*>(d + i);
        // Four opaque ones (the body of a picture) simply replace what lies beneath.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, all_opaque)) == 0xffff) {
            _mm_storeu_si128(at, src);
            continue;
        }
        const __m128i dst = _mm_loadu_si128(at);
        // Each pixel's alpha in all four of its 16-bit lanes.
        const __m128i a32 = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));  // a in both halves
        const __m128i a_lo = _mm_unpacklo_epi32(a32, a32);                   // pixels 0,1
        const __m128i a_hi = _mm_unpackhi_epi32(a32, a32);                   // pixels 2,3
        const __m128i under_lo = _mm_sub_epi16(full, a_lo), under_hi = _mm_sub_epi16(full, a_hi);
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), under_lo), one);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), under_hi), one);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(src, zero));
        hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(src, zero));
        _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
    plain_row(d + i, s + i, n - i, alpha_shift);
}
#endif

}  // namespace

void over_pixels_plain(std::uint32_t* out, int out_pitch, const std::uint32_t* picture, int picture_pitch,
                       int n, int rows, int alpha_shift) {
    if (n <= 0 || rows <= 0) return;
    for (int r = 0; r < rows; ++r)
        plain_row(row_at(out, r, out_pitch), row_at(picture, r, picture_pitch), n, alpha_shift);
}

void over_pixels(std::uint32_t* out, int out_pitch, const std::uint32_t* picture, int picture_pitch, int n,
                 int rows, int alpha_shift) {
#ifdef DEEPHAUL_X86_OVER
    if (n <= 0 || rows <= 0) return;
    for (int r = 0; r < rows; ++r)
        sse2_row(row_at(out, r, out_pitch), row_at(picture, r, picture_pitch), n, alpha_shift);
#else
    over_pixels_plain(out, out_pitch, picture, picture_pitch, n, rows, alpha_shift);
#endif
}

}  // namespace engine
