#pragma once
// One item of a workshop tab (scope 2 of a gun, say): its id within its
// upgrade type, its price and the statistics it changes. Selecting it shows
// whether it is owned and offers buy, unlock by video or equip, and fills the
// preview bars; buying takes the cash and marks it owned, equipping stores it
// with its statistic changes for the shop bars and the in-game weapon.
//
// It always acts on the gun on show (WeaponType::Instence) and the type of the
// current tab (UpgradeTypeEnum::instance); the buttons it drives are the
// workshop's, shared by all items, so they carry the actions of the item
// selected last.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "save/UpgradeTypes.h"

namespace sniper {

class WeaponUpgrades : public Behaviour {
 public:
  using Stat = sniper::Stat;
  using Stats = sniper::Stats;

  static inline Ref<WeaponUpgrades> instance;

  int weaponUpgradeNumber = 0;  // item id within its type; 0 is the built-in part
  int Price = 0;                // cash
  std::vector<Stats> stats;
  Ref<GameObject> _lock;        // the child "lock", shown while not owned

  void Awake() override;
  void OnEnable() override;
  void OnPointerUp(const PointerEventData& e) override;

  // What a pointer press ending on the item does.
  void Select();
  std::vector<Stat> GetStringOfStateEffected() const;
  void SetGreenBars(bool EnableUpgrades);
  void BuybuttonSelection();
  void BuyUpgradeAds();
  void buyUpgrade();
  void buyUpgradeWithAds();
  void btnEquipWorking();
  void OnEquipUpgrade();
  void closepopup();

  // Gun index and tab type whose locked items offer an unlock by video.
  static bool VideoUnlockable(int gunIndex, UpgradeType type);
  static constexpr int kVideoUnlockLastItem = 4;  // a video unlocks items 0..4

  static void Reflect(TypeBuilder<WeaponUpgrades>& t);

 private:
  // The gun (t, g) and the tab type u the item acts on; false when one is missing.
  bool Target(int& t, int& g, UpgradeType& u) const;
};

}  // namespace sniper
