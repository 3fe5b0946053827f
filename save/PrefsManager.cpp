/*
 * Maps each saved setting to a key built by SaveKeys and reads or writes it through that key.
 * Setters take one of three routes: WriteAndFlush replaces the value and flushes, AddAndFlush adds
 * to the stored number and then does the same, and a bare Set leaves the value for a later flush.
 * The class holds no changing state of its own, so its methods affect one another only through the
 * store. A getter and its setter therefore have to build the same key from the same arguments.
 */
#include "save/PrefsManager.h"

#include <sstream>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "save/SaveKeys.h"

namespace sniper {

namespace {

// T is deduced from both the key and the value, so the two types must match exactly: passing a
// long for an int key does not compile. The write comes first so that the flush includes it.
template <typename T>
void WriteAndFlush(const PrefKey<T>& key, const T& value) {
  key.Set(value);
  PlayerPrefs::Save();
}

// Reads through the key's own default, so adding 2 grenades when none are stored (default 3) saves
// 5. The sum has no floor at zero: 300 with a change of -500 saves -200, so code that spends has
// to check the balance beforehand.
void AddAndFlush(const IntKey& key, int amount) { WriteAndFlush(key, SaturatingAdd(key.Get(), amount)); }

}  // namespace

// ---- level progress ----
int PrefsManager::getLevelsStars(int level) { return SaveKeys::LevelStars(level).Get(); }
// Replaces the stored count without comparing, as does the best time below. Saving 1 star over 3
// leaves 1, so a caller that wants to keep the best result compares first.
void PrefsManager::setLevelsStars(int level, int stars) { WriteAndFlush(SaveKeys::LevelStars(level), stars); }
int PrefsManager::getLevelBestTime(int level) { return SaveKeys::LevelBestTime(level).Get(); }
void PrefsManager::setLevelBestTime(int level, int second) { WriteAndFlush(SaveKeys::LevelBestTime(level), second); }
// The mode is part of the key, so the same index has a separate status in each mode. Leaving the
// argument out still compiles, but picks the overload that builds its key without a mode.
std::string PrefsManager::getLevelCompleteStatus(int index, int mode) {
  return SaveKeys::LevelCompleteStatus(index, mode).Get();
}
void PrefsManager::setLevelCompleteStatus(int index, int mode, const std::string& status) {
  WriteAndFlush(SaveKeys::LevelCompleteStatus(index, mode), status);
}
std::string PrefsManager::getCurrentLevelStatus(int index, int mode) {
  return SaveKeys::CurrentLevelStatus(index, mode).Get();
}
void PrefsManager::setCurrentLevelStatus(int index, int mode, const std::string& status) {
  WriteAndFlush(SaveKeys::CurrentLevelStatus(index, mode), status);
}
int PrefsManager::getCurrentLevel() { return SaveKeys::CurrentLevel().Get(); }
void PrefsManager::setCurrentLevel(int index) { WriteAndFlush(SaveKeys::CurrentLevel(), index); }
// This key function, modeType with a small m, holds the mode's name as text. SeedFirstRun uses
// ModeType with a capital M, which supplies the number that goes into the level keys.
std::string PrefsManager::getModeType() { return SaveKeys::modeType().Get(); }
void PrefsManager::setModeType(const std::string& modeName) { WriteAndFlush(SaveKeys::modeType(), modeName); }
std::string PrefsManager::getFirstTimePlay() { return SaveKeys::FirstTimePlayer().Get(); }
void PrefsManager::setFirstTimePlay(const std::string& status) { WriteAndFlush(SaveKeys::FirstTimePlayer(), status); }
int PrefsManager::getTotalCash() { return SaveKeys::PlayerTotalCash().Get(); }
// The argument is a change, not a new balance: with 1000 stored, 200 gives 1200, and passing 1000
// would double the cash.
void PrefsManager::setTotalCash(int amount) { AddAndFlush(SaveKeys::PlayerTotalCash(), amount); }

// Each of the five setters called here flushes by itself, so the steps reach the store in the
// order written. Moving the marker ahead of another step would let an interrupted run count as
// done.
bool PrefsManager::SeedFirstRun() {
  // Any value other than "No" counts as not yet seeded, including whatever the key reads as when
  // it is absent.
  if (getFirstTimePlay() == no) return false;
  // The done-marker is written last: a seeding cut short runs again in full
  // on the next launch rather than leaving a player without a level.
  setCurrentLevelStatus(0, SaveKeys::ModeType().Get(), unLocked);
  setCurrentLevel(0);
  setSelectedGun(1);
  setTotalCash(kFirstRunCash);
  setFirstTimePlay(no);
  return true;
}

// ---- weapons ----
int PrefsManager::getSelectedGun() { return SaveKeys::SelectedGun().Get(); }
void PrefsManager::setSelectedGun(int index) { WriteAndFlush(SaveKeys::SelectedGun(), index); }

int PrefsManager::GetSelectedWeaponType() { return SaveKeys::SelectedWeaponType().Get(); }
// The setters from here to SetSelectedUpgradeType do not flush. Their values become durable with
// the next PlayerPrefs::Save(), which any flushing setter of this class also triggers, since Save
// covers the whole store and not a single key.
void PrefsManager::SetSelectedWeaponType(int value) { SaveKeys::SelectedWeaponType().Set(value); }
int PrefsManager::GetSelectedWeaponId() { return SaveKeys::SelectedWeaponid().Get(); }
void PrefsManager::SetSelectedWeaponId(int value) { SaveKeys::SelectedWeaponid().Set(value); }
int PrefsManager::GetSelectedWeaponIndex() { return SaveKeys::SelectedWeaponIndex().Get(); }
void PrefsManager::SetSelectedWeaponIndex(int value) { SaveKeys::SelectedWeaponIndex().Set(value); }
int PrefsManager::GetWeaponSkinNumber() { return SaveKeys::WeaponSkinNumber().Get(); }
void PrefsManager::SetWeaponSkinNumber(int value) { SaveKeys::WeaponSkinNumber().Set(value); }
int PrefsManager::GetUseWeaponMeshEffect() { return SaveKeys::UseWeaponMeshEffect().Get(); }
void PrefsManager::SetUseWeaponMeshEffect(int value) { SaveKeys::UseWeaponMeshEffect().Set(value); }
UpgradeType PrefsManager::GetSelectedUpgradeType() {
  // The enum is stored as its integer, so renumbering the enumerators would change what existing
  // saves mean.
  return static_cast<UpgradeType>(SaveKeys::SelectedUpgradeType().Get());
}
void PrefsManager::SetSelectedUpgradeType(UpgradeType value) {
  SaveKeys::SelectedUpgradeType().Set(static_cast<int>(value));
}

std::string PrefsManager::getGunStatus(int weaponType, int gunID) {
  // Answered before the store is read, so a status written for gun 0 with setGunStatus is never
  // seen by this getter.
  if (gunID == 0) return unLocked;  // the free starter gun of every type
  return SaveKeys::SetGun(weaponType, gunID).Get();
}
void PrefsManager::setGunStatus(int weaponType, int gunID, const std::string& status) {
  WriteAndFlush(SaveKeys::SetGun(weaponType, gunID), status);
}
std::string PrefsManager::getUpgradeStatus(int weaponType, int gunID, UpgradeType upgradeType, int upgradeId) {
  // The same shortcut as for gun 0: a stored status for item 0 would be ignored here.
  if (upgradeId == 0) return unLocked;  // the built-in part of every slot
  return SaveKeys::SetUpgrade(weaponType, gunID, upgradeType, upgradeId).Get();
}
void PrefsManager::setUpgradeStatus(int weaponType, int gunID, UpgradeType upgradeType, int upgradeId,
                                    const std::string& status) {
  WriteAndFlush(SaveKeys::SetUpgrade(weaponType, gunID, upgradeType, upgradeId), status);
}

// Works on the gun named by the arguments; the stored weapon selection is not consulted.
int PrefsManager::GetSelectedUpgradeTypeOfSelectedWeapon(int weaponType, int gunID, UpgradeType upgradeType) {
  return SaveKeys::UpgradeId(weaponType, gunID, upgradeType).Get();
}

// Ownership is not checked here, so a caller that cares asks getUpgradeStatus first. The equipped
// id and its numbers are separate keys and must be written together, because the readers combine
// them without checking that they belong to the same item.
void PrefsManager::SetSelectedUpgradeTypeOfSelectedWeapon(int weaponType, int gunID, UpgradeType upgradeType,
                                                          int upgradeId, const std::vector<Stats>& upgradeStats,
                                                          bool SpecifiWeapon) {
  IntKey equipped = SaveKeys::UpgradeId(weaponType, gunID, upgradeType);
  equipped.Set(upgradeId);
  // The log line is built from the same key objects that do the writing, so it shows the exact key
  // texts used.
  std::ostringstream line;
  line << "Equip " << equipped.key << " = " << upgradeId;
  // Each statistic is saved twice, once for the upgrade screen and once for the gun. A list with
  // only Damage writes two floats besides the id; an empty list changes the id alone. If a
  // statistic is listed twice, the later entry wins.
  for (const Stats& s : upgradeStats) {
    FloatKey ui = SaveKeys::UpgradeStatUI(weaponType, gunID, upgradeType, s.stat);
    FloatKey gun = SaveKeys::UpgradeStatGun(weaponType, gunID, upgradeType, s.stat);
    ui.Set(s.valueForUpgradeUI);
    gun.Set(s.valueForGun);
    line << "; " << ui.key << " = " << s.valueForUpgradeUI << ", " << gun.key << " = " << s.valueForGun;
  }
  Log::Info(line.str());
}

std::vector<Stats> PrefsManager::GetStatsOfSelectedWeaponUpgrade(int weaponType, int gunID, UpgradeType upgradeType,
                                                                 int upgradeid) {
  // The order fixes the positions in the result: 0 Damage, 1 Range, 2 FireRate, 3 Accuracy.
  // Callers that index the vector depend on it.
  return GetStatsOfSelectedWeaponUpgrade(weaponType, gunID, upgradeType, upgradeid,
                                         {Stat::Damage, Stat::Range, Stat::FireRate, Stat::Accuracy});
}

std::vector<Stats> PrefsManager::GetStatsOfSelectedWeaponUpgrade(int weaponType, int gunID, UpgradeType upgradeType,
                                                                 int upgradeid, const std::vector<Stat>& stateName) {
  std::vector<Stats> result;
  result.reserve(stateName.size());
  // Produces one record per requested entry, even for a statistic never stored, which then carries
  // the defaults of its keys. Duplicates are kept, and an empty request returns an empty vector.
  for (Stat s : stateName) {
    Stats record;
    record.stat = s;
    record.valueForUpgradeUI = SaveKeys::UpgradeStatUI(weaponType, gunID, upgradeType, s).Get();
    record.valueForGun = SaveKeys::UpgradeStatGun(weaponType, gunID, upgradeType, s).Get();
    result.push_back(record);
  }
  return result;
}

// ---- older accessors ----
int PrefsManager::getGunType() { return SaveKeys::gunType().Get(); }
void PrefsManager::setGunType(int type) { WriteAndFlush(SaveKeys::gunType(), type); }
int PrefsManager::getSelectedSecondary() { return SaveKeys::SelectedSecondaryGun().Get(); }
void PrefsManager::setSelectedSecondary(int index) { WriteAndFlush(SaveKeys::SelectedSecondaryGun(), index); }
std::string PrefsManager::getSecondaryStatus(int gunID) { return SaveKeys::SecondaryStatus(gunID).Get(); }
void PrefsManager::setSecondaryStatus(int gunID, const std::string& status) {
  WriteAndFlush(SaveKeys::SecondaryStatus(gunID), status);
}
int PrefsManager::getGrenadesAmount() { return SaveKeys::Grenades().Get(); }
void PrefsManager::setGrenadesAmount(int amount) { AddAndFlush(SaveKeys::Grenades(), amount); }
int PrefsManager::getTotalGold() { return SaveKeys::PlayerTotalGold().Get(); }
void PrefsManager::setTotalGold(int amount) { AddAndFlush(SaveKeys::PlayerTotalGold(), amount); }
int PrefsManager::getTotalSlowMo() { return SaveKeys::SlowMo().Get(); }
// Replaces, unlike the grenade and gold setters above: with 3 stored, passing 2 leaves 2 here,
// while setGrenadesAmount(2) would leave 5.
void PrefsManager::setTotalSlowMo(int amount) { WriteAndFlush(SaveKeys::SlowMo(), amount); }
int PrefsManager::getlastOpenLevel() { return SaveKeys::lastLevel().Get(); }
void PrefsManager::setlastOpenLevel(int level) { SaveKeys::lastLevel().Set(level); }

// The status functions for scopes, silencers, magazines and skins take the item first and the gun
// second. Both are ints, so swapped arguments compile and address another key.
std::string PrefsManager::GetScopeStatus(int scope, int gunID) { return SaveKeys::ScopeStatus(scope, gunID).Get(); }
void PrefsManager::setScopeStatus(int scope, int gunID, const std::string& status) {
  WriteAndFlush(SaveKeys::ScopeStatus(scope, gunID), status);
}
std::string PrefsManager::GetSilencerStatus(int silencer, int gunID) {
  return SaveKeys::SilencerStatus(silencer, gunID).Get();
}
void PrefsManager::setSilencerStatus(int silencer, int gunID, const std::string& status) {
  WriteAndFlush(SaveKeys::SilencerStatus(silencer, gunID), status);
}
std::string PrefsManager::GetMagzineStatus(int magzine, int gunID) {
  return SaveKeys::MagzineStatus(magzine, gunID).Get();
}
void PrefsManager::setMagzineStatus(int magzine, int gunID, const std::string& status) {
  WriteAndFlush(SaveKeys::MagzineStatus(magzine, gunID), status);
}
std::string PrefsManager::GetSkinStatus(int skin, int gunID) { return SaveKeys::SkinStatus(skin, gunID).Get(); }
void PrefsManager::setSkinStatus(int skin, int gunID, const std::string& status) {
  WriteAndFlush(SaveKeys::SkinStatus(skin, gunID), status);
}

// Selection is stored per gun and apart from the ownership status, so selecting an item does not
// unlock it. The setters of this group take the gun first and the item second, the reverse of the
// status functions above.
int PrefsManager::getSelectedScope(int gunID) { return SaveKeys::SelectedScope(gunID).Get(); }
void PrefsManager::setSelectedScope(int gunID, int scope) { WriteAndFlush(SaveKeys::SelectedScope(gunID), scope); }
int PrefsManager::getSelectedSilencer(int gunID) { return SaveKeys::SelectedSilencer(gunID).Get(); }
void PrefsManager::setSelectedSilencer(int gunID, int silencer) {
  WriteAndFlush(SaveKeys::SelectedSilencer(gunID), silencer);
}
int PrefsManager::getSelectedButt(int gunID) { return SaveKeys::SelectedButt(gunID).Get(); }
void PrefsManager::setSelectedButt(int gunID, int butt) { WriteAndFlush(SaveKeys::SelectedButt(gunID), butt); }
int PrefsManager::getSelectedMagzine(int gunID) { return SaveKeys::SelectedMagzine(gunID).Get(); }
void PrefsManager::setSelectedMagzine(int gunID, int magzine) {
  WriteAndFlush(SaveKeys::SelectedMagzine(gunID), magzine);
}
int PrefsManager::getSelectedSkin(int gunID) { return SaveKeys::SelectedSkin(gunID).Get(); }
void PrefsManager::setSelectedSkin(int gunID, int skin) { WriteAndFlush(SaveKeys::SelectedSkin(gunID), skin); }

// Passes no mode to the key, so a status saved through the overload with a mode has to be read
// back through that overload.
std::string PrefsManager::getLevelCompleteStatus(int index) { return SaveKeys::LevelCompleteStatus(index).Get(); }
void PrefsManager::setLevelCompleteStatus(int index, const std::string& status) {
  WriteAndFlush(SaveKeys::LevelCompleteStatus(index), status);
}
std::string PrefsManager::getCurrentLevelStatus(int index) { return SaveKeys::CurrentLevelStatus(index).Get(); }
void PrefsManager::setCurrentLevelStatus(int index, const std::string& status) {
  WriteAndFlush(SaveKeys::CurrentLevelStatus(index), status);
}

// Has no shortcut for number 0, unlike the overload with a weapon type, so gun 0 can be unlocked
// there and not here. Dropping an argument by mistake silently switches between the two ownership
// records.
std::string PrefsManager::getGunStatus(int gunNumber) { return SaveKeys::SingleGunStatus(gunNumber).Get(); }
void PrefsManager::setGunStatus(int gunNumber, const std::string& status) {
  WriteAndFlush(SaveKeys::SingleGunStatus(gunNumber), status);
}

}  // namespace sniper
