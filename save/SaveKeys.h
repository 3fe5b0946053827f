#pragma once
// Every key the game keeps in the preference store, built in this one place:
// its exact text (composed keys join fixed words and decimal numbers with no
// separators or leading zeros), its type and the value read when it is absent.
//
//   SaveKeys::GameStar(12, 1).key == "GameStar121"
//   SaveKeys::SetGun(3, 2).Get()        // "" until bought
//
// Letters: n level index (0-based), m stored mode digit (0 sniper, 1 assault:
// the integer under "ModeType", never the ModeType enumeration), t gun type,
// g gun index, u upgrade type, k upgrade item, s statistic, i movable control.
// A few keys are only ever tested for presence; their `absent` is a
// placeholder and Exists() is what counts.
#include "save/PrefKey.h"
#include "save/UpgradeTypes.h"

namespace sniper {

class SaveKeys {
 public:
  // ---- level progress ----
  static IntKey CurrentLevel();                           // "CurrentLevel", 0
  static StringKey CurrentLevelStatus(int n, int m);      // "CurrentLevel"+n+"Status"+m, ""
  static StringKey LevelCompleteStatus(int n, int m);     // "Level"+n+"CompleteStatus"+m, "Null"
  static IntKey GameStar(int n, int m);                   // "GameStar"+n+m, 0: stars of the last win
  static IntKey LevelStars(int n);                        // "Level"+n+"Stars", 0: best over both modes
  static IntKey LevelBestTime(int n);                     // "Level"+n+"BestTime", 0
  static IntKey ModeType();                               // "ModeType", 0: the stored mode digit
  static StringKey modeType();                            // "modeType", "": "SniperMode" / "AssultMode"
  static StringKey levelToLoad();                         // "levelToLoad", ""
  static IntKey GameOverTimer();                          // "GameOverTimer", 0
  static StringKey FirstTimePlayer();                     // "FirstTimePlayer", ""
  static IntKey AssetDownloaded();                        // "AssetDownloaded", 0 (1 = older "downloaded", 2)

  // ---- currency ----
  static IntKey PlayerTotalCash();                        // "PlayerTotalCash", 0
  static IntKey Cash();                                   // "Cash", 100: the second wallet
  static IntKey Coins();                                  // "Coins", 100
  static IntKey PlayerTotalGold();                        // "PlayerTotalGold", 0
  static IntKey two2xWatched();                           // "two2xWatched", 0
  static StringKey UnlockChestTime();                     // "UnlockChestTime", absent: packed date-time text

  // ---- weapons and upgrades ----
  static StringKey SetGun(int t, int g);                  // "SetGun_"+t+"_"+g, ""
  static IntKey SelectedWeaponType();                     // "SelectedWeaponType", 0
  static IntKey SelectedWeaponid();                       // "SelectedWeaponid", 0 (lower-case "id")
  static IntKey SelectedWeaponIndex();                    // "SelectedWeaponIndex", 0
  static IntKey SelectedGun();                            // "SelectedGun", 1
  static IntKey WeaponSkinNumber();                       // "WeaponSkinNumber", 0
  static IntKey UseWeaponMeshEffect();                    // "UseWeaponMeshEffect", 0
  static IntKey SelectedUpgradeType();                    // "SelectedUpgradeType", 0
  // "SetUpgrade_"+t+"_"+g+"_"+U+"_"+k, "Locked"; U is the enumerator name ("Scope_4").
  static StringKey SetUpgrade(int t, int g, UpgradeType u, int k);
  // "upgradeId"+t+"_"+g+"_"+u, 0: the item equipped in slot u; u is the number here.
  static IntKey UpgradeId(int t, int g, UpgradeType u);
  // "upgradeId"+t+"_"+g+"_"+u+"_"+s+"_Gun" / "_UI", 0: the equipped item's change of stat s.
  static FloatKey UpgradeStatGun(int t, int g, UpgradeType u, Stat s);
  static FloatKey UpgradeStatUI(int t, int g, UpgradeType u, Stat s);
  static IntKey MenuWeaponPanel();                        // "MenuWeaponPanel", 1
  static IntKey MenuWeaponEquiped();                      // "MenuWeaponEquiped", 0
  static IntKey MenuWeaponSpriteEquiped();                // "MenuWeaponSpriteEquiped", absent

