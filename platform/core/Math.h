/*
 * Holds the small scalar helpers inline and declares the heavier vector, rotation and noise
 * functions. The vector, quaternion and matrix types are plain glm aliases, so glm operators work
 * on them directly. The SmoothDamp family updates a velocity that the caller must keep from one
 * step to the next; the other functions depend on their arguments alone.
 */
#pragma once
// Vector maths for the game. Axes: +X right, +Y up, +Z forward (a left-handed
// frame, as the game's data is written); angles in degrees unless a name says
// radians. Positive rotation about +Y turns forward towards right.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace sniper {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA colour, components 0..1.
struct Color {
  // Defaults to opaque white, unlike Clear, which is black with zero alpha.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static Color Lerp(const Color& a, const Color& b, float t);
};

namespace Vector3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
float Distance(const Vec3& a, const Vec3& b);
float Angle(const Vec3& from, const Vec3& to);  // degrees, 0..180
Vec3 Normalized(const Vec3& v);                 // zero stays zero
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);  // t clamped to 0..1
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
// velocity is read and rewritten per axis; pass the same variable each step and start it at zero
// for a motion from rest.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime);
}  // namespace Vector3

namespace Quaternion {
// glm takes w first, so this is w 1 and no rotation axis.
inline Quat Identity() { return Quat(1, 0, 0, 0); }
// Rotation by z, then x, then y degrees about the world axes.
Quat Euler(float x, float y, float z);
Quat Euler(const Vec3& degrees);
Vec3 EulerAngles(const Quat& q);  // each in 0..360
Quat AngleAxis(float degrees, const Vec3& axis);
// Turns +Z to forward and +Y as near to up as that allows; zero forward gives identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vector3::up);
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped to 0..1
Quat Lerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);  // degrees
Quat Inverse(const Quat& q);
}  // namespace Quaternion

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, not the rounding step near 1: adding it to 1 changes nothing.
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float Infinity = INFINITY;

// Needs lo <= hi. NaN fails both tests and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of a division by zero. Reversed ends work: InverseLerp(10, 0, 2.5) is
// -7.5 / -10 = 0.75.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float Abs(float v) { return std::fabs(v); }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
inline float Sqrt(float v) { return std::sqrt(v); }
inline float Sin(float r) { return std::sin(r); }
inline float Cos(float r) { return std::cos(r); }
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }  // half to even
// Rounds down below zero too: -1.5 gives -2, where a bare cast gives -1.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// The tolerance scales with the larger value: 1000 and 1000.0005 match, but 0 and 1e-7 don't,
// since the allowance there is only 1e-13.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
// length must not be zero, as it divides t.
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);  // -180..180
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
// Damps along the short way round, so the result may leave 0..360.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = INFINITY);
float SmoothStep(float from, float to, float t);
// Deterministic 2D gradient noise in 0..1.
float PerlinNoise(float x, float y);
}  // namespace Mathf

}  // namespace sniper
