/*
 * Supplies plain value types whose arithmetic is mostly inline and returns new values. Quaternion
 * products read right to left, like matrices: in a * b * v, b turns v first. Rotating and
 * inverting assume a unit quaternion and do not check it; normalized() restores the length after
 * drift. The longer rotation conversions are only declared here.
 */
#pragma once
// Small vector, rotation and colour types for transforms, cameras and the interface.
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Compares exactly, so results that differ only by rounding are unequal; approxEqual allows a
  // tolerance.
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  // Saves the square root, but limits must be squared too: 1e-12 here means a length of 1e-6.
  float sqrLength() const { return x * x + y * y + z * z; }
  Vec3 normalized() const {
    float l = length();
    // A vector too short to have a direction becomes zero instead of dividing by zero.
    // lookRotation relies on this to detect a missing direction.
    return l > 1e-12f ? *this / l : Vec3{};
  }
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
};

inline constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order matters, as swapping the arguments negates the result: cross(up, forward) is right,
// cross(forward, up) is left.
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// t is not clamped: from 0 to 10, t = 1.5 gives 15.
inline constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Steps from current towards target by at most maxDelta, landing on target exactly. Walkers call
// it every frame, so it lives here to be inlined.
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float len = d.length();
  // Going from 0 to 10 in steps of 3 gives 3, 6, 9 and then exactly 10. The second test avoids
  // dividing by a length of almost zero.
  if (len <= maxDelta || len < 1e-9f) return target;
  return current + d / len * maxDelta;
}
// Measures the straight-line distance, not each axis on its own.
inline bool approxEqual(Vec3 a, Vec3 b, float eps = 1e-4f) { return (a - b).length() <= eps; }

// Unit quaternion. Euler angles are in degrees and applied Z, then X, then Y (the usual game
// engine convention), so eulerAngles() round-trips.
struct Quat {
  // The default is the identity, which turns nothing.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {}; }
  static Quat euler(Vec3 degrees);
  static Quat angleAxis(float degrees, Vec3 axis);
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  Vec3 eulerAngles() const;  // each in [0, 360)
  Quat operator*(const Quat& o) const;
  Vec3 operator*(Vec3 v) const;  // rotates v
  // Negating the vector part gives the inverse only at unit length.
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
  // Compares components, so q and -q differ here although angleBetween finds 0 degrees between
  // them.
  bool operator==(const Quat&) const = default;
};
inline Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}
// Rotates with two cross products instead of a matrix. A quarter turn about up, (0, 0.707, 0,
// 0.707), applied to forward gives t = (1.414, 0, 0); then (0, 0, 1) + (1, 0, 0) + (0, 0, -1) =
// (1, 0, 0), which is right.
inline Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}
Quat slerp(Quat a, Quat b, float t);
float angleBetween(Quat a, Quat b);  // degrees

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};
// Alpha is blended like the other channels, and t may overshoot here too.
inline constexpr Color lerp(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

}  // namespace engine
