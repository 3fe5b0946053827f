#pragma once
// Carries the player with this object (a vehicle, a lift): the player and
// its camera become its children, and the player is kept active.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class ChangePlayerPositin : public Behaviour {
 public:
  Ref<Transform> Player;
  Ref<Transform> PlayerCamera;

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<ChangePlayerPositin>& t);
};

}  // namespace sniper
