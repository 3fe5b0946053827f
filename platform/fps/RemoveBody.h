#pragma once
// Removes a corpse: once enabled it waits bodyStayTime seconds (scaled) and
// destroys its object. Disabled while the NPC lives; the damage model enables
// it at death.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class RemoveBody : public Behaviour {
 public:
  float bodyStayTime = 15.0f;  // seconds

  void OnEnable() override;
  void Update() override;

  static void Reflect(TypeBuilder<RemoveBody>& t);

 private:
  float enabledAt_ = 0.0f;
};

}  // namespace sniper
