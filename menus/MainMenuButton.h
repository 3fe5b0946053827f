#pragma once
// The main menu's buttons that lead out of the game: the rate prompt, the
// more-games and privacy confirmation panels, the social button, and the
// installed-application check offered to the menu scene.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class MainMenuButton : public Behaviour {
 public:
  Ref<GameObject> popupMoreGame;      // the more-games confirmation panel
  Ref<GameObject> popupPrivcyPolicy;  // the privacy confirmation panel

  void RateusClick();        // the rate prompt, rated or not, when one exists
  void MoreGamesClick();
  void PrivcyPolicyClick();
  void FacebookClick();      // a diagnostic line only
  // Whether an app with this package name is installed.
  bool checkPackageAppIsPresent(const std::string& package);

  static void Reflect(TypeBuilder<MainMenuButton>& t);
};

}  // namespace sniper
