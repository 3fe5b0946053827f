/*
 * Finds the marker that makes a struck collider a target, or adds one to an object.
 */
#include "platform/ballistics/BulletTimeTarget.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

namespace sniper {

BulletTimeTarget* BulletTimeTarget::Of(Collider* collider) {
  if (!collider) return nullptr;
  BulletTimeTarget* m = collider->GetComponentInParent<BulletTimeTarget>();
  // Judges the one marker the search returned: if it is disabled or switched off the result is
  // null, with no second search further up.
  return m && m->enabled() && m->isTarget ? m : nullptr;
}

BulletTimeTarget* BulletTimeTarget::Ensure(GameObject* go) {
  if (!go) return nullptr;
  if (BulletTimeTarget* m = go->GetComponent<BulletTimeTarget>()) return m;
  return go->AddComponent<BulletTimeTarget>();
}

void BulletTimeTarget::Reflect(TypeBuilder<BulletTimeTarget>& t) { t.Field("isTarget", &BulletTimeTarget::isTarget); }

SNIPER_COMPONENT(BulletTimeTarget)

}  // namespace sniper
