#pragma once
// A ladder's reach: a trigger (tagged "Ladder", so the simple walker climbs
// in it too) in front of the ladder. While a playercontroller rig is inside
// it gets the ladder: climbladder set, drawn to the ladder's line at its own
// height, facing the ladder, climbing along the ladder's up.
#include "platform/core/Behaviour.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class LadderZone : public Behaviour {
 public:
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
  static void Reflect(TypeBuilder<LadderZone>& t);
};

}  // namespace sniper
