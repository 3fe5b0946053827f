/*
 * Implements the interpolation, damping, rotation and noise behind the vector, quaternion and
 * scalar helpers. Vectors too short to give a direction are caught before dividing, and the
 * rotation builders rely on Normalized returning an exact zero for that test. The vector and angle
 * forms of SmoothDamp feed the scalar one, whose velocity argument carries the motion between
 * calls.
 */
#include "platform/core/Math.h"

#include <glm/gtx/quaternion.hpp>

namespace sniper {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Vector3 {

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

float Angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos returns NaN.
  float d = Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(d) * Mathf::Rad2Deg;
}

Vec3 Normalized(const Vec3& v) {
  float len = glm::length(v);
  // The result is exactly Vec3(0) for short input, so callers can compare with == to detect it.
  return len > 1e-5f ? v / len : Vec3(0);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float dist = glm::length(d);
  // Landing on target exactly stops jitter around it; the zero test also covers a negative
  // maxDelta, which the first test lets through to the division.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

// Turns the direction and blends the length separately: (2, 0, 0) to (0, 4, 0) at t 0.5 gives
// length 3 at 45 degrees, about (2.12, 2.12, 0).
Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
  t = Mathf::Clamp01(t);
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  Vec3 na = a / la, nb = b / lb;
  float d = Mathf::Clamp(glm::dot(na, nb), -1.0f, 1.0f);
  float theta = std::acos(d) * t;
  // The part of nb at right angles to na; for nearly equal directions it vanishes and na is used
  // as is.
  Vec3 rel = nb - na * d;
  float rl = glm::length(rel);
  Vec3 dir = rl > 1e-6f ? na * std::cos(theta) + rel / rl * std::sin(theta) : na;
  return dir * (la + (lb - la) * t);
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
  float sq = glm::dot(normal, normal);
  if (sq < 1e-15f) return v;
  return v - normal * glm::dot(v, normal) / sq;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime) {
  return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
          Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
          Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

}  // namespace Vector3

namespace Quaternion {

Quat AngleAxis(float degrees, const Vec3& axis) {
  Vec3 n = Vector3::Normalized(axis);
  if (n == Vec3(0)) return Identity();
  return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quat Euler(float x, float y, float z) {
  return AngleAxis(y, Vector3::up) * AngleAxis(x, Vector3::right) * AngleAxis(z, Vector3::forward);
}

Quat Euler(const Vec3& d) { return Euler(d.x, d.y, d.z); }

// fmod keeps the sign, so -30 needs the added 360 to become 330. A tiny negative plus 360 can
// round to 360 itself, which the last test turns into 0.
static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 EulerAngles(const Quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto M = [&](int r, int c) { return m[c][r]; };
  float sx = Mathf::Clamp(-M(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(M(0, 2), M(2, 2));
    z = std::atan2(M(1, 0), M(1, 1));
  } else {
    // Near x of 90 or -90 degrees, y and z turn about the same axis and only their combination is
    // known. z is set to 0 and y carries it all: Euler(90, 50, 20) reads back as about (90, 30,
    // 0).
    y = std::atan2(-M(2, 0), M(0, 0));
    z = 0.0f;
  }
  return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Vector3::Normalized(forward);
  if (f == Vec3(0)) return Identity();
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along up: pick any right vector.
    r = glm::cross(std::fabs(f.x) < 0.9f ? Vector3::right : Vector3::forward, f);
    // The second cross product makes r perpendicular to f and keeps the helper's side: f along +Y
    // gives r along +X.
    r = glm::cross(f, r);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns
  return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = Vector3::Normalized(from), b = Vector3::Normalized(to);
  if (a == Vec3(0) || b == Vec3(0)) return Identity();
  return glm::rotation(a, b);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

Quat Lerp(const Quat& a, const Quat& b, float t) {
  t = Mathf::Clamp01(t);
  // q and -q are the same rotation; flipping the sign takes the shorter way round.
  Quat bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                             a.z + (bb.z - a.z) * t));
}

float Angle(const Quat& a, const Quat& b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = std::min(d, 1.0f);
  // A quaternion holds half the angle, hence the 2. Differences under roughly 0.16 degrees count
  // as zero, so RotateTowards snaps to its target there and doesn't divide by zero.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Inverse(const Quat& q) { return glm::inverse(q); }

}  // namespace Quaternion

namespace Mathf {

// floor handles negative t: Repeat(-30, 360) is -30 + 360 = 330. Clamp trims rounding at the ends.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // Picks the short way: 10 to 350 gives 340, then -20. Exactly 180 stays positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Moves towards the unwrapped target, so 350 to 10 by 5 aims at 370 and gives 355; the result
  // isn't wrapped to 0..360.
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  // Avoids dividing by zero, and keeps an infinite maxSpeed times smoothTime from becoming NaN.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates the e^-x decay of a critically damped spring without calling exp. From 0 to 10 at
  // rest, with smoothTime 1 and deltaTime 0.1, x is 0.2, this is about 0.819, and one step gives
  // output 0.17 and velocity 3.28.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True once the step has passed the real target: output is pinned there and velocity becomes 0.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // Eases both ends: t 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

namespace {
const int kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,
    142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252,
    219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,
    175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230,
    220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209,
    76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186,
    3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,
    227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,
    221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178,
    185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,
    145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,
    45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,
    215, 61,  156, 180};
// The mask wraps negative and large cells alike, so the noise repeats every 256 units.
inline int P(int i) { return kPerm[i & 255]; }
inline float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
inline float Grad(int hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}
}  // namespace

float PerlinNoise(float x, float y) {
  // At whole coordinates the corner offset is (0, 0), so its gradient gives 0 and the result is
  // 0.5.
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  float xf = x - std::floor(x), yf = y - std::floor(y);
  float u = Fade(xf), v = Fade(yf);
  int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1), ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
  float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
  float x2 = LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
  float n = LerpUnclamped(x1, x2, v);  // about -1..1
  return Clamp01(0.5f + 0.5f * n);
}

}  // namespace Mathf
}  // namespace sniper
