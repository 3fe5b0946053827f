#pragma once
// The more-games confirmation panel (on the panel it controls): yes opens
// the publisher's developer page in the store and closes the panel, when
// the ad manager exists; without one, yes is ignored and the panel stays.
#include "platform/core/Behaviour.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class _MoreGames : public Behaviour {
 public:
  void btnYes();
  void btnNo();

  static void Reflect(TypeBuilder<_MoreGames>& t);
};

}  // namespace sniper
