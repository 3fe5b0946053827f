/*
 * Adds up frame time and destroys the owning object in the first frame where the sum reaches
 * destroyTime.
 */
#include "player/destroyAfter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

namespace sniper {

void destroyAfter::Update() {
  timer += Time::deltaTime();
  if (timer >= destroyTime) Object::Destroy(gameObject());
}

void destroyAfter::Reflect(TypeBuilder<destroyAfter>& t) {
  SNIPER_FIELDS(t, destroyAfter, destroyTime, timer);
}

SNIPER_COMPONENT(destroyAfter)

}  // namespace sniper
