/*
 * Mixes one colour into rows of 32-bit pixels in place, through kernels that differ in how many
 * pixels they take per step. The public functions turn away empty work, clamp the opacity and
 * choose a kernel; the colour's rounded share is computed before the pixel loops, so each pixel
 * costs only a multiplication by 255 - alpha and a division done with shifts. A wide kernel covers
 * whole groups and passes the rest of each row to a narrower one, ending in the word loop. Their
 * rounding must stay identical, or the tail of a row would differ from its body.
 */
#include "engine/pixel_blend.h"

#include <algorithm>
#include <cstddef>

#include "engine/cpu_features.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define DEEPHAUL_X86_BLEND 1
#endif

namespace engine {

namespace {

// The pitch counts bytes, so the step is made on a byte pointer; widening row first keeps the
// product from overflowing an int.
std::uint32_t* row_at(std::uint32_t* first, int row, int pitch) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(first) +
                                            static_cast<std::ptrdiff_t>(row) * pitch);
}

// The colour's share of a byte is worked out once; what lies under weighs (255 - alpha) / 255, which
// for every product x that can occur is (x + 1 + (x + 1) / 256) / 256 in whole numbers.

// Word arithmetic, two bytes in each 32-bit word sixteen bits apart, for any processor.
void blend_words(std::uint32_t* first, int n, int rows, int pitch, std::uint32_t colour,
                 std::uint32_t alpha) {
    constexpr std::uint32_t kLanes = 0x00ff00ffu;
    // Rounds each lane down separately: a byte of 200 at alpha 128 gives 25600 / 255 = 100.
    const auto share = [&](std::uint32_t lanes) {
        return ((lanes >> 16) * alpha / 255) << 16 | (lanes & 0xffu) * alpha / 255;
    };
    const std::uint32_t even_share = share(colour & kLanes), odd_share = share((colour >> 8) & kLanes);
    const std::uint32_t under = 255 - alpha;
    for (int r = 0; r < rows; ++r) {
        std::uint32_t* p = row_at(first, r, pitch);
        for (int i = 0; i < n; ++i) {
            const std::uint32_t d = p[i];
            // A lane holds at most 255 * 255 + 1 = 65026, so neither this nor the correction added
            // below carries into its neighbour.
            std::uint32_t even = (d & kLanes) * under + 0x00010001u;
            std::uint32_t odd = ((d >> 8) & kLanes) * under + 0x00010001u;
            // With under = 127, a byte of 50 gives 6351, then (6351 + 24) >> 8 = 24; a share of
            // 100 makes it 124. Both parts are rounded down from fractions that add up to one, so
            // the sum stays within 255.
            even = (((even + ((even >> 8) & kLanes)) >> 8) & kLanes) + even_share;
            odd = (((odd + ((odd >> 8) & kLanes)) >> 8) & kLanes) + odd_share;
            p[i] = even | odd << 8;
        }
    }
}

#ifdef DEEPHAUL_X86_BLEND
// The colour's shares of the four bytes, in memory order (the processor is little-endian).
struct Shares {
    short s0, s1, s2, s3;
};
Shares shares_of(std::uint32_t colour, std::uint32_t alpha) {
    const auto share = [&](int byte) {
        return static_cast<short>(((colour >> (8 * byte)) & 0xffu) * alpha / 255);
    };
    return {share(0), share(1), share(2), share(3)};
}

// Four pixels at a time: every x86-64 processor has these.
struct Sse2 {
    __m128i share, under, zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    Sse2(const Shares& s, std::uint32_t alpha)
        : share(_mm_setr_epi16(s.s0, s.s1, s.s2, s.s3, s.s0, s.s1, s.s2, s.s3)),
          under(_mm_set1_epi16(static_cast<short>(255 - alpha))) {}
    // Blends whole groups of four from p; returns how many pixels it did.
    int row(std::uint32_t* p, int n) const {
        // Unaligned loads and stores let a row start at any pixel.
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            auto* at = reinterpret_cast<__m128i*>(p + i);
            const __m128i d = _mm_loadu_si128(at);
            // The low 16 bits hold the whole product, as in the word version. Lanes can pass
            // 32767, so the shifts must be the logical ones, which bring in zeros.
            __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), under), one);
            __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), under), one);
            lo = _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8), share);
            hi = _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8), share);
            // Lanes are at most 255 here, so packing only narrows them and never saturates.
            _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
        }
        return i;
    }
};

