/*
 * Remembers the local position in Awake, tweens away from it on each enable and puts it back on
 * disable.
 */
#include "levels/SimpleMove.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace sniper {

void SimpleMove::Awake() { startPosition_ = transform()->localPosition(); }

void SimpleMove::OnEnable() {
  tween_ = Tween::MoveLocal(gameObject(), finalPosition, time).SetDelay(time).SetEase(easeType);
}

void SimpleMove::OnDisable() {
  // Cancelled first, so the tween cannot move the panel after the reset.
  tween_.Cancel();
  transform()->SetLocalPosition(startPosition_);
}

void SimpleMove::Reflect(TypeBuilder<SimpleMove>& t) {
  SNIPER_FIELDS(t, SimpleMove, finalPosition, time, easeType);
}

SNIPER_COMPONENT(SimpleMove)

}  // namespace sniper
