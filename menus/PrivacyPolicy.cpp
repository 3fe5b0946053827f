/*
 * Two button handlers for a confirmation panel, registered by name in Reflect. The ad service is
 * only tested for presence in btnYes, while btnNo closes the panel without any such condition.
 */
#include "menus/PrivacyPolicy.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/services/AdService.h"
#include "platform/services/ExternalPages.h"

namespace sniper {

void PrivacyPolicy::btnYes() {
  if (!AdService::Instance()) return;
  Application::OpenURL(ExternalPages::Current().privacyPanelPage);
  gameObject()->SetActive(false);
}

void PrivacyPolicy::btnNo() { gameObject()->SetActive(false); }

void PrivacyPolicy::Reflect(TypeBuilder<PrivacyPolicy>& t) {
  t.Method("btnYes", &PrivacyPolicy::btnYes).Method("btnNo", &PrivacyPolicy::btnNo);
}
SNIPER_COMPONENT(PrivacyPolicy)

}  // namespace sniper
