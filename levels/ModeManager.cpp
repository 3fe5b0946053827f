/*
 * Turns the stored mode string into active scene objects and the stored quality level into a call
 * on the interface. Awake registers the manager as a double-cash listener and OnDestroy takes it
 * off again. Start clears the flag both in memory and in the save, then hands the quality level to
 * ApplyQuality, and OnDisable writes the level in force back for the next Start to read.
 */
#include "levels/ModeManager.h"

#include "levels/UIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/PlayerPrefs.h"
#include "save/SaveKeys.h"

namespace sniper {

namespace {
constexpr const char* kQualityMethod = "ChangeQualitySetting";

void Activate(const Ref<GameObject>& ref, const char* field) {
  if (GameObject* go = ref.Get())
    go->SetActive(true);
  else
    Log::Warning(Str("ModeManager: ", field, " is not set; nothing activated for it"));
}
}  // namespace

ModeManager* ModeManager::Instance() {
  if (ModeManager* cached = instance.Get()) return cached;
  ModeManager* found = GameObject::FindObjectOfType<ModeManager>(true);
  // A failed search caches null, so the next call searches the scenes again instead of remembering
  // the miss.
  instance = found;
  return found;
}

void ModeManager::Awake() {
  DoubleCashWatch::Register(this);
  const std::string mode = SaveKeys::modeType().Get();
  // The comparison is exact, so the save must hold these spellings. Any other value, empty
  // included, activates neither pair.
  if (mode == "SniperMode") {
    Activate(SniperMode, "SniperMode");
    Activate(SniperLevels, "SniperLevels");
  } else if (mode == "AssultMode") {
    Activate(AssultMode, "AssultMode");
    Activate(AssultLevels, "AssultLevels");
  } else {
    Log::Warning("ModeManager: no game mode chosen (\"modeType\" is \"" + mode + "\"); no player rig activated");
  }
}

void ModeManager::Start() {
  two2xWatched = false;
  SaveKeys::two2xWatched().Set(0);
  ApplyQuality(SaveKeys::QualityLevel().Get());
}

// Through the settings panel of the in-game interface (on it or anywhere
// below it, shown or not), so its quality buttons show the level too.
namespace {
// Depth first: an object's own components are tried before its children, and the first one that
// registers the method ends the whole search.
bool SendQuality(GameObject* go, const Json& arg) {
  for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c)) {
    const TypeInfo* info = c->typeInfo();
    if (info && info->FindMethod(kQualityMethod)) {
      CallMethod(c, kQualityMethod, &arg);
      return true;
    }
  }
  for (Transform* t = go->transform()->firstChild(); t; t = t->nextSibling())
    if (SendQuality(t->gameObject(), arg)) return true;
  return false;
}
}  // namespace

void ModeManager::ApplyQuality(int level) {
  const Json arg = level;
  if (UIController* ui = UIController::instence.Get())
    if (SendQuality(ui->gameObject(), arg)) return;
  // Without the settings panel the stored choice still takes effect.
  Log::Warning(Str("ModeManager: no settings component on the in-game interface; quality level ", level,
                   " applied directly"));
  QualitySettings::SetQualityLevel(level, false);
}

void ModeManager::OnDisable() { SaveKeys::QualityLevel().Set(QualitySettings::GetQualityLevel()); }

void ModeManager::OnDestroy() {
  // Cleared only when it points here, so another manager cached in the meantime stays reachable
  // after this one goes.
  if (instance.Get() == this) instance = nullptr;
  DoubleCashWatch::Unregister(this);
}

void ModeManager::Reflect(TypeBuilder<ModeManager>& t) {
  SNIPER_FIELDS(t, ModeManager,
                SniperMode, SniperLevels, AssultMode, AssultLevels, environmentId, two2xWatched);
}
SNIPER_COMPONENT(ModeManager)

}  // namespace sniper
