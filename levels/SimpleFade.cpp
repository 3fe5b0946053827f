#include "levels/SimpleFade.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace sniper {

void SimpleFade::OnEnable() {
  tween_ = Tween::Alpha(gameObject(), alphaSizeTo, time).SetFrom(alphaSizeFrom).SetEase(easeType);
  if (isLoop) tween_.SetLoopPingPong();
}

// The next activation starts afresh rather than running two fades at once.
void SimpleFade::OnDisable() { tween_.Cancel(); }

void SimpleFade::Reflect(TypeBuilder<SimpleFade>& t) {
  t.Field("alphaSizeFrom", &SimpleFade::alphaSizeFrom)
      .Field("alphaSizeTo", &SimpleFade::alphaSizeTo)
      .Field("time", &SimpleFade::time)
      .Field("easeType", &SimpleFade::easeType)
      .Field("isLoop", &SimpleFade::isLoop);
}

SNIPER_COMPONENT(SimpleFade)

}  // namespace sniper
