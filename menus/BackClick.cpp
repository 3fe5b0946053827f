/*
 * Switches the menu between its panels and keeps the corner button in step with them. CurrentPanel
 * hides the listed panels, opens the named one and, for main, the level lists and the rating
 * panel, gives the button its picture and handler. From main the button leads to the quit panel,
 * from the others back to main. The back key presses that same button, so key and button cannot
 * disagree. Opening a level list also saves the mode.
 */
#include "menus/BackClick.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "save/SaveKeys.h"

namespace sniper {

namespace {
// Panels indices of the panel names.
constexpr size_t kMain = 0;
constexpr size_t kSniperLevels = 1;
constexpr size_t kAssaultLevels = 2;
constexpr size_t kRateUs = 3;
constexpr size_t kQuit = 9;
constexpr size_t kSniperControlLayout = 13;  // shown with the sniper list the first time
constexpr const char* kBackKey = "Cancel";
}  // namespace

BackClick* BackClick::Instance() {
  if (BackClick* cached = instance.Get()) return cached;
  BackClick* found = GameObject::FindObjectOfType<BackClick>(true);
  instance = found;
  return found;
}

// Clears the cache only when it points here, so destroying a duplicate leaves the cached one in
// place.
void BackClick::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

// Main is the default; a pending request then replaces it. With both flags set, the sniper list
// wins and the assault request is dropped.
void BackClick::OnEnable() {
  CurrentPanel("main");
  if (isNextSniper)
    CurrentPanel("Level_Sniper");
  else if (isNextAssult)
    CurrentPanel("Level_Assult");
  // Each request counts once: enabling again without a new one stays on main.
  isNextSniper = false;
  isNextAssult = false;
}

// A short list or an empty slot is logged and skipped; index 13, for instance, needs at least 14
// entries.
void BackClick::Show(size_t index) {
  if (index < Panels.size() && Panels[index].Get())
    Panels[index].Get()->SetActive(true);
  else
    Log::Warning(Str("BackClick: no panel ", index, " on '", gameObject()->Path(), "'"));
}

// An empty or unknown name leaves the panels hidden and the corner button as it was.
void BackClick::CurrentPanel(const std::string& panelName) {
  for (const Ref<GameObject>& p : Panels)
    if (GameObject* panel = p.Get()) panel->SetActive(false);
  if (panelName.empty()) return;
  if (panelName == "main") {
    Show(kMain);
    ChangeToQuitBtnSprite();
  } else if (panelName == "Level_Sniper") {
    // The digit first: the list's buttons read it as they are shown.
    SaveKeys::ModeType().Set(0);
    Show(kSniperLevels);
    // The saved 0 becomes 1 as soon as the layout panel is shown, so later visits open the list
    // alone.
    if (SaveKeys::SniperControlLayoutSelect().Get() == 0) {
      Show(kSniperControlLayout);
      SaveKeys::SniperControlLayoutSelect().Set(1);
    }
    ChangeToBackBtnSprite();
  } else if (panelName == "Level_Assult") {
    SaveKeys::ModeType().Set(1);
    Show(kAssaultLevels);
    ChangeToBackBtnSprite();
  } else if (panelName == "RateUs") {
    Show(kRateUs);
    ChangeToBackBtnSprite();
  } else if (panelName == "QuitGame") {
    Show(kQuit);
  }
}

void BackClick::ZeroPanel() { CurrentPanel("main"); }

void BackClick::EnableQuitPanel() { CurrentPanel("QuitGame"); }

void BackClick::ChangeToQuitBtnSprite() {
  Image* corner = QuitBtn.Get();
  if (!corner) {
    Log::Warning("BackClick: no QuitBtn on '" + gameObject()->Path() + "'");
    return;
  }
  corner->sprite = QuitMainSprite;
  if (Image* effect = Effect.Get()) effect->sprite = QuitMainEffectSprite;
  if (Button* button = corner->GetComponent<Button>()) {
    // Without this, handlers would pile up: after main, a list and main again, one press would run
    // both quit and back.
    button->onClick.RemoveAllListeners();
    // The handler looks the component up at press time, so a press after it is gone does nothing.
    Ref<BackClick> self = this;
    button->onClick.AddListener([self] {
      if (BackClick* b = self.Get()) b->EnableQuitPanel();
    });
  }
}

void BackClick::ChangeToBackBtnSprite() {
  Image* corner = QuitBtn.Get();
  if (!corner) {
    Log::Warning("BackClick: no QuitBtn on '" + gameObject()->Path() + "'");
    return;
  }
  corner->sprite = BackMainSprite;
  if (Button* button = corner->GetComponent<Button>()) {
    button->onClick.RemoveAllListeners();
    Ref<BackClick> self = this;
    button->onClick.AddListener([self] {
      if (BackClick* b = self.Get()) b->ZeroPanel();
    });
  }
  if (Image* effect = Effect.Get()) effect->sprite = BackMainEffectSprite;
}

void BackClick::Update() {
  if (TouchInput::GetButtonDown(kBackKey)) OnBackKey();
}

void BackClick::OnBackKey() {
  Image* corner = QuitBtn.Get();
  if (Button* button = corner ? corner->GetComponent<Button>() : nullptr) button->Press();
}

void BackClick::Reflect(TypeBuilder<BackClick>& t) {
  SNIPER_FIELDS(t, BackClick,
                QuitBtn, Effect, QuitMainSprite, QuitMainEffectSprite, BackMainSprite, BackMainEffectSprite, Panels);
  t.Method("CurrentPanel", &BackClick::CurrentPanel)
      .Method("ZeroPanel", &BackClick::ZeroPanel)
      .Method("EnableQuitPanel", &BackClick::EnableQuitPanel)
      .Method("ChangeToQuitBtnSprite", &BackClick::ChangeToQuitBtnSprite)
      .Method("ChangeToBackBtnSprite", &BackClick::ChangeToBackBtnSprite)
      .Method("OnBackKey", &BackClick::OnBackKey);
}
SNIPER_COMPONENT(BackClick)

}  // namespace sniper