void blend_sse2(std::uint32_t* first, int n, int rows, int pitch, std::uint32_t colour, std::uint32_t alpha) {
    const Sse2 sse(shares_of(colour, alpha), alpha);
    for (int r = 0; r < rows; ++r) {
        std::uint32_t* p = row_at(first, r, pitch);
        const int done = sse.row(p, n);
        // Up to three pixels are left; the pitch has no effect with a single row.
        blend_words(p + done, n - done, 1, pitch, colour, alpha);
    }
}

// Eight at a time where the processor can.
__attribute__((target("avx2"))) void blend_avx2(std::uint32_t* first, int n, int rows, int pitch,
                                                std::uint32_t colour, std::uint32_t alpha) {
    const Shares s = shares_of(colour, alpha);
    const Sse2 sse(s, alpha);
    const __m256i share = _mm256_setr_epi16(s.s0, s.s1, s.s2, s.s3, s.s0, s.s1, s.s2, s.s3, s.s0, s.s1, s.s2,
                                            s.s3, s.s0, s.s1, s.s2, s.s3);
    const __m256i under = _mm256_set1_epi16(static_cast<short>(255 - alpha));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi16(1);
    for (int r = 0; r < rows; ++r) {
        std::uint32_t* p = row_at(first, r, pitch);
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            auto* at = reinterpret_cast<__m256i*>(p + i);
            const __m256i d = _mm256_loadu_si256(at);
            // Unpacking works within each 128-bit half: lo gets pixels 0, 1, 4 and 5, hi gets 2,
            // 3, 6 and 7. The pack below works by halves too, which restores the order.
            __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), under), one);
            __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), under), one);
            lo =
                _mm256_add_epi16(_mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8), share);
            hi =
                _mm256_add_epi16(_mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8), share);
            _mm256_storeu_si256(at, _mm256_packus_epi16(lo, hi));
        }
        // A row of 15 is split into 8 here, 4 by SSE2 and 3 by words.
        i += sse.row(p + i, n - i);
        blend_words(p + i, n - i, 1, pitch, colour, alpha);
    }
}

#endif

}  // namespace

std::vector<BlendPath> blend_paths() {
#ifdef DEEPHAUL_X86_BLEND
    // The AVX2 path is listed only after the processor check, since its instructions would fault
    // elsewhere.
    if (cpu_has_avx2()) return {BlendPath::words, BlendPath::sse2, BlendPath::avx2};
    return {BlendPath::words, BlendPath::sse2};
#else
    return {BlendPath::words};
#endif
}

void blend_pixels(BlendPath path, std::uint32_t* first, int n, int rows, int pitch, std::uint32_t colour,
                  int alpha) {
    if (first == nullptr || n <= 0 || rows <= 0) return;
    // Outside 0 to 255, the unsigned 255 - alpha would wrap or the lanes would overflow.
    const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
    switch (path) {
#ifdef DEEPHAUL_X86_BLEND
        case BlendPath::avx2:
            // Checked again because a caller may name this path on a processor without it; the
            // blend then goes on with SSE2.
            if (cpu_has_avx2()) {
                blend_avx2(first, n, rows, pitch, colour, a);
                return;
            }
            [[fallthrough]];
        case BlendPath::sse2:
            blend_sse2(first, n, rows, pitch, colour, a);
            return;
#endif
        // Takes the word path, and every path in a build without the vector kernels.
        default:
            blend_words(first, n, rows, pitch, colour, a);
    }
}

void blend_pixels(std::uint32_t* first, int n, int rows, int pitch, std::uint32_t colour, int alpha) {
#ifdef DEEPHAUL_X86_BLEND
    blend_pixels(cpu_has_avx2() ? BlendPath::avx2 : BlendPath::sse2, first, n, rows, pitch, colour, alpha);
#else
    blend_pixels(BlendPath::words, first, n, rows, pitch, colour, alpha);
#endif
}

}  // namespace engine
