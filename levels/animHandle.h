#pragma once
// Spins a fan by a fixed step every frame.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class animHandle : public Behaviour {
 public:
  Ref<GameObject> Fan;

  static constexpr float kStep = 40.0f;  // degrees a frame about the fan's own up axis

  void Update() override;

  static void Reflect(TypeBuilder<animHandle>& t);
};

}  // namespace sniper