  // ---- settings, control layout, services ----
  static FloatKey mouseSensitivity();                     // "mouseSensitivity", 3.3 (settings slider)
  static constexpr float kLookSensitivityAbsent = 3.0f;   // the look component reads it with 3.0
  static IntKey gameSound();                              // "gameSound", 0 (0 on, 1 muted)
  static IntKey gameMusic();                              // "gameMusic", 0 (0 on, 1 off)
  static IntKey uiControls();                             // "uiControls", 1
  static IntKey QualityLevel();                           // "QualityLevel", 2
  static IntKey IsPositionChanged();                      // "IsPositionChanged", 0
  static FloatKey ControlPositionX(int i);                // i+"positionX", 0
  static FloatKey ControlPositionY(int i);                // i+"positionY", 0
  static FloatKey ControlScaleX(int i);                   // i+"scaleX", 0
  static FloatKey ControlScaleY(int i);                   // i+"scaleY", 0
  static FloatKey ControlScaleZ(int i);                   // i+"scaleZ", 0
  static FloatKey ControlTransparency(int i);             // i+"Transparency", 0
  static IntKey SniperControlLayoutSelect();              // "SniperControlLayoutSelect", 0
  static IntKey AutoShoot();                              // "AutoShoot", 1
  static IntKey FirstTimeSniper();                        // "FirstTimeSniper", presence only
  static IntKey FirstTimeAssault();                       // "FirstTimeAssault", presence only
  static IntKey enemySpawnRandom();                       // "enemySpawnRandom", 0
  static IntKey isRated();                                // "isRated", 0
  static IntKey PlayerAge();                              // "PlayerAge", 16
  static IntKey isConsentYes();                           // "isConsentYes", -1 (not asked)
  // "Sound": popups read it with 0, Constants::IsSound with 1.
  static IntKey Sound();                                  // "Sound", 0
  static IntKey SoundForIsSound();                        // "Sound", 1
  static StringKey Sounds();                              // "Sounds", "": older gun screen's click
  static IntKey GameType();                               // "Game Type", 0: first-person framework

  // ---- older accessors ----
  static IntKey gunType();                                // "gunType", 1
  static IntKey SelectedSecondaryGun();                   // "SelectedSecondaryGun", 1
  static StringKey SecondaryStatus(int g);                // "SetSecondary"+g+"Status", ""
  static IntKey Grenades();                               // "Grenades", 3
  static IntKey SlowMo();                                 // "SlowMo", 0
  static IntKey lastLevel();                              // "lastLevel", 0
  static StringKey ScopeStatus(int x, int g);             // "Scope"+x+"Gun"+g+"Status", ""
  static StringKey SilencerStatus(int x, int g);          // "Silencer"+x+"Gun"+g+"Status", ""
  static StringKey MagzineStatus(int x, int g);           // "Magzine"+x+"Gun"+g+"Status", ""
  static StringKey SkinStatus(int x, int g);              // "Skin"+x+"Gun"+g+"Status", ""
  static IntKey SelectedScope(int g);                     // "SelectedScope"+g, 0
  static IntKey SelectedSilencer(int g);                  // "SelectedSilencer"+g, -1 (none)
  static IntKey SelectedButt(int g);                      // "SelectedButt"+g, -1 (none)
  static IntKey SelectedMagzine(int g);                   // "SelectedMagzine"+g, 0
  static IntKey SelectedSkin(int g);                      // "SelectedSkin"+g, 0
  static StringKey LevelCompleteStatus(int n);            // "Level"+n+"CompleteStatus", "Null"
  static StringKey CurrentLevelStatus(int n);             // "CurrentLevel"+n+"Status", ""
  // Gun ownership of the older single-list gun screen, by one gun number.
  static StringKey SingleGunStatus(int i);                // "SetGun"+i+"Status", ""
  static IntKey LevelLock(long long n);                   // "Level"+n, 0: non-zero = unlocked
  static IntKey LevelStarsOld(int n);                     // "star"+n, 0
  static IntKey playerXP();                               // "playerXP", 10
};

}  // namespace sniper
