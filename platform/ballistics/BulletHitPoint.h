#pragma once
// What a ballistic bullet reports when it strikes something. Copied data:
// handlers may keep it after the bullet is gone.
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sniper {

class Collider;

enum class BulletHitType {
  Surface = 0,  // anything without a bullet-time target marker
  Target = 1,   // a marked target (a character's body part)
};
const char* BulletHitTypeName(BulletHitType type);

struct BulletHitPoint {
  Vec3 endPoint{0, 0, 0};   // world position of the impact
  BulletHitType hitType = BulletHitType::Surface;
  Ref<Transform> hitTransform;  // the struck collider's object
  Ref<Collider> collider;
  Vec3 direction{0, 0, 1};  // unit flight direction at the impact
  Vec3 normal{0, 1, 0};     // unit surface normal, facing the bullet
  float distance = 0;       // metres flown from the muzzle
};

}  // namespace sniper
