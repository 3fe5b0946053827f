/*
 * Turns tween progress into eased progress and translates curves to and from their text names.
 * Ease settles both ends first, then picks a formula. For most families only the accelerating
 * curve is written out, and Out and InOut derive the other two by mirroring it. One name table
 * serves EaseName, EaseFromName and the enum registration, so a new curve needs both a case in
 * Ease and a row in that table.
 */
#include "platform/services/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Reflection.h"

namespace sniper {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;            // overshoot of the back curves (about 10 %)
// Each half of an in-out curve is drawn at half height, which would halve the overshoot as well.
// The factor 1.525 makes up for it: the dip stays near 10 % of the whole range instead of 5 %.
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
  // Four parabolas with the same curvature, joined where they touch 1. Since n is d squared, the
  // first reaches 1 at t = 1/d (about 0.36). The second has its low point of 0.75 at 1.5/d and is
  // back at 1 half a unit of 1/d later, as 0.25 + 0.75. Changing one offset alone makes the curve
  // jump at a join.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InOut(float (*in)(float), float t) {
  // The second half is the first turned about the point (0.5, 0.5), so the two meet there. With
  // InQuad, 0.25 gives 0.125 and 0.75 gives 0.875.
  return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InQuart(float t) { return t * t * t * t; }
float InQuint(float t) { return t * t * t * t * t; }
float InSine(float t) { return 1.0f - std::cos(t * kPi * 0.5f); }
// Gives 2^-10, about 0.001, at t = 0 rather than 0; the early return in Ease hides that step.
float InExpo(float t) { return std::pow(2.0f, 10.0f * (t - 1.0f)); }
// The max keeps rounding from handing sqrt a negative number, which would yield NaN.
float InCirc(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
// Negative until t is about 0.63, with its lowest value of about -0.1 near t = 0.42.
float InBack(float t) { return t * t * ((kBack + 1.0f) * t - kBack); }
float InElastic(float t) {
  // The quarter-period shift puts the sine at -1 when t = 1, so the negated product ends on
  // exactly the full value of 1.
  constexpr float period = 0.3f;
  return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - period / 4.0f) * (2.0f * kPi) / period);
}
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Plays a curve reversed in time and upside down, so a slow start becomes a slow finish: InQuad at
// 0.25 gives 0.0625, Out(InQuad) gives 0.4375.
float Out(float (*in)(float), float t) { return 1.0f - in(1.0f - t); }

// The size must match the number of rows. A row too many fails to compile, but a row too few
// leaves an entry with a null name, which the comparison in EaseFromName cannot take.
const std::array<std::pair<const char*, EaseType>, 32> kNames = {{
    {"linear", EaseType::Linear},
    {"easeInQuad", EaseType::EaseInQuad},       {"easeOutQuad", EaseType::EaseOutQuad},
    {"easeInOutQuad", EaseType::EaseInOutQuad}, {"easeInCubic", EaseType::EaseInCubic},
    {"easeOutCubic", EaseType::EaseOutCubic},   {"easeInOutCubic", EaseType::EaseInOutCubic},
    {"easeInQuart", EaseType::EaseInQuart},     {"easeOutQuart", EaseType::EaseOutQuart},
    {"easeInOutQuart", EaseType::EaseInOutQuart}, {"easeInQuint", EaseType::EaseInQuint},
    {"easeOutQuint", EaseType::EaseOutQuint},   {"easeInOutQuint", EaseType::EaseInOutQuint},
    {"easeInSine", EaseType::EaseInSine},       {"easeOutSine", EaseType::EaseOutSine},
    {"easeInOutSine", EaseType::EaseInOutSine}, {"easeInExpo", EaseType::EaseInExpo},
    {"easeOutExpo", EaseType::EaseOutExpo},     {"easeInOutExpo", EaseType::EaseInOutExpo},
    {"easeInCirc", EaseType::EaseInCirc},       {"easeOutCirc", EaseType::EaseOutCirc},
    {"easeInOutCirc", EaseType::EaseInOutCirc}, {"easeInBack", EaseType::EaseInBack},
    {"easeOutBack", EaseType::EaseOutBack},     {"easeInOutBack", EaseType::EaseInOutBack},
    {"easeInElastic", EaseType::EaseInElastic}, {"easeOutElastic", EaseType::EaseOutElastic},
    {"easeInOutElastic", EaseType::EaseInOutElastic}, {"easeInBounce", EaseType::EaseInBounce},
    {"easeOutBounce", EaseType::EaseOutBounce}, {"easeInOutBounce", EaseType::EaseInOutBounce},
    {"spring", EaseType::Spring},
}};

