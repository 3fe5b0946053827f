#pragma once
// The social-page confirmation panel (on the panel it controls): yes only
// logs a diagnostic line, no closes the panel; and the installed-application
// check, offered to the menu scene.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class facebook : public Behaviour {
 public:
  void btnYes();
  void btnNo();
  void FacebookClick();
  bool checkPackageAppIsPresent(const std::string& package);

  static void Reflect(TypeBuilder<facebook>& t);
};

}  // namespace sniper
