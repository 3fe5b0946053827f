#pragma once
// The one seeded generator behind every random draw of the game, so a run
// with the same seed replays exactly.
#include <cstdint>

#include "platform/core/Math.h"

namespace sniper {

class Random {
 public:
  static void InitState(uint64_t seed);
  static uint64_t Seed();
  static float value();                     // [0, 1]
  static float Range(float min, float max);  // [min, max]
  static int Range(int min, int max);        // [min, max), min when max <= min
  static Vec3 insideUnitSphere();
  static Vec2 insideUnitCircle();
  static Vec3 onUnitSphere();
  static Quat rotation();
  static uint32_t NextU32();
};

}  // namespace sniper
