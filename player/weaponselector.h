#pragma once
// The weapons of a playercontroller rig: shown, or hidden while hideweapons
// is set (the rig sets it while climbing a ladder).
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class weaponselector : public Behaviour {
 public:
  bool hideweapons = false;
  Ref<GameObject> weapons;  // shown unless hidden

  void LateUpdate() override;
  static void Reflect(TypeBuilder<weaponselector>& t);
};

}  // namespace sniper
