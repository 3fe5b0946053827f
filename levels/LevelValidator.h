#pragma once
// Checks that every level of the gameplay scenes can be won as configured,
// without playing it: each scene is loaded with the engine, its level lists
// (the sniper and the assault set of the scene's ModeManager) are inspected
// level by level, and the scene is unloaded again.
//
// A problem is an error when the level cannot be won (a wave that can never
// be cleared, a head-shot goal above the enemies there are, a clock that
// fails at once, a fixed magazine too small for the kills, no start marker,
// a hostage that dies before anyone can save it, a scene that does not
// load) and a warning when the level can be won but pays its stars wrongly
// (clock thresholds out of order).
//
// The level index (levels/index.json) says which indices are a scene's own;
// the other slots of its lists are filler that the menu never opens there,
// reported as such and not checked.
//
// Characters and level actors are read by their registered type names
// (CharacterDamage, LocationDamage, lookAt, RandomSpawn, ChangeEnemy,
// TriggerHandler) and fields, so this links without the code above it.
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "levels/LevelIndex.h"

namespace sniper {

class GameObject;
class Level;
class LevelsController;
class ModeManager;

enum class ProblemSeverity { Error, Warning };

struct LevelProblem {
  ProblemSeverity severity = ProblemSeverity::Error;
  std::string text;  // "wave 0: levelsEnemy 3 but 'Levels/L1/Wave0' holds 2 counting enemies"
};

// One level of one list (or, with index -1, the scene or list as a whole).
struct LevelCheck {
  std::string scene;   // scene name
  std::string list;    // "sniper", "assault", or the path of a controller outside both sets; "-" when unknown
  int index = -1;      // position in the list (the stored "CurrentLevel"); -1 for scene-wide problems
  std::string object;  // path of the level object; "-" when there is none
  std::vector<LevelProblem> problems;
  // A slot of another scene's level (the index names `fillerOf`), never
  // opened in this scene; `lastIndex` closes the run of such slots.
  bool filler = false;
  int lastIndex = -1;
  std::string fillerOf;

  bool winnable() const;
  bool hasWarnings() const;
};

class LevelValidator {
 public:
  static constexpr const char* kSniperList = "sniper";
  static constexpr const char* kAssaultList = "assault";

  // Which indices are whose: without an index every slot of a list is checked
  // as a level and CheckCoverage has nothing to compare with.
  void UseIndex(const LevelIndex& index) { index_ = index; }

  // A scene of the build list: loaded (replacing the scenes loaded now),
  // checked and unloaded. A scene not in the build list, or one that does not
  // load, is reported.
  void CheckScene(const std::string& sceneName);
  // The same for a scene file anywhere.
  void CheckSceneFile(const std::string& file, const std::string& sceneName);
  // Every list of a scene that is loaded now.
  void CheckLoadedScene(int sceneHandle, const std::string& sceneName);
  // The indices the level index gives the scenes checked so far that their
  // sniper or assault list does not hold.
  void CheckCoverage();

  const std::vector<LevelCheck>& results() const { return results_; }
  bool AllWinnable() const;
  // One row per problem (or "ok" per clean level), then a summary line.
  void PrintTable(std::ostream& out) const;

 private:
  void LoadAndCheck(const std::string& file, const std::string& sceneName, bool fromBuildList);
  void CheckList(LevelsController& controller, const std::string& list, const std::string& sceneName);
  void CheckLevel(Level& level, const std::string& list, int index, LevelCheck& check);
  void ReportLoadFailure(const std::string& file, const std::string& sceneName, const std::string& error);
  LevelCheck& Add(const std::string& scene, const std::string& list, int index, const std::string& object);
  void CheckActors(Level& level, LevelCheck& check);
  // The list of this scene holds a level at this index (for CheckCoverage).
  void Hold(const std::string& scene, const std::string& list, int index);

  std::vector<LevelCheck> results_;
  std::optional<LevelIndex> index_;
  std::vector<std::string> checkedScenes_;
  std::set<std::tuple<std::string, std::string, int>> held_;  // scene, list, index
};

// The `sniper validate-levels` command: checks every level of the named
// gameplay scenes (those of the level index when the list is empty) against
// the level index of the engine's assets folder, prints the table to `out`
// and returns 1 when any level cannot be won or the index is unreadable, 0
// otherwise. Needs a live engine; the preference store is swapped for an
// empty in-memory one meanwhile, so scene code run by the loads never touches
// the player's save data.
int RunLevelValidation(std::ostream& out, const std::vector<std::string>& sceneNames);

}  // namespace sniper
