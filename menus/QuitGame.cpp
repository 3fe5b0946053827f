/*
 * Requests an ad each time its object is enabled, and does nothing without an ad service.
 */
#include "menus/QuitGame.h"

#include "platform/core/Reflection.h"
#include "platform/services/AdService.h"

namespace sniper {

void QuitGame::OnEnable() {
  if (AdService* ads = AdService::Instance()) ads->ShowAds();
}

void QuitGame::Reflect(TypeBuilder<QuitGame>& t) { (void)t; }
SNIPER_COMPONENT(QuitGame)

}  // namespace sniper
