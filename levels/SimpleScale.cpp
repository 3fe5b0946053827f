/*
 * Starts a scale tween on each enable and cancels it on disable; nothing here puts the scale from
 * before the tween back.
 */
#include "levels/SimpleScale.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace sniper {

void SimpleScale::OnEnable() {
  tween_ = Tween::Scale(gameObject(), finalSize, time).SetEase(easeType);
  if (isLoop) tween_.SetLoopPingPong();
}

void SimpleScale::OnDisable() { tween_.Cancel(); }

void SimpleScale::Reflect(TypeBuilder<SimpleScale>& t) {
  SNIPER_FIELDS(t, SimpleScale, finalSize, time, easeType, isLoop);
}

SNIPER_COMPONENT(SimpleScale)

}  // namespace sniper
