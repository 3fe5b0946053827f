#pragma once
// What the first-person framework tells the level it is played in: the
// player's death. The game's level controller implements it and registers
// itself while enabled, so a scene that holds one controller per game mode
// (only the chosen one active) reports the death to the level in play.
#include <vector>

namespace sniper {

class FPSLevel {
 public:
  virtual ~FPSLevel() = default;
  // The player's hit points reached 0.
  virtual void LevelFaild() = 0;

  // The level in play: the one enabled last and still enabled; null without one.
  static FPSLevel* Current();
  static void Register(FPSLevel* level);
  static void Unregister(FPSLevel* level);

 private:
  static std::vector<FPSLevel*>& Enabled();
};

}  // namespace sniper
