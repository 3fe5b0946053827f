#pragma once
// Every write of the shop that moves cash, ownership or the equipped gun and
// its upgrades. Each operation writes all of its keys and then commits them
// in one durable store transaction: a kill at any moment leaves either all
// of them on disk or none (a price taken without the gun, or a gun without
// its price, cannot happen).
//
// The checks live here too, so no screen can charge twice or drive the cash
// below zero: a purchase of something already owned changes nothing, and a
// purchase the stored cash cannot cover (cash edited to a negative amount
// included) is refused.
#include <vector>

#include "save/UpgradeTypes.h"

namespace sniper {

class ShopLedger {
 public:
  ShopLedger() = delete;

  enum class Result { Bought, AlreadyOwned, NotEnoughCash, BadPrice };

  // Gun g of category t for `price`: cash - price and "SetGun_t_g" together.
  static Result BuyGun(int t, int g, int price);
  // Item k of slot u of gun (t, g) for `price`: cash - price and "SetUpgrade_…" together.
  static Result BuyUpgrade(int t, int g, UpgradeType u, int k, int price);
  // Rewards of a watched video: ownership without payment.
  static void UnlockGun(int t, int g);
  static void UnlockUpgrades(int t, int g, UpgradeType u, int firstItem, int lastItem);

  // The gun the game hands the player: "SelectedWeaponIndex", "SelectedWeaponid",
  // "SelectedWeaponType" and the paint it wears ("WeaponSkinNumber",
  // "UseWeaponMeshEffect"), together.
  static void EquipGun(int t, int g, int indexInGamePlay, int skin, bool glow);
  // Item k in slot u of gun (t, g) with its statistic changes, together.
  static void EquipUpgrade(int t, int g, UpgradeType u, int k, const std::vector<Stats>& stats);
  // The same for a paint: the item, and when the gun is the equipped one the
  // skin the mission paints it with, together.
  static void EquipPaint(int t, int g, int k, const std::vector<Stats>& stats, bool glow, bool gunIsEquipped);
};

}  // namespace sniper
