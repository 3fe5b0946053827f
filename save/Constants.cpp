/*
 * Static access to the player's saved progress: each getter reads its key directly, so no copy
 * here can go stale. Cash and coins are floored at zero on writing, and level and lock questions
 * are derived from the stored numbers.
 */
#include "save/Constants.h"

#include <algorithm>

#include "platform/core/Reflection.h"
#include "save/SaveKeys.h"

namespace sniper {

int Constants::GetCash() { return SaveKeys::Cash().Get(); }
void Constants::SetCash(int value) { SaveKeys::Cash().Set(std::max(value, 0)); }
int Constants::GetCoins() { return SaveKeys::Coins().Get(); }
void Constants::SetCoins(int value) { SaveKeys::Coins().Set(std::max(value, 0)); }

bool Constants::GetIsSound() { return SaveKeys::SoundForIsSound().Get() != 0; }
void Constants::SetIsSound(bool value) { SaveKeys::SoundForIsSound().Set(value ? 1 : 0); }

int Constants::GetplayerXP() { return SaveKeys::playerXP().Get(); }
// Adds to the stored experience instead of replacing it: 100 stored and 50 passed give 150. A
// missing key counts as 0.
void Constants::SetplayerXP(int value) {
  IntKey xp = SaveKeys::playerXP();
  xp.Set(SaturatingAdd(xp.GetOr(0), value));
}

// Index of the last threshold reached, which needs the table in ascending order. With 0, 100, 250
// and 120 points, entry 2 is the first above, so the level is 1. Below the first entry, or with an
// empty table, it is -1.
int Constants::GetplayerLevel() {
  int xp = GetplayerXP();
  for (size_t i = 0; i < playerLevelExperience.size(); ++i) {
    if (playerLevelExperience[i] > xp) return static_cast<int>(i) - 1;
  }
  return static_cast<int>(playerLevelExperience.size()) - 1;
}

bool Constants::isXpReached(int xplevel) { return GetplayerLevel() >= xplevel; }

bool Constants::isLevelLocked(int levelNum) {
  // Level 0 is open without any stored key; for the others, zero means locked.
  if (levelNum == 0) return false;
  return SaveKeys::LevelLock(levelNum).Get() == 0;
}

bool Constants::UnlockNextLevel(int levelNum) {
  // Widened before adding 1, so the largest int does not overflow.
  IntKey next = SaveKeys::LevelLock(static_cast<long long>(levelNum) + 1);
  // False tells the caller that the next level was already open and nothing was written.
  if (next.Get() != 0) return false;
  next.Set(1);
  return true;
}

int Constants::GetLevelStars(int levelNumber) { return SaveKeys::LevelStarsOld(levelNumber).Get(); }

void Constants::ReflectStatics(TypeBuilder<Constants>& t) {
  t.StaticField("ShowFleshEffect", &Constants::ShowFleshEffect)
      .StaticField("IsSceneChanging", &Constants::IsSceneChanging)
      .StaticField("selectedLevel", &Constants::selectedLevel)
      .StaticMethod("GetCash", &Constants::GetCash)
      .StaticMethod("GetCoins", &Constants::GetCoins)
      .StaticMethod("GetplayerXP", &Constants::GetplayerXP)
      .StaticMethod("SetplayerXP", &Constants::SetplayerXP)
      .StaticMethod("GetplayerLevel", &Constants::GetplayerLevel)
      .StaticMethod("isXpReached", &Constants::isXpReached)
      .StaticMethod("isLevelLocked", &Constants::isLevelLocked)
      .StaticMethod("GetLevelStars", &Constants::GetLevelStars);
}
SNIPER_STATICS(Constants, "Constants")

}  // namespace sniper
