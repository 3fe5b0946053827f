#pragma once
// What the reward dispatch asks of the in-game interface of a gameplay
// scene: the results of the double-cash, refill, skip-level and continue
// videos. The scene's UIController implements it and registers while it
// lives.
#include "save/LiveSeam.h"

namespace sniper {

class InGameRewards : public LiveSeam<InGameRewards> {
 public:
  virtual ~InGameRewards() = default;
  // "cash2x": the double-cash button off, the result shown, the cash text doubled.
  virtual void RewardedAdCompleted() = 0;
  // "Refill": the current weapon's reserve filled to its maximum.
  virtual void AmmoRefill() = 0;
  // "SkipLevel": the level counts as completed, the next one opens, back to the menu.
  virtual void OnSkipLevel() = 0;
  // "continue": the player plays on after dying, as the continue offer's button does.
  virtual void OnContinueButton() = 0;
};

}  // namespace sniper
