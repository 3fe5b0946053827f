#pragma once
// The in-game screens as the level controller sees them: the briefing, the
// game-over screen, the level-complete sequence and the head-shot banner.
// The scene's in-game UI component implements this; the controller reaches it
// through its `_UIController` field. Keeping the controller on this seam lets
// the mission logic run (and be tested) without the screens.
#include <string>

namespace sniper {

class LevelUI {
 public:
  virtual ~LevelUI() = default;
  // Shows the briefing with the level's start message.
  virtual void showStartLevel(const std::string& message) = 0;
  // Shows the game-over screen with `message`.
  virtual void GameOver(const std::string& message) = 0;
  // Starts the level-complete sequence (payout, stars, unlocks).
  virtual void GameComplete() = 0;
  // After the player's death, over the game-over screen: the offer to play
  // on (shown once a level; screens without one ignore it).
  virtual void OfferContinue() = 0;
  // The head-shot banner is the "PlayHeadShot" routine of the same
  // component, started by name.
  static constexpr const char* kHeadShotRoutine = "PlayHeadShot";
};

}  // namespace sniper
