/*
 * Two button handlers for a confirmation panel, registered by name in Reflect. btnYes reads the
 * page address at the moment of the click, and btnNo closes the panel without needing an ad
 * service.
 */
#include "menus/_MoreGames.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/services/AdService.h"
#include "platform/services/ExternalPages.h"

namespace sniper {

void _MoreGames::btnYes() {
  if (!AdService::Instance()) return;
  Application::OpenURL(ExternalPages::Current().moreGamesPage);
  gameObject()->SetActive(false);
}

void _MoreGames::btnNo() { gameObject()->SetActive(false); }

void _MoreGames::Reflect(TypeBuilder<_MoreGames>& t) {
  t.Method("btnYes", &_MoreGames::btnYes).Method("btnNo", &_MoreGames::btnNo);
}
SNIPER_COMPONENT(_MoreGames)

}  // namespace sniper
