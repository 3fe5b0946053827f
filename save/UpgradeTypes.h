#pragma once
// Types shared by the save data, the upgrade workshop and the in-game weapon.
// They live here, at namespace level, so gameplay code can use them without
// including any menu class. The workshop's tab (UpgradeTypeEnum) and item
// (WeaponUpgrades) classes bring them into their own scope with
//   using UpgradeType = sniper::UpgradeType;       // in UpgradeTypeEnum
//   using Stat = sniper::Stat; using Stats = sniper::Stats;  // in WeaponUpgrades
// so that UpgradeTypeEnum::UpgradeType::Scope_4 and WeaponUpgrades::Stat::Range
// read as everywhere else in the game.
#include <string>

namespace sniper {

template <typename C>
class TypeBuilder;

// One upgrade slot of a gun. The number is stored in "upgradeId…" keys, the
// enumerator name in "SetUpgrade_…" ownership keys.
enum class UpgradeType { Laser_0 = 0, Butt_1 = 1, Silencer_2 = 2, Magazine_3 = 3, Scope_4 = 4, Paint_5 = 5 };

inline constexpr int kUpgradeTypeCount = 6;

// A weapon statistic, as shown on the shop bars and applied to the gun.
enum class Stat { Damage = 0, Range = 1, FireRate = 2, Accuracy = 3 };

inline constexpr int kStatCount = 4;

// What one upgrade item changes about one statistic.
struct Stats {
  Stat stat = Stat::Damage;
  float valueForUpgradeUI = 0.0f;  // change of a shop bar fill, on its 0 to 1 scale
  float valueForGun = 0.0f;        // change applied to the in-game weapon

  static void ReflectStruct(TypeBuilder<Stats>& t);
};

// "Scope_4" for Scope_4. A value outside the enumeration (save data from an
// edited file, say) is written as its decimal number, so a key built from it
// is still distinct and readable.
std::string UpgradeTypeName(UpgradeType type);
std::string StatName(Stat stat);

}  // namespace sniper
