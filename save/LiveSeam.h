#pragma once
// The one live implementer of an upward seam. The reward dispatch lives in
// the lowest game folder but pays into screens of the folders above it (the
// in-game interface, the mode manager, the shop, the popup); each of those
// implements a small interface deriving from LiveSeam<Interface>, registers
// itself while it lives and unregisters when it goes. The dispatch asks
// Interface::Current() and never sees the upper class.
//
//   class InGameRewards : public LiveSeam<InGameRewards> { ... };
//   void UIController::Awake() { InGameRewards::Register(this); }
//   if (InGameRewards* ui = InGameRewards::Current()) ui->AmmoRefill();
//
// The registration is a generation-checked handle, so a component destroyed
// without unregistering reads as none. The most recent registration wins.
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Object.h"

namespace sniper {

template <typename Interface>
class LiveSeam {
 public:
  static Interface* Current() { return ComponentCast<Interface>(owner_.Get()); }
  static void Register(Behaviour* owner) { owner_ = owner; }
  // Only the registered owner can clear it: a second instance going away
  // leaves the newer one in place.
  static void Unregister(Behaviour* owner) {
    if (owner_.Get() == owner) owner_ = nullptr;
  }

 private:
  static inline Ref<Behaviour> owner_;
};

}  // namespace sniper
