/*
 * Reads and writes one stored on/off setting and keeps a button sprite in step with it.
 * SetAutoShoot stores the value, then refreshes the switch held in _autoshootButton. Awake
 * registers its own switch there first, so a default it applies shows at once.
 */
#include "player/ToggleAutoshoot.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "save/SaveKeys.h"

namespace sniper {

bool ToggleAutoshoot::AutoShoot() { return SaveKeys::AutoShoot().Get() == 1; }

void ToggleAutoshoot::SetAutoShoot(bool value) {
  SaveKeys::AutoShoot().Set(value ? 1 : 0);
  if (ToggleAutoshoot* button = _autoshootButton) button->ToggleButton();
}

void ToggleAutoshoot::Awake() {
  _autoshootButton = this;
  ToggleButton();
  // Only a default that was applied leaves its marker: when the setting
  // already matched, the check runs again on the next visit.
  if (!SaveKeys::FirstTimeSniper().Exists() && AutoShoot() && IsSniperMode) {
    SetAutoShoot(false);
    SaveKeys::FirstTimeSniper().Set(1);
  }
  // IsSniperMode keeps the two defaults apart, so one Awake applies at most one of them.
  if (!SaveKeys::FirstTimeAssault().Exists() && !IsSniperMode && !AutoShoot()) {
    SetAutoShoot(true);
    SaveKeys::FirstTimeAssault().Set(1);
  }
}

void ToggleAutoshoot::ToggleButton() {
  Image* image = btnAutoshoot;
  if (!image) {
    Log::Warning("ToggleAutoshoot on '" + gameObject()->Path() + "': no btnAutoshoot image to show the state");
    return;
  }
  image->sprite = AutoShoot() ? On : off;
}

void ToggleAutoshoot::ToggleAutoShoot() {
  SetAutoShoot(!AutoShoot());
  // SetAutoShoot refreshes only the switch created last; this call updates the pressed one when it
  // is another.
  ToggleButton();
}

void ToggleAutoshoot::Reflect(TypeBuilder<ToggleAutoshoot>& t) {
  SNIPER_FIELDS(t, ToggleAutoshoot, btnAutoshoot, On, off, btnShoot, IsSniperMode);
  t.Method("ToggleButton", &ToggleAutoshoot::ToggleButton)
      .Method("ToggleAutoShoot", &ToggleAutoshoot::ToggleAutoShoot);
}

SNIPER_COMPONENT(ToggleAutoshoot)

}  // namespace sniper
