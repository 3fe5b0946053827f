/*
 * Shows an overlay and starts an asynchronous scene load after a delay. Both LoadLevel overloads
 * go through Begin, which activates the object and starts the routine that fills in the shared
 * operation. Update polls that operation and destroys the overlay when it is done.
 */
#include "levels/Loading.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sniper {

namespace {
constexpr float kTimeScaleRestoreDelay = 3.0f;  // seconds after the overlay appears
constexpr const char* kLoadRoutine = "LoadLevel";
}  // namespace

std::string Loading::FormatProgress(float progress) {
  // General form with up to seven significant digits, as a float prints.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(progress * 100.0f));
  std::string number = buffer;
  // Cutting characters does not round: 12.3456 becomes "12.3", while 50 and 37.5 already fit.
  if (number.size() > 4) number.resize(4);
  return number + " %";
}

// The index -1 selects loading by name; an index of 0 or more makes the name irrelevant.
void Loading::LoadLevel(const std::string& level, float delay) { Begin(level, -1, delay); }

void Loading::LoadLevel(int level, float delay) { Begin(std::string(), level, delay); }

void Loading::Begin(std::string sceneName, int buildIndex, float delay) {
  // Activation comes first because the routine runs on this object, and the check below needs the
  // resulting state.
  gameObject()->SetActive(true);
  if (!gameObject()->activeInHierarchy()) {
    // A parent keeps the overlay hidden: load without it rather than not at all.
    Log::Warning(Str("Loading: the overlay '", gameObject()->Path(), "' is under an inactive parent; loading '",
                     buildIndex >= 0 ? std::to_string(buildIndex) : sceneName, "' without it"));
    a = buildIndex >= 0 ? SceneManager::Instance().LoadSceneAsync(buildIndex)
                        : SceneManager::Instance().LoadSceneAsync(sceneName);
    return;
  }
  // A second request during the delay replaces the pending one, so only the latest scene is
  // loaded.
  StopCoroutine(kLoadRoutine);
  StartCoroutine(kLoadRoutine, LoadAfterDelay(std::move(sceneName), buildIndex, delay));
}

Routine Loading::LoadAfterDelay(std::string sceneName, int buildIndex, float delay) {
  co_await WaitForSeconds(delay);
  a = buildIndex >= 0 ? SceneManager::Instance().LoadSceneAsync(buildIndex)
                      : SceneManager::Instance().LoadSceneAsync(sceneName);
}

void Loading::OnEnable() {
  if (Image* bar = loadingBar.Get()) bar->fillAmount = 0.0f;
  if (Text* counter = LoadingCounter.Get()) counter->text = "0 %";
  // The call is scheduled by name, which is why Reflect registers JustWait.
  Invoke("JustWait", kTimeScaleRestoreDelay);
}

void Loading::JustWait() { Time::SetTimeScale(1.0f); }

void Loading::Update() {
  // Until the delay has passed there is no operation, and the display keeps the zero values set in
  // OnEnable.
  if (!a) return;
  if (Image* bar = loadingBar.Get()) bar->fillAmount = a->progress;
  if (Text* counter = LoadingCounter.Get()) counter->text = FormatProgress(a->progress);
  if (a->isDone) Destroy(gameObject());
}

void Loading::Reflect(TypeBuilder<Loading>& t) {
  SNIPER_FIELDS(t, Loading, loadingBar, LoadingCounter);
  t.Method("JustWait", &Loading::JustWait);
}
SNIPER_COMPONENT(Loading)

}  // namespace sniper
