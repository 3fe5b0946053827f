/*
 * Button handlers for a social-page panel plus a query that passes a package name on to
 * InstalledApps. btnYes merely forwards to FacebookClick, which writes the configured address to
 * the log and leaves the panel open, so btnNo is the handler here that closes it.
 */
#include "menus/facebook.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/services/ExternalPages.h"
#include "platform/services/InstalledApps.h"

namespace sniper {

void facebook::btnYes() { FacebookClick(); }

void facebook::btnNo() { gameObject()->SetActive(false); }

void facebook::FacebookClick() {
  Log::Info("facebook: the social page (" + ExternalPages::Current().socialPage + ") is not opened from the game");
}

bool facebook::checkPackageAppIsPresent(const std::string& package) { return InstalledApps::IsInstalled(package); }

void facebook::Reflect(TypeBuilder<facebook>& t) {
  t.Method("btnYes", &facebook::btnYes)
      .Method("btnNo", &facebook::btnNo)
      .Method("FacebookClick", &facebook::FacebookClick)
      .Method("checkPackageAppIsPresent", &facebook::checkPackageAppIsPresent);
}
SNIPER_COMPONENT(facebook)

}  // namespace sniper
