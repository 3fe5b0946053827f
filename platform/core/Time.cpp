/*
 * Answers clock queries and application requests from one TimeState, looked up on each call
 * through Engine::Current(), with a static fallback when no engine is current. While inFixedStep
 * is set, deltaTime, time and timeAsDouble switch to the fixed-step values. Frame-rate and quit
 * requests are only stored in that state, whereas the sleep timeout and URL opener sit in a
 * separate static that does not change with the engine.
 */
#include "platform/core/Time.h"

#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace sniper {

TimeState& Time::State() {
  if (Engine* e = Engine::Current()) return e->time();
  static TimeState fallback;
  return fallback;
}

float Time::deltaTime() {
  const TimeState& t = State();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return State().smoothDeltaTime; }
float Time::time() {
  const TimeState& t = State();
  // Float loses fine steps as the clock grows: near 100000 seconds neighbouring values lie about
  // 0.008 apart, which timeAsDouble avoids.
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.scaledTime);
}
double Time::timeAsDouble() {
  const TimeState& t = State();
  return t.inFixedStep ? t.fixedTime : t.scaledTime;
}
float Time::unscaledTime() { return static_cast<float>(State().realTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realTime); }
double Time::realtimeSinceStartupAsDouble() { return State().realTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
// Zero, negative and NaN input all fail the comparison, so the stored step stays positive.
void Time::SetFixedDeltaTime(float seconds) { State().fixedDeltaTime = seconds > 1e-5f ? seconds : 1e-5f; }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
float Time::timeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0.0f ? 0.0f : scale; }
int Time::frameCount() { return static_cast<int>(State().frameCount); }
float Time::timeSinceLevelLoad() {
  const TimeState& t = State();
  // Subtracted as doubles first, so a short time since the load keeps its precision late in a long
  // run.
  return static_cast<float>(t.scaledTime - t.levelLoadTime);
}
float Time::maximumDeltaTime() { return State().maximumDeltaTime; }

namespace {
struct AppState {
  int sleepTimeout = -2;
  std::function<bool(const std::string&)> urlOpener;
};
AppState& App() {
  static AppState s;
  return s;
}
}  // namespace

int Application::targetFrameRate() { return Time::State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Time::State().targetFrameRate = fps; }
void Application::Quit() {
  Time::State().quitRequested = true;
  Log::Info("Application.Quit");
}
bool Application::isQuitRequested() { return Time::State().quitRequested; }

bool Application::IsOpenableUrl(std::string_view url) {
  const bool http = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!http) return false;
  // One token with a host: no spaces or control characters for the opener's
  // command line to split on.
  const size_t host = url.find("//") + 2;
  if (host >= url.size() || url[host] == '/') return false;
  // Without the cast, bytes above 0x7f would be negative where char is signed, and UTF-8 addresses
  // would be refused.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

void Application::OpenURL(const std::string_view url) {
  const std::string address(url);
  if (!IsOpenableUrl(url)) {
    Log::Warning("OpenURL refused '" + address + "': only http:// and https:// addresses are opened");
    return;
  }
  Log::Info("OpenURL " + address);
  const auto& opener = App().urlOpener;
  // Calling an empty std::function would throw bad_function_call.
  if (!opener) {
    Log::Info("OpenURL: no display; nothing started");
    return;
  }
  if (!opener(address)) Log::Warning("OpenURL: the system could not open " + address);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { App().urlOpener = std::move(opener); }
const char* Application::identifier() { return "com.sniper.shooter"; }
const char* Application::version() { return "0.1.0"; }
int Application::sleepTimeout() { return App().sleepTimeout; }
void Application::SetSleepTimeout(int value) { App().sleepTimeout = value; }

}  // namespace sniper
