#pragma once
// A half-line: origin and unit direction. Camera picking makes them; physics
// casts take them.
#include "platform/core/Math.h"

namespace sniper {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length

  Ray() = default;
  Ray(const Vec3& o, const Vec3& d) : origin(o), direction(Vector3::Normalized(d)) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace sniper
