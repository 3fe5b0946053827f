/*
 * Handles menu buttons that reveal a panel or write a log line, and answers whether a package is
 * installed. The two confirmation panels go through the shared Show helper, while the rate prompt
 * is reached through RateUS_Popup's static instance.
 */
#include "menus/MainMenuButton.h"

#include "menus/RateUS_Popup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/services/ExternalPages.h"
#include "platform/services/InstalledApps.h"

namespace sniper {

namespace {
// `field` serves only the warning, which names the unassigned reference and the path of the object
// that lacks it.
void Show(const Ref<GameObject>& panel, const char* field, const Behaviour& owner) {
  if (GameObject* go = panel.Get()) go->SetActive(true);
  else Log::Warning(Str("MainMenuButton: no ", field, " on '", owner.gameObject()->Path(), "'"));
}
}  // namespace

// Activates the prompt's panel directly, without consulting the rated mark. With no prompt alive
// the click ends silently, unlike the panels opened by Show.
void MainMenuButton::RateusClick() {
  RateUS_Popup* prompt = RateUS_Popup::instance.Get();
  if (!prompt) return;
  if (GameObject* panel = prompt->popUp.Get()) panel->SetActive(true);
}

void MainMenuButton::MoreGamesClick() { Show(popupMoreGame, "popupMoreGame", *this); }

void MainMenuButton::PrivcyPolicyClick() { Show(popupPrivcyPolicy, "popupPrivcyPolicy", *this); }

void MainMenuButton::FacebookClick() {
  Log::Info("facebook: the social page (" + ExternalPages::Current().socialPage + ") is not opened from the game");
}

bool MainMenuButton::checkPackageAppIsPresent(const std::string& package) { return InstalledApps::IsInstalled(package); }

void MainMenuButton::Reflect(TypeBuilder<MainMenuButton>& t) {
  SNIPER_FIELDS(t, MainMenuButton,
                popupMoreGame, popupPrivcyPolicy);
  t.Method("RateusClick", &MainMenuButton::RateusClick)
      .Method("MoreGamesClick", &MainMenuButton::MoreGamesClick)
      .Method("PrivcyPolicyClick", &MainMenuButton::PrivcyPolicyClick)
      .Method("FacebookClick", &MainMenuButton::FacebookClick)
      .Method("checkPackageAppIsPresent", &MainMenuButton::checkPackageAppIsPresent);
}
SNIPER_COMPONENT(MainMenuButton)

}  // namespace sniper
