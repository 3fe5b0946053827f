#pragma once
// On a hostage: it keeps facing `Obj`, and a "metal" collider (an enemy's
// bullet or blade) entering it kills it and fails the level 4 s later.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class lookAt : public Behaviour {
 public:
  Ref<Transform> Obj;  // faced every frame tick

  static constexpr float kFailDelay = 4.0f;  // scaled seconds from the killing blow to the failure
  static constexpr const char* kFailMessage = "Enemy killed Hostage..";

  void Update() override;
  void OnTriggerEnter(Collider* other) override;
  Routine setLevelFaild();

  static void Reflect(TypeBuilder<lookAt>& t);
};

}  // namespace sniper
