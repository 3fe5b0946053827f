#pragma once
// Puts the upgrades the player equipped in the shop onto the in-game gun:
// the equipped part of every upgrade slot made visible, the stored statistic
// changes added to damage, range and magazine, the silencer's shot sound,
// and the paint skin with its glow effects. Runs once per level start, on
// the selected weapon only, before the weapon's own set-up (which then clamps
// the enlarged magazine and keeps the silencer's silence).
namespace sniper {

class WeaponBehavior;

class UpgradeApplication {
 public:
  UpgradeApplication() = delete;

  // The weapon's SetUpgrades: reads the equipped gun (type, id), its items,
  // statistic changes, skin and glow flag from the save data.
  static void SetUpgrades(WeaponBehavior& weapon);

  // Name of the silencer part that silences the gun, and of the muzzle brake
  // that hides the flash without silencing it.
  static constexpr const char* kSilencerPartName = "gun silencer";
  static constexpr const char* kMuzzleBrakePartName = "muzzler";
};

}  // namespace sniper
