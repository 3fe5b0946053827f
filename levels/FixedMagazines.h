#pragma once
// Sniper levels played with a fixed magazine and no reserve. The inventory
// loads the magazine; the level validator counts the shots against the
// targets.
#include <array>
#include <utility>

namespace sniper {

struct FixedMagazines {
  // {stored level index, shots}
  static constexpr std::array<std::pair<int, int>, 6> kSniper = {{{8, 4}, {11, 2}, {12, 4}, {14, 15}, {15, 4}, {20, 2}}};
};

}  // namespace sniper
