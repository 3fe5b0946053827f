/*
 * Writes a ladder's geometry into the climbing fields of the playercontroller on the collider's
 * own object. Entering and staying share one routine that rewrites the fields at each callback;
 * leaving clears only the flag.
 */
#include "player/LadderZone.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "player/playercontroller.h"

namespace sniper {

namespace {
playercontroller* RigOf(Collider* other) {
  return other ? other->gameObject()->GetComponent<playercontroller>() : nullptr;
}
}  // namespace

void LadderZone::OnTriggerEnter(Collider* other) { OnTriggerStay(other); }

void LadderZone::OnTriggerStay(Collider* other) {
  playercontroller* rig = RigOf(other);
  if (!rig) return;
  const Transform* t = transform();
  rig->climbladder = true;
  // The zone's own vertical line through its centre, at the rig's height.
  Vec3 line = t->position();
  // With the zone at (2, 5, 3) and the rig at height 1.5 this gives (2, 1.5, 3).
  line.y = rig->transform()->position().y;
  rig->ladderposition = line;
  rig->ladderforward = t->forward();
  rig->climbdirection = t->up();
}

void LadderZone::OnTriggerExit(Collider* other) {
  if (playercontroller* rig = RigOf(other)) rig->climbladder = false;
}

void LadderZone::Reflect(TypeBuilder<LadderZone>&) {}
SNIPER_COMPONENT(LadderZone)

}  // namespace sniper
