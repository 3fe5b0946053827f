/*
 * Takes every draw from one Mersenne Twister built on first use, advanced only in NextU32. The
 * order of calls is therefore part of the result: one extra draw shifts all later ones. The sphere
 * and circle draws reject points outside the shape and try again, so they use a varying number of
 * draws.
 */
#include "platform/core/Random.h"

#include <random>

namespace sniper {
namespace {
struct RandomState {
  uint64_t seed = 12345;
  std::mt19937 gen{12345};
};
RandomState& S() {
  static RandomState s;
  return s;
}
}  // namespace

void Random::InitState(uint64_t seed) {
  S().seed = seed;
  // Folds the high half of the seed into the low half, so seeds that differ only above bit 31
  // still give different sequences.
  S().gen.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
}

uint64_t Random::Seed() { return S().seed; }

uint32_t Random::NextU32() { return S().gen(); }

// Our own conversions: std distributions differ between library versions.
float Random::value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

// Scales a 32-bit draw by the span and keeps the high half: for min 2, max 5 and a draw of
// 0x80000000, 3 times the draw shifted down is 1, giving 3. An empty range uses no draw.
int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextU32()) * span) >> 32));
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    Vec3 p = insideUnitSphere();
    float l = glm::length(p);
    if (l > 1e-3f) return p / l;
  }
}

Quat Random::rotation() {
  return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace sniper
