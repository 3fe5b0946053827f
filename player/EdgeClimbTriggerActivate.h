#pragma once
// Arms a climbing trigger once anything has entered this one.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class BoxCollider;

class EdgeClimbTriggerActivate : public Behaviour {
 public:
  Ref<BoxCollider> triggerToActivate;

  void OnTriggerEnter(Collider* other) override;

  static void Reflect(TypeBuilder<EdgeClimbTriggerActivate>& t);
};

}  // namespace sniper
