#include "levels/SimpleRotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace sniper {

void SimpleRotate::OnEnable() {
  tween_ = Tween::RotateAround(gameObject(), Vec3(0, 1, 0), angle, time).SetEase(easeType).SetLoopPingPong();
}

// The next activation starts one swing, not a second one on top.
void SimpleRotate::OnDisable() { tween_.Cancel(); }

void SimpleRotate::Reflect(TypeBuilder<SimpleRotate>& t) {
  SNIPER_FIELDS(t, SimpleRotate, time, angle, easeType);
}

SNIPER_COMPONENT(SimpleRotate)

}  // namespace sniper
