/*
 * Runs purchases of guns and upgrades through one helper, Pay, which makes every refusal before
 * its first write. Unlocking and equipping involve no cash, so they write their keys without those
 * checks. The code keeps no state of its own: cash and ownership are read from the store at each
 * purchase.
 */
#include "shop/ShopLedger.h"

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "save/PrefsManager.h"
#include "save/SaveKeys.h"

namespace sniper {

namespace {

// Writes the new cash and the ownership, then one commit.
ShopLedger::Result Pay(const IntKey& cash, int price, const StringKey& ownership, const char* what) {
  // This test must come first: a negative price would pass the cash test below and pay the player.
  // With 100 in cash, a price of -50 would leave 150.
  if (price < 0) {
    Log::Error(Str("Shop: ", what, " has a negative price (", price, "); not sold"));
    return ShopLedger::Result::BadPrice;
  }
  if (ownership.Get() == PrefsManager::unLocked) {
    // A second tap on buy while the first was being applied, or a stale button.
    Log::Warning(Str("Shop: ", what, " is owned already; nothing charged"));
    return ShopLedger::Result::AlreadyOwned;
  }
  const int stored = cash.Get();
  // A price equal to the cash is accepted, so 500 in cash and a price of 500 leave 0.
  if (stored < price) {
    Log::Info(Str("Shop: ", what, " costs ", price, ", cash is ", stored));
    return ShopLedger::Result::NotEnoughCash;
  }
  cash.Set(stored - price);
  ownership.Set(PrefsManager::unLocked);
  PlayerPrefs::Save();
  return ShopLedger::Result::Bought;
}

}  // namespace

ShopLedger::Result ShopLedger::BuyGun(int t, int g, int price) {
  // Answered before the store is read, so gun 0 needs no ownership key.
  if (g == 0) return Result::AlreadyOwned;  // the starter gun of every category
  return Pay(SaveKeys::PlayerTotalCash(), price, SaveKeys::SetGun(t, g), Str("gun ", t, "_", g).c_str());
}

ShopLedger::Result ShopLedger::BuyUpgrade(int t, int g, UpgradeType u, int k, int price) {
  if (k == 0) return Result::AlreadyOwned;  // the built-in part of every slot
  return Pay(SaveKeys::PlayerTotalCash(), price, SaveKeys::SetUpgrade(t, g, u, k),
             Str("upgrade ", UpgradeTypeName(u), " ", k, " of gun ", t, "_", g).c_str());
}

void ShopLedger::UnlockGun(int t, int g) {
  SaveKeys::SetGun(t, g).Set(PrefsManager::unLocked);
  PlayerPrefs::Save();
}

void ShopLedger::UnlockUpgrades(int t, int g, UpgradeType u, int firstItem, int lastItem) {
  // Both ends are included: 1 to 3 unlocks items 1, 2 and 3. A first item above the last unlocks
  // none.
  for (int k = firstItem; k <= lastItem; ++k) SaveKeys::SetUpgrade(t, g, u, k).Set(PrefsManager::unLocked);
  PlayerPrefs::Save();
}

void ShopLedger::EquipGun(int t, int g, int indexInGamePlay, int skin, bool glow) {
  PrefsManager::SetSelectedWeaponIndex(indexInGamePlay);
  PrefsManager::SetSelectedWeaponId(g);
  PrefsManager::SetSelectedWeaponType(t);
  PrefsManager::SetWeaponSkinNumber(skin);
  PrefsManager::SetUseWeaponMeshEffect(glow ? 1 : 0);
  PlayerPrefs::Save();
}

void ShopLedger::EquipUpgrade(int t, int g, UpgradeType u, int k, const std::vector<Stats>& stats) {
  PrefsManager::SetSelectedUpgradeTypeOfSelectedWeapon(t, g, u, k, stats, false);
  PlayerPrefs::Save();
}

void ShopLedger::EquipPaint(int t, int g, int k, const std::vector<Stats>& stats, bool glow, bool gunIsEquipped) {
  PrefsManager::SetSelectedUpgradeTypeOfSelectedWeapon(t, g, UpgradeType::Paint_5, k, stats, false);
  if (gunIsEquipped) {
    PrefsManager::SetWeaponSkinNumber(k);
    PrefsManager::SetUseWeaponMeshEffect(glow ? 1 : 0);
  }
  PlayerPrefs::Save();
}

}  // namespace sniper
