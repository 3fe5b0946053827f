#pragma once
// The game's save data: level progress, cash, weapon and upgrade ownership and
// selection. Every read goes to the preference store (nothing is cached), so a
// value written by any screen is seen by the next read anywhere.
//
// Flushing: every setter of this class flushes the store right after writing
// (a crash just after a purchase must not give the cash back), except the
// properties, SetSelectedUpgradeTypeOfSelectedWeapon and setlastOpenLevel.
//
// Properties: a property Foo is the pair of static functions GetFoo() and
// SetFoo(value), with Foo spelt exactly as the property is named
// (GetSelectedWeaponId / SetSelectedWeaponId). The same rule holds in
// Constants (GetCash, GetplayerXP). Operations that are methods keep their
// own names and casing (getTotalCash, GetScopeStatus).
#include <string>
#include <vector>

#include "save/UpgradeTypes.h"

namespace sniper {

class PrefsManager {
 public:
  PrefsManager() = delete;

  // Status words stored as the values of the status keys.
  static inline const std::string locked = "Locked";
  static inline const std::string unLocked = "Unlocked";
  static inline const std::string completed = "Completed";
  static inline const std::string yes = "Yes";
  static inline const std::string no = "No";

  // ---- level progress (mode = the stored mode digit: 0 sniper, 1 assault) ----
  static int getLevelsStars(int level);
  static void setLevelsStars(int level, int stars);
  static int getLevelBestTime(int level);
  static void setLevelBestTime(int level, int second);
  static std::string getLevelCompleteStatus(int index, int mode);  // "Null" when absent
  static void setLevelCompleteStatus(int index, int mode, const std::string& status);
  static std::string getCurrentLevelStatus(int index, int mode);   // "" when absent
  static void setCurrentLevelStatus(int index, int mode, const std::string& status);
  static int getCurrentLevel();
  static void setCurrentLevel(int index);
  static std::string getModeType();  // "SniperMode" / "AssultMode"
  static void setModeType(const std::string& modeName);
  static std::string getFirstTimePlay();
  static void setFirstTimePlay(const std::string& status);
  static int getTotalCash();
  // Adds `amount` (negative to spend) to the stored cash.
  static void setTotalCash(int amount);

  // First launch: unlocks level 0 of the stored mode, selects level 0 and
  // gun 1, pays the starting 5000 cash and marks the seeding done. Does
  // nothing once "FirstTimePlayer" is "No". True when it seeded.
  static bool SeedFirstRun();
  static constexpr int kFirstRunCash = 5000;

  // ---- weapons ----
  static int getSelectedGun();  // 1 when absent
  static void setSelectedGun(int index);

  static int GetSelectedWeaponType();
  static void SetSelectedWeaponType(int value);
  static int GetSelectedWeaponId();  // key "SelectedWeaponid"
  static void SetSelectedWeaponId(int value);
  static int GetSelectedWeaponIndex();  // position in the in-game weapon list
  static void SetSelectedWeaponIndex(int value);
  static int GetWeaponSkinNumber();
  static void SetWeaponSkinNumber(int value);
  static int GetUseWeaponMeshEffect();
  static void SetUseWeaponMeshEffect(int value);
  static UpgradeType GetSelectedUpgradeType();
  static void SetSelectedUpgradeType(UpgradeType value);

  // Gun index 0 of every type is owned without a key.
  static std::string getGunStatus(int weaponType, int gunID);
  static void setGunStatus(int weaponType, int gunID, const std::string& status);
  // Item 0 of every upgrade type is owned without a key; "Locked" when absent.
  static std::string getUpgradeStatus(int weaponType, int gunID, UpgradeType upgradeType, int upgradeId);
  static void setUpgradeStatus(int weaponType, int gunID, UpgradeType upgradeType, int upgradeId,
                               const std::string& status);

  // The item equipped in slot upgradeType of gun (weaponType, gunID); 0 = default part.
  static int GetSelectedUpgradeTypeOfSelectedWeapon(int weaponType, int gunID, UpgradeType upgradeType);
  // Equips upgradeId and stores the changes of the statistics it lists; the
  // statistics it does not list keep their stored values. Not flushed.
  // SpecifiWeapon has no effect.
  static void SetSelectedUpgradeTypeOfSelectedWeapon(int weaponType, int gunID, UpgradeType upgradeType,
                                                     int upgradeId, const std::vector<Stats>& upgradeStats,
                                                     bool SpecifiWeapon);
  // The stored changes of the item equipped in the slot, one record per
  // statistic Damage..Accuracy. upgradeid is not part of the keys: the values
  // belong to whatever item of that type is equipped.
  static std::vector<Stats> GetStatsOfSelectedWeaponUpgrade(int weaponType, int gunID, UpgradeType upgradeType,
                                                            int upgradeid);
  // The same for the statistics listed in stateName, in its order.
  static std::vector<Stats> GetStatsOfSelectedWeaponUpgrade(int weaponType, int gunID, UpgradeType upgradeType,
                                                            int upgradeid, const std::vector<Stat>& stateName);

  // ---- older accessors ----
  static int getGunType();  // 1 when absent
  static void setGunType(int type);
  static int getSelectedSecondary();  // 1 when absent
  static void setSelectedSecondary(int index);
  static std::string getSecondaryStatus(int gunID);
  static void setSecondaryStatus(int gunID, const std::string& status);
  static int getGrenadesAmount();  // 3 when absent
  static void setGrenadesAmount(int amount);  // adds
  static int getTotalGold();
  static void setTotalGold(int amount);  // adds
  static int getTotalSlowMo();
  static void setTotalSlowMo(int amount);  // replaces
  static int getlastOpenLevel();
  static void setlastOpenLevel(int level);  // not flushed

  static std::string GetScopeStatus(int scope, int gunID);
  static void setScopeStatus(int scope, int gunID, const std::string& status);
  static std::string GetSilencerStatus(int silencer, int gunID);
  static void setSilencerStatus(int silencer, int gunID, const std::string& status);
  static std::string GetMagzineStatus(int magzine, int gunID);
  static void setMagzineStatus(int magzine, int gunID, const std::string& status);
  static std::string GetSkinStatus(int skin, int gunID);
  static void setSkinStatus(int skin, int gunID, const std::string& status);

  static int getSelectedScope(int gunID);  // 0 when absent
  static void setSelectedScope(int gunID, int scope);
  static int getSelectedSilencer(int gunID);  // -1 (none) when absent
  static void setSelectedSilencer(int gunID, int silencer);
  static int getSelectedButt(int gunID);  // -1 (none) when absent
  static void setSelectedButt(int gunID, int butt);
  static int getSelectedMagzine(int gunID);  // 0 when absent
  static void setSelectedMagzine(int gunID, int magzine);
  static int getSelectedSkin(int gunID);  // 0 when absent
  static void setSelectedSkin(int gunID, int skin);

  // Mode-less variants of the level statuses.
  static std::string getLevelCompleteStatus(int index);  // "Null" when absent
  static void setLevelCompleteStatus(int index, const std::string& status);
  static std::string getCurrentLevelStatus(int index);  // "" when absent
  static void setCurrentLevelStatus(int index, const std::string& status);

  // Ownership by a single gun number, for the older single-list gun screen.
  // Kept under its own key ("SetGun" + i + "Status"); no gun is owned by
  // default here.
  static std::string getGunStatus(int gunNumber);
  static void setGunStatus(int gunNumber, const std::string& status);
};

}  // namespace sniper
