#pragma once
// The quit panel (on the panel it controls): an interstitial shows as it
// opens, when the ad manager exists.
#include "platform/core/Behaviour.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class QuitGame : public Behaviour {
 public:
  void OnEnable() override;

  static void Reflect(TypeBuilder<QuitGame>& t);
};

}  // namespace sniper
