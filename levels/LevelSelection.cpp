/*
 * Drives one level button from saved progress. Awake writes the number and takes the Button;
 * OnEnable reads stars and status from the save keys and sets the sprite, the chains and whether
 * the button can be pressed. An open level also stores itself as CurrentLevel, which the list's
 * play button later uses to pick a button. OnNextButton saves the mode, level and scene before it
 * calls the menu.
 */
#include "levels/LevelSelection.h"

#include <cmath>
#include <limits>

#include "levels/MainMenuLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/services/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "save/PrefsManager.h"
#include "save/SaveKeys.h"

namespace sniper {

namespace {
constexpr float kScrollSeconds = 0.8f;
constexpr float kScrollDelay = 0.1f;
constexpr const char* kContentName = "Content";  // the strip's content object
// Local x of "Content" per page of five levels, from the page of levels 5..9.
constexpr float kPageX[] = {-1249.0f, -2501.0f, -3758.0f, -5012.0f, -6261.0f};
}  // namespace

std::string LevelSelection::ButtonNumber(int levelNo) {
  // The shown number is one above the 0-based level: 8 gives "09" and 9 gives "10".
  return (levelNo < 9 ? "0" : "") + std::to_string(levelNo + 1);
}

float LevelSelection::ScrollTarget(int levelNo) {
  if (levelNo < 5 || levelNo > 29) return std::numeric_limits<float>::quiet_NaN();
  // The guard leaves 5..29, so the division stays inside the table: level 5 gives entry 0 and
  // level 29 gives 29 / 5 - 1 = 4, the last one.
  return kPageX[levelNo / 5 - 1];
}

void LevelSelection::Awake() {
  if (Text* t = LevelText.Get())
    t->text = ButtonNumber(levelNo);
  else
    Log::Warning("LevelSelection: no LevelText on '" + gameObject()->Path() + "'");
  levelButton = GetComponent<Button>();
}

void LevelSelection::OnEnable() {
  const int m = SaveKeys::ModeType().Get();
  const std::string unlocked = PrefsManager::unLocked;
  const std::string completedWord = PrefsManager::completed;

  // 1. Stars of this button's own list.
  const int stars = SaveKeys::GameStar(levelNo, starDigit()).Get();
  // Sets each star both ways, so stars left on from an earlier showing go off again. With 2 stars,
  // elements 0 and 1 are on and the rest off.
  for (size_t i = 0; i < Stars.size(); ++i)
    if (GameObject* star = Stars[i].Get()) star->SetActive(static_cast<int>(i) < stars);

  // Both lambdas read the store at each call. Step 4 must see what step 3 writes: a level 0 that
  // was still locked does not scroll the strip in step 2, yet is displayed as unlocked below.
  auto isUnlocked = [&] { return SaveKeys::CurrentLevelStatus(levelNo, m).Get() == unlocked; };
  auto isCompleted = [&] { return SaveKeys::LevelCompleteStatus(levelNo, m).Get() == completedWord; };

  // 2. The strip scrolls to the page of the open level.
  const float x = ScrollTarget(levelNo);
  if (!std::isnan(x) && isUnlocked() && !isCompleted()) {
    if (GameObject* content = GameObject::Find(kContentName))
      Tween::MoveLocalX(content, x, kScrollSeconds).SetDelay(kScrollDelay).SetEase(EaseType::EaseOutBack);
    else
      Log::Warning("LevelSelection: no object named 'Content' to scroll");
  }

  // 3. The first level is always playable.
  if (SaveKeys::LevelCompleteStatus(0, m).Get() != completedWord) SaveKeys::CurrentLevelStatus(0, m).Set(unlocked);

  // 4. State display.
  Button* button = levelButton.Get();
  Image* image = button ? button->GetComponent<Image>() : GetComponent<Image>();
  // Both chains go off first, so each branch turns on just the one it needs and a completed level
  // shows neither.
  if (GameObject* chain = levelChainLock.Get()) chain->SetActive(false);
  if (GameObject* chain = levelChain.Get()) chain->SetActive(false);
  if (!isUnlocked()) {
    if (GameObject* chain = levelChainLock.Get()) chain->SetActive(true);
    if (button) button->interactable = false;
    if (image) image->sprite = lockedSprite;
  } else if (isCompleted()) {
    if (button) button->interactable = true;
    if (image) image->sprite = CompleteSprite;
  } else {
    if (GameObject* chain = levelChain.Get()) chain->SetActive(true);
    if (button) button->interactable = true;
    if (image) image->sprite = UnlockSprite;
    // If several buttons find themselves open, the one enabled last leaves its number here.
    SaveKeys::CurrentLevel().Set(levelNo);
  }
}

void LevelSelection::OnNextButton() {
  // Stores the list as a word, taken from the button's own field. OnEnable instead reads the digit
  // from ModeType().
  SaveKeys::modeType().Set(modeType == ModeType::Assult ? "AssultMode" : "SniperMode");
  SaveKeys::CurrentLevel().Set(levelNo);
  switch (mode) {
    case Mode::SnowMode:
      SaveKeys::levelToLoad().Set(snowScene);
      break;
    case Mode::ForestMode:
      SaveKeys::levelToLoad().Set("Sniper Forest");
      break;
    case Mode::DesertMode:
      SaveKeys::levelToLoad().Set("Sniper Desert");
      break;
  }
  if (MainMenuLink* menu = MainMenuLink::Current())
    menu->SniperGunSelection();
  else
    Log::Warning("LevelSelection: no MainUIController; the gun selection is skipped");
}

void LevelSelection::loadLevel() { OnNextButton(); }

void LevelSelection::Reflect(TypeBuilder<LevelSelection>& t) {
  SNIPER_FIELDS(t, LevelSelection,
                mode, modeType, levelNo, LevelText, levelChainLock, levelChain, Stars, LoadingPanel, CompleteSprite,
                UnlockSprite, lockedSprite, levelButton, snowScene);
  t.Method("OnNextButton", &LevelSelection::OnNextButton)
      .Method("loadLevel", &LevelSelection::loadLevel);
}
SNIPER_COMPONENT(LevelSelection)
SNIPER_ENUM(Mode, "Mode", {{"SnowMode", 0}, {"ForestMode", 1}, {"DesertMode", 2}})
SNIPER_ENUM(ModeType, "ModeType", {{"Assult", 0}, {"Sniper", 1}})

}  // namespace sniper
