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
  t.Field("finalSize", &SimpleScale::finalSize)
      .Field("time", &SimpleScale::time)
      .Field("easeType", &SimpleScale::easeType)
      .Field("isLoop", &SimpleScale::isLoop);
}

SNIPER_COMPONENT(SimpleScale)

}  // namespace sniper
