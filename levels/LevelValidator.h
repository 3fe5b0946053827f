#pragma once
// Checks that every level of the gameplay scenes can be won as configured,
// without playing it: each scene is loaded with the engine, its level lists
// (the sniper and the assault set of the scene's ModeManager) are inspected
// level by level, and the scene is unloaded again.
//
// A problem is an error when the level cannot be won (a wave that can never
// be cleared, a head-shot goal above the enemies there are, a clock that
// fails at once, a fixed magazine too small for the kills, no start marker,
// a scene that does not load) and a warning when the level can be won but
// pays its stars wrongly (clock thresholds out of order).
//
// Characters are read by their registered type names (CharacterDamage,
// LocationDamage) and fields, so this links without the combat code.
#include <ostream>
#include <string>
#include <vector>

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

  bool winnable() const;
  bool hasWarnings() const;
};

class LevelValidator {
 public:
  static constexpr int kLevelsPerList = 30;  // six pages of five level buttons per mode
  static constexpr const char* kSniperList = "sniper";
  static constexpr const char* kAssaultList = "assault";

  // Levels each list must hold, counted from index 0 (CheckCoverage).
  int levelsPerList = kLevelsPerList;

  // A scene of the build list: loaded (replacing the scenes loaded now),
  // checked and unloaded. A scene not in the build list, or one that does not
  // load, is reported.
  void CheckScene(const std::string& sceneName);
  // The same for a scene file anywhere.
  void CheckSceneFile(const std::string& file, const std::string& sceneName);
  // Every list of a scene that is loaded now.
  void CheckLoadedScene(int sceneHandle, const std::string& sceneName);
  // Indices 0 .. levelsPerList-1 of the sniper and assault lists that none of
  // the scenes checked so far holds.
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
  // The list holds a level at this index (for CheckCoverage).
  void Hold(const std::string& list, int index);

  std::vector<LevelCheck> results_;
  // Indices held per list, for CheckCoverage.
  std::vector<int> heldSniper_, heldAssault_;
};

// The `sniper validate-levels` command: checks every level of the named
// gameplay scenes (those of assets/levels/index.json when the list is empty),
// prints the table to `out` and returns 1 when any level cannot be won, 0
// otherwise. Needs a live engine; the preference store is swapped for an
// empty in-memory one meanwhile, so scene code run by the loads never touches
// the player's save data.
int RunLevelValidation(std::ostream& out, const std::vector<std::string>& sceneNames,
                       int levelsPerList = LevelValidator::kLevelsPerList);

}  // namespace sniper
