/*
 * Turns the level index into help text, building the scene ranges once and repeating them for both
 * modes.
 */
#include "app/MissionLevels.h"

#include "levels/LevelIndex.h"

namespace sniper {

std::string MissionLevels::Describe(const LevelIndex& index, const std::string& indent) {
  std::string ranges;
  for (const LevelIndex::Scene& s : index.scenes) {
    if (!ranges.empty()) ranges += ", ";
    // Both ends are inclusive: first 6 with count 12 gives 6-17.
    ranges += std::to_string(s.first) + "-" + std::to_string(s.first + s.count - 1) + " in \"" + s.scene + "\"";
  }
  std::string out;
  // Both lists share the index's split.
  for (const char* mode : {"sniper", "assault"})
    out += indent + mode + " mode: levels 0 to " + std::to_string(index.levelsPerList - 1) + " (" + ranges + ")\n";
  return out;
}

}  // namespace sniper
