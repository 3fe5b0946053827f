/*
 * Resets the global time scale in Start, then starts a coroutine that does nothing but wait.
 */
#include "levels/SetTextureOffset.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

namespace sniper {

void SetTextureOffset::Start() {
  Time::SetTimeScale(1.0f);
  rend = GetComponent<Renderer>();
  StartCoroutine("Tick", Tick());
}

Routine SetTextureOffset::Tick() {
  // The loop has no exit of its own and changes nothing between waits.
  for (;;) co_await WaitForSeconds(kTick);
}

void SetTextureOffset::Reflect(TypeBuilder<SetTextureOffset>& t) {
  t.Field("offsetValue", &SetTextureOffset::offsetValue).Coroutine("Tick", &SetTextureOffset::Tick);
}

SNIPER_COMPONENT(SetTextureOffset)

}  // namespace sniper
