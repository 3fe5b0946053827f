/*
 * Gives upgrade slots and weapon statistics their text names for save keys and logs, and registers
 * both enumerations and the Stats struct for reflection.
 */
#include "save/UpgradeTypes.h"

#include "platform/core/Reflection.h"

namespace sniper {

std::string UpgradeTypeName(UpgradeType type) {
  switch (type) {
    case UpgradeType::Laser_0: return "Laser_0";
    case UpgradeType::Butt_1: return "Butt_1";
    case UpgradeType::Silencer_2: return "Silencer_2";
    case UpgradeType::Magazine_3: return "Magazine_3";
    case UpgradeType::Scope_4: return "Scope_4";
    case UpgradeType::Paint_5: return "Paint_5";
  }
  // The switch has no default case, so a compiler can warn when a new enumerator is left without a
  // name.
  return std::to_string(static_cast<int>(type));
}

std::string StatName(Stat stat) {
  switch (stat) {
    case Stat::Damage: return "Damage";
    case Stat::Range: return "Range";
    case Stat::FireRate: return "FireRate";
    case Stat::Accuracy: return "Accuracy";
  }
  return std::to_string(static_cast<int>(stat));
}

void Stats::ReflectStruct(TypeBuilder<Stats>& t) {
  SNIPER_FIELDS(t, Stats,
                stat, valueForUpgradeUI, valueForGun);
}

}  // namespace sniper

// The pairs repeat the enumerators and the names returned above by hand, so a renamed or added
// slot has to be changed in all three places.
SNIPER_ENUM(sniper::UpgradeType, "UpgradeType",
            {{"Laser_0", 0}, {"Butt_1", 1}, {"Silencer_2", 2}, {"Magazine_3", 3}, {"Scope_4", 4}, {"Paint_5", 5}})
SNIPER_ENUM(sniper::Stat, "Stat", {{"Damage", 0}, {"Range", 1}, {"FireRate", 2}, {"Accuracy", 3}})
SNIPER_STRUCT(sniper::Stats, "Stats")
