#pragma once

#include <cmath>
#include <optional>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    [[nodiscard]] Vec2 xy() const { return {x, y}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

[[nodiscard]] inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
[[nodiscard]] inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}

// The engine's one rounding function: nearest integer, halves to even.
[[nodiscard]] inline int round_half_even(float v) {
    return static_cast<int>(std::nearbyint(v));
}

// Euler angles read back in [0, 360), whatever was written.
[[nodiscard]] inline float normalize_degrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0)
        r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

// A 2D affine transform (x' = a*x + c*y + tx, y' = b*x + d*y + ty) with a z that adds up.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;

    [[nodiscard]] static Affine from_trs(Vec3 position, Vec3 euler_deg, Vec3 scale);
    [[nodiscard]] Affine operator*(const Affine& inner) const;
    [[nodiscard]] Vec3 apply(Vec3 p) const;
    // A singular transform (a zero scale) squashes the plane onto a line or a point.
    [[nodiscard]] bool is_singular() const { return std::fabs(a * d - b * c) < 1e-12f; }
    // None when singular: no point can be mapped back.
    [[nodiscard]] std::optional<Affine> inverse() const;
};

} // namespace engine
