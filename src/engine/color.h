#pragma once
// A colour with opacity, each channel a real from 0 to 1; tints multiply channel by channel.
#include <algorithm>
#include <cstdint>
#include <ostream>

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    /// From whole numbers 0 to 255.
    static constexpr Color from_rgba8(int r, int g, int b, int a = 255) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color transparent() { return {0, 0, 0, 0}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
    /// Channel-by-channel product: a tint applied to a colour.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    /// A channel as a byte; out-of-range values (a negative grey, an over-bright tint) are clamped.
    static constexpr std::uint8_t to_byte(float v) {
        const float c = std::clamp(v, 0.0f, 1.0f);
        // Never negative, so adding a half rounds to nearest; std::lround is not constexpr.
        // NOLINTNEXTLINE(bugprone-incorrect-roundings)
        return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
    }
    constexpr std::uint8_t r8() const { return to_byte(r); }
    constexpr std::uint8_t g8() const { return to_byte(g); }
    constexpr std::uint8_t b8() const { return to_byte(b); }
    constexpr std::uint8_t a8() const { return to_byte(a); }
};

inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
