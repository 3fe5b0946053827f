/*
 * Resets the time scale on start and, outside the splash scene, schedules a single delayed call
 * that loads the main menu. The saved download state affects only the log line and the notice, not
 * which scene is loaded.
 */
#include "levels/LoadLevel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "save/SaveKeys.h"

namespace sniper {

namespace {
constexpr float kReloadDelay = 5.0f;  // seconds before the menu comes back
}  // namespace

LoadLevel* LoadLevel::Instance() {
  if (LoadLevel* cached = instance.Get()) return cached;
  // The true argument includes inactive objects in the search. A failed search stores null, so the
  // next call searches again.
  LoadLevel* found = GameObject::FindObjectOfType<LoadLevel>(true);
  instance = found;
  return found;
}

void LoadLevel::Start() {
  Time::SetTimeScale(1.0f);
  if (SceneManager::Instance().GetActiveScene().name != "_Splash") Invoke("nextLevel", kReloadDelay);
}

void LoadLevel::OnDestroy() {
  // Another instance may be the cached one, so only that one clears the reference.
  if (instance.Get() == this) instance = nullptr;
}

void LoadLevel::nextLevel() {
  const int downloaded = SaveKeys::AssetDownloaded().Get();
  if (downloaded == 1 || downloaded == 2) {
    Log::Info("AssetDownloaded_1 or_2");
  } else {
    Log::Info("AssetDownloaded_0");
    if (GameObject* notice = assetCanvas.Get())
      notice->SetActive(true);
    else
      Log::Warning(Str("LoadLevel: assetCanvas is not set on '", gameObject()->Path(), "'; no notice shown"));
  }
  SceneManager::Instance().LoadScene("Main");
}

void LoadLevel::Reflect(TypeBuilder<LoadLevel>& t) {
  SNIPER_FIELDS(t, LoadLevel, assetCanvas, version);
  t.Method("nextLevel", &LoadLevel::nextLevel);
}
SNIPER_COMPONENT(LoadLevel)

}  // namespace sniper
