#pragma once
// The gameplay scene's record that its double-cash video was watched (it
// keeps the interstitial away when the player leaves). The scene's
// ModeManager implements it and registers while it lives.
#include "save/LiveSeam.h"

namespace sniper {

class DoubleCashWatch : public LiveSeam<DoubleCashWatch> {
 public:
  virtual ~DoubleCashWatch() = default;
  virtual void DoubleCashWatched() = 0;
};

}  // namespace sniper
