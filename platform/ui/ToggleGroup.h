#pragma once
// At most one toggle on among those naming this group; with allowSwitchOff
// false, also at least one (the on toggle cannot be tapped off).
#include <vector>

#include "platform/core/ReflectionFwd.h"
#include "platform/ui/UIBehaviour.h"

namespace sniper {

class Toggle;

class ToggleGroup : public UIBehaviour {
 public:
  bool allowSwitchOff = false;

  // Active, enabled toggles of this group, in scene order.
  std::vector<Toggle*> Toggles() const;
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const;
  // Turns every other toggle of the group off (the toggle calls it).
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  void SetAllTogglesOff(bool sendCallback = true);
  // Exactly one on when switching off is not allowed.
  void EnsureValidState();

  void Start() override;
  static void Reflect(TypeBuilder<ToggleGroup>& t);
};

}  // namespace sniper
