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
  SNIPER_FIELDS(t, SimpleFade, alphaSizeFrom, alphaSizeTo, time, easeType, isLoop);
}

SNIPER_COMPONENT(SimpleFade)

}  // namespace sniper
