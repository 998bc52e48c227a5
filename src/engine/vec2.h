#pragma once
// A 2D vector of reals: world positions in pixels (x right, y down), velocities, offsets.
#include <cmath>
#include <ostream>

namespace engine {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(double k) const { return {x * k, y * k}; }
    constexpr Vec2 operator/(double k) const { return {x / k, y / k}; }
    friend constexpr Vec2 operator*(double k, const Vec2& v) { return v * k; }
    constexpr Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(double k) {
        x *= k;
        y *= k;
        return *this;
    }

    /// A plain square root: hypot's care for overflow costs several times as much, and no length in the
    /// game comes near 1e150.
    double length() const { return std::sqrt(x * x + y * y); }
    constexpr double length_squared() const { return x * x + y * y; }
    double distance_to(const Vec2& o) const { return (o - *this).length(); }
    /// Angle of the vector in radians from +x toward +y.
    double angle() const { return std::atan2(y, x); }
    double angle_to_point(const Vec2& o) const { return (o - *this).angle(); }
    /// Unit vector in the same direction; (0, 0) stays (0, 0).
    Vec2 normalized() const {
        const double len = length();
        return len > 0.0 ? Vec2{x / len, y / len} : Vec2{};
    }
    Vec2 rotated(double a) const {
        const double c = std::cos(a), s = std::sin(a);
        return {x * c - y * s, x * s + y * c};
    }
    static Vec2 from_angle(double a) { return {std::cos(a), std::sin(a)}; }
};

inline std::ostream& operator<<(std::ostream& os, const Vec2& v) {
    return os << '(' << v.x << ", " << v.y << ')';
}

}  // namespace engine
