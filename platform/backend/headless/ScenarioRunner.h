#pragma once
// Plays a scenario on the headless back-end: applies its save-data seed,
// loads its scene and runs its steps on the virtual clock, printing one JSON
// line per observable event (log line, analytics event, preference write,
// scene load, expectation result). Exit status: 0 when every expectation
// held, 1 when one failed, 2 when a recording no longer fits the game (a
// recorded step cannot be carried out).
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/backend/headless/ScenarioFile.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace sniper {

class Engine;
class GameObject;
class ManualWallClock;
class ReplayRecorder;

// What the runner needs from input, UI and the player; the game executable
// wires these to the real packages.
struct ScenarioHooks {
  std::function<void(const std::string& button, bool down)> button;
  std::function<void(const std::string& axis, float value)> axis;
  std::function<bool(GameObject* target)> click;      // true when a handler got it
  std::function<bool(const Vec3& worldPoint)> aim;    // turn the view to look at it
  // Expectations of the end state that a recording adds (the level's result,
  // the cash), as expectation objects.
  std::function<std::vector<Json>()> endState;
};

class ScenarioRunner {
 public:
  ScenarioRunner(Engine& engine, ScenarioHooks hooks, std::ostream& out);
  ~ScenarioRunner();

  // Seeds the store and loads the scene, then runs every step.
  int Run(const ScenarioFile& scenario);

  int passed() const { return passed_; }
  int failed() const { return failed_; }
  // Set when Run returned 2: "file: /json/pointer: problem" of a recording
  // that no longer fits the game.
  const std::string& badFile() const { return badFile_; }
  double frameStep = 1.0 / 60.0;
  // The length of each frame when the file gives none (a window's real
  // frame times); unset: frameStep.
  std::function<double()> frameTimeSource;
  // Told of every scripted step and frame length, when recording.
  ReplayRecorder* recorder = nullptr;
  // Log lines below this level are not printed (expectations still see
  // them); empty prints none.
  std::optional<LogLevel> printedLogLevel = LogLevel::Info;

  // "/A/B" or "A/B" from the scene roots (inactive objects too), or a
  // component type name meaning its first active instance.
  static GameObject* FindPath(const std::string& path);

 private:
  struct Verdict {
    bool ok = false;
    std::string what;
    Json seen;
  };
  void Emit(Json line);
  // One frame: the file's recorded length for it, else the source's, else frameStep.
  void RunFrame();
  static bool Halted();  // a stop signal, or the game quit
  void RunFor(double scaledSeconds);
  bool Device(const ScenarioStep& step);
  void SetScreen(int width, int height);
  bool Fail(std::string problem);
  bool Step(const ScenarioStep& step);
  // Whether an expectation holds now; no output, nothing cleared.
  Verdict Evaluate(const Json& expectation);
  void Expect(const ScenarioStep& step);
  void WaitUntil(const ScenarioStep& step);
  bool SetField(const ScenarioStep& step);
  bool CallStatic(const ScenarioStep& step);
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
  std::vector<std::string> allAnalytics_;
  std::string file_;  // the scenario's, for messages
  const std::vector<double>* frameTimes_ = nullptr;
  std::string problem_;  // why the last step failed
  std::string badFile_;
  std::unique_ptr<ManualWallClock> wallClock_;  // installed while the runner lives
  bool quitSeen_ = false;  // the quit event is printed once
};

}  // namespace sniper
