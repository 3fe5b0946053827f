#pragma once
// Sets the game's time scale back to 1 when its scene starts (a scene
// reached from a paused or slowed one); otherwise idle.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class Renderer;

class SetTextureOffset : public Behaviour {
 public:
  float offsetValue = 0.0f;  // kept for scene data

  static constexpr float kTick = 0.02f;  // seconds between the idle sequence's steps

  void Start() override;
  Routine Tick();

  static void Reflect(TypeBuilder<SetTextureOffset>& t);

 private:
  Ref<Renderer> rend;
};

}  // namespace sniper
