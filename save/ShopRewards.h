#pragma once
// What the reward dispatch asks of the menu's weapon view: the gun unlocked
// by a video ("Guns") and the workshop after an upgrade tab was unlocked by
// one ("Upgrades"). The view (SelectingWeapons) implements it and registers
// while it lives.
#include "save/LiveSeam.h"
#include "save/UpgradeTypes.h"

namespace sniper {

class ShopRewards : public LiveSeam<ShopRewards> {
 public:
  virtual ~ShopRewards() = default;
  // "Guns": the gun on show is unlocked without paying.
  virtual void GunsRewarded() = 0;
  // The gun on show and the workshop's current tab; false when there is no
  // gun or no tab (nothing is unlocked then).
  virtual bool UpgradeTarget(int& weaponType, int& gunId, UpgradeType& tab) const = 0;
  // "Upgrades", after items 0 to 4 of the tab were stored as owned: the
  // equip button shown with no click action, the buy popup hidden, back from
  // the upgrade view to the gun categories, the buy button hidden.
  virtual void UpgradesRewarded() = 0;
};

}  // namespace sniper
