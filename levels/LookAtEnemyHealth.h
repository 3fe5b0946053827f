#pragma once
// An enemy's health bar that keeps turning (about the vertical only) to face
// the player, and that bullet time can hide.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class LookAtEnemyHealth : public Behaviour {
 public:
  Ref<Transform> cameraToLookAt;  // the player, from the in-game screen

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<LookAtEnemyHealth>& t);

};

}  // namespace sniper
