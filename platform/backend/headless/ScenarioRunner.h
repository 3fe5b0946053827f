#pragma once
// Plays a scenario on the headless back-end: applies its save-data seed,
// loads its scene and runs its steps on the virtual clock, printing one JSON
// line per observable event (log line, analytics event, preference write,
// scene load, expectation result). Exit status: 0 when every expectation
// held, 1 when one failed.
#include <functional>
#include <ostream>
#include <string>

#include "platform/backend/headless/ScenarioFile.h"
#include "platform/core/Math.h"

namespace sniper {

class Engine;
class GameObject;

// What the runner needs from input, UI and the player; the game executable
// wires these to the real packages.
struct ScenarioHooks {
  std::function<void(const std::string& button, bool down)> button;
  std::function<void(const std::string& axis, float value)> axis;
  std::function<bool(GameObject* target)> click;      // true when a handler got it
  std::function<bool(const Vec3& worldPoint)> aim;    // turn the view to look at it
};

class ScenarioRunner {
 public:
  ScenarioRunner(Engine& engine, ScenarioHooks hooks, std::ostream& out);
  ~ScenarioRunner();

  // Seeds the store and loads the scene, then runs every step.
  int Run(const ScenarioFile& scenario);

  int passed() const { return passed_; }
  int failed() const { return failed_; }
  double frameStep = 1.0 / 60.0;

  // "/A/B" or "A/B" from the scene roots (inactive objects too), or a
  // component type name meaning its first active instance.
  static GameObject* FindPath(const std::string& path);

 private:
  void Emit(Json line);
  bool Step(const ScenarioStep& step);
  void Expect(const ScenarioStep& step);
  void Result(const ScenarioStep& step, bool ok, const std::string& what, const Json& seen);

  Engine& engine_;
  ScenarioHooks hooks_;
  std::ostream& out_;
  int passed_ = 0;
  int failed_ = 0;
  int logSink_ = 0;
  int prefListener_ = 0;
  int analyticsListener_ = 0;
  int sceneListener_ = 0;
  std::vector<std::string> logSinceExpect_;
  std::vector<std::string> analyticsSinceExpect_;
  std::vector<std::string> allLog_;
};

}  // namespace sniper
