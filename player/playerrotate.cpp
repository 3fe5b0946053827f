/*
 * Turns the body towards the ladder or its parent's rotation by a limited step per frame: 360
 * degrees per second at 0.02 s allows 7.2 degrees.
 */
#include "player/playerrotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace sniper {

void playerrotate::Update() {
  Transform* t = transform();
  Quat target = t->parent() ? t->parent()->rotation() : Quaternion::Identity();
  if (climbing) {
    Vec3 flat(ladderforward.x, 0, ladderforward.z);
    // A ladderforward that is zero or vertical has no flat direction to normalise, so the parent's
    // rotation stays the target.
    if (glm::length(flat) > 1e-4f) target = Quaternion::LookRotation(glm::normalize(flat));
  }
  t->SetRotation(Quaternion::RotateTowards(t->rotation(), target, turnSpeed * Time::deltaTime()));
}

void playerrotate::Reflect(TypeBuilder<playerrotate>& t) { SNIPER_FIELDS(t, playerrotate, climbing, ladderforward, turnSpeed); }
SNIPER_COMPONENT(playerrotate)

}  // namespace sniper
