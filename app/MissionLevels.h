#pragma once
// What the command line says of the missions it can start: the level range
// of each game mode and the gameplay scenes that hold them, as the level
// index (assets/levels/index.json) gives them.
#include <string>

namespace sniper {

class LevelIndex;

struct MissionLevels {
  // One line per mode, each indented by `indent`:
  //   sniper mode: levels 0 to 29 (0-5 in "Sniper Snow", 6-17 in ...)
  static std::string Describe(const LevelIndex& index, const std::string& indent);
};

}  // namespace sniper
