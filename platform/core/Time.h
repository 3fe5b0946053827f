#pragma once
// Game time. Scaled time stops while the time scale is 0; real time never
// does. Inside a fixed step, deltaTime reads the fixed step, as game code expects.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace sniper {

struct TimeState {
  double realTime = 0;         // since start-up
  double scaledTime = 0;       // game time
  double fixedTime = 0;        // scaled time of the last fixed step
  double levelLoadTime = 0;    // scaled time when the active scene was loaded
  float deltaTime = 0;         // scaled, this frame
  float unscaledDeltaTime = 0;
  float smoothDeltaTime = 1.0f / 60.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;
  bool quitRequested = false;  // Application::Quit, for this engine's run
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float fixedTime();
  static float timeScale();
  static void SetTimeScale(float scale);  // clamped to >= 0
  static int frameCount();
  static float timeSinceLevelLoad();
  static float maximumDeltaTime();
  static TimeState& State();
};

class Application {
 public:
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static void Quit();
  static bool isQuitRequested();
  // Hands an http:// or https:// address to the system browser (or store
  // app) through the opener the window back-end installs; with no opener
  // (headless, no display) the address is only logged. Anything else is
  // refused with a log line: an address comes from a settings file, and
  // must not become a command or a local file.
  static void OpenURL(const std::string_view url);
  // The back-end's opener (null: none); false when the system refused.
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);
  static bool IsOpenableUrl(std::string_view url);
  static const char* identifier();
  static const char* version();
  static bool isEditor() { return false; }
  static bool isMobilePlatform() { return false; }
  static int sleepTimeout();
  static void SetSleepTimeout(int value);
};

}  // namespace sniper
