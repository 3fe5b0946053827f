/*
 * Hides the top bar while the list is enabled and passes the play button on to one of the list's
 * level buttons. The choice is not kept here: it is the stored CurrentLevel, which an open
 * LevelSelection writes when it is enabled.
 */
#include "levels/LevelSelectionParent.h"

#include "levels/LevelSelection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "save/SaveKeys.h"

namespace sniper {

void LevelSelectionParent::OnEnable() {
  if (GameObject* bar = TopBar.Get()) bar->SetActive(false);
}

void LevelSelectionParent::OnDisable() {
  if (GameObject* bar = TopBar.Get()) bar->SetActive(true);
}

void LevelSelectionParent::OnNextLevelButton() {
  const int current = SaveKeys::CurrentLevel().Get();
  // An index outside the list and an unset reference both give nullptr, so one warning covers
  // both.
  LevelSelection* level =
      current >= 0 && current < static_cast<int>(Levels.size()) ? Levels[static_cast<size_t>(current)].Get() : nullptr;
  if (!level) {
    Log::Warning(Str("LevelSelectionParent: no level button ", current, " in '", gameObject()->Path(), "'"));
    return;
  }
  level->OnNextButton();
}

void LevelSelectionParent::Reflect(TypeBuilder<LevelSelectionParent>& t) {
  SNIPER_FIELDS(t, LevelSelectionParent, TopBar, Levels);
  t.Method("OnNextLevelButton", &LevelSelectionParent::OnNextLevelButton);
}
SNIPER_COMPONENT(LevelSelectionParent)

}  // namespace sniper
