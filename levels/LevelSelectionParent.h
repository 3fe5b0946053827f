#pragma once
// A menu level list: hides the menu's top bar while it is shown, and its
// play button chooses the list's open level.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class LevelSelection;

class LevelSelectionParent : public Behaviour {
 public:
  Ref<GameObject> TopBar;                // the menu's top bar
  std::vector<Ref<LevelSelection>> Levels;  // the list's buttons by level index

  void OnEnable() override;   // hides TopBar
  void OnDisable() override;  // shows TopBar

  // The list's play button: OnNextButton of Levels["CurrentLevel"].
  void OnNextLevelButton();

  static void Reflect(TypeBuilder<LevelSelectionParent>& t);
};

}  // namespace sniper