std::vector<std::pair<std::string, int>> EnumTable() {
  std::vector<std::pair<std::string, int>> out;
  for (const auto& [name, type] : kNames) out.emplace_back(name, static_cast<int>(type));
  return out;
}

}  // namespace

float Ease(EaseType type, float t) {
  // The ends are exact for every curve: a finished tween sits on its target.
  if (!(t > 0.0f)) return 0.0f;
  // The test above is written as a negation so that NaN also ends up at 0 instead of reaching the
  // formulas.
  if (t >= 1.0f) return 1.0f;
  switch (type) {
    case EaseType::Linear: return t;
    case EaseType::EaseInQuad: return InQuad(t);
    case EaseType::EaseOutQuad: return Out(InQuad, t);
    case EaseType::EaseInOutQuad: return InOut(InQuad, t);
    case EaseType::EaseInCubic: return InCubic(t);
    case EaseType::EaseOutCubic: return Out(InCubic, t);
    case EaseType::EaseInOutCubic: return InOut(InCubic, t);
    case EaseType::EaseInQuart: return InQuart(t);
    case EaseType::EaseOutQuart: return Out(InQuart, t);
    case EaseType::EaseInOutQuart: return InOut(InQuart, t);
    case EaseType::EaseInQuint: return InQuint(t);
    case EaseType::EaseOutQuint: return Out(InQuint, t);
    case EaseType::EaseInOutQuint: return InOut(InQuint, t);
    case EaseType::EaseInSine: return InSine(t);
    case EaseType::EaseOutSine: return Out(InSine, t);
    case EaseType::EaseInOutSine: return InOut(InSine, t);
    case EaseType::EaseInExpo: return InExpo(t);
    case EaseType::EaseOutExpo: return Out(InExpo, t);
    case EaseType::EaseInOutExpo: return InOut(InExpo, t);
    case EaseType::EaseInCirc: return InCirc(t);
    case EaseType::EaseOutCirc: return Out(InCirc, t);
    case EaseType::EaseInOutCirc: return InOut(InCirc, t);
    case EaseType::EaseInBack: return InBack(t);
    case EaseType::EaseOutBack: return Out(InBack, t);
    case EaseType::EaseInOutBack: {
      // Not built with InOut, because it needs the larger kBackInOut. At t = 0.25, u is 0.5 and
      // the result about -0.1; at t = 0.75, u is -0.5 and the result about 1.1.
      if (t < 0.5f) {
        const float u = t * 2.0f;
        return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
      }
      const float u = t * 2.0f - 2.0f;
      return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
    }
    case EaseType::EaseInElastic: return InElastic(t);
    case EaseType::EaseOutElastic: return Out(InElastic, t);
    case EaseType::EaseInOutElastic: return InOut(InElastic, t);
    case EaseType::EaseInBounce: return InBounce(t);
    case EaseType::EaseOutBounce: return OutBounce(t);
    case EaseType::EaseInOutBounce: return InOut(InBounce, t);
    case EaseType::Spring: {
      // A damped swing past the target that settles on it.
      const float s = std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t;
      // The extra factor fades from 2.2 to 1 as t grows and pushes the middle over the target: t =
      // 0.5 gives about 1.05.
      return s * (1.0f + 1.2f * (1.0f - t));
    }
  }
  // Reached only by a value outside the enum, such as a cast integer, which then moves linearly.
  return t;
}

const char* EaseName(EaseType type) {
  for (const auto& [name, t] : kNames)
    if (t == type) return name;
  return "linear";
}

bool EaseFromName(std::string_view name, EaseType& out) {
  for (const auto& [n, t] : kNames) {
    // The match is case-sensitive, and `out` keeps its old value when no name fits, so a caller
    // can preload a default.
    if (name == n) {
      out = t;
      return true;
    }
  }
  return false;
}

SNIPER_ENUM(EaseType, "EaseType", EnumTable())

}  // namespace sniper
