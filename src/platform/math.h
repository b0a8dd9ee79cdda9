#pragma once
// Small value types shared by the engine and the game.
#include <cmath>

namespace lb {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Whole-number sums that stop at the ends of int instead of wrapping: stored counters
// (the meta currency, the endless wave counter) can hold any value a save was given.
constexpr int saturating_add(int a, int b) {
  const long long s = static_cast<long long>(a) + b;
  return s > 2147483647LL ? 2147483647 : s < -2147483647LL - 1 ? -2147483647 - 1 : static_cast<int>(s);
}

// Distance in the x-y plane, the one every range rule of the game uses.
inline float distance2d(Vec3 a, Vec3 b) { return (a.xy() - b.xy()).length(); }

// The unit vector from a towards b; zero when b lies within 0.00001 of a (no way to go).
inline Vec2 direction(Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  const float n = d.length();
  return n > 0.00001f ? Vec2{d.x / n, d.y / n} : Vec2{0, 0};
}

// Colour channels may exceed 1: the renderer brightens such colours additively.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace lb
