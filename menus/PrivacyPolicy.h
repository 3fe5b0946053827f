#pragma once
// The privacy confirmation panel (on the panel it controls): yes opens the
// privacy-policy page and closes the panel, when the ad manager exists;
// without one, yes is ignored and the panel stays open.
#include "platform/core/Behaviour.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class PrivacyPolicy : public Behaviour {
 public:
  void btnYes();
  void btnNo();

  static void Reflect(TypeBuilder<PrivacyPolicy>& t);
};

}  // namespace sniper
