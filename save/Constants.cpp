/*
 * Gives typed access to the older save values through the keys of SaveKeys, clamping or adding on
 * write where a value has such a rule. The player level is not stored: it is worked out from the
 * experience points on each call, so the two cannot drift apart.
 */
#include "save/Constants.h"

#include <algorithm>

#include "save/SaveKeys.h"

namespace sniper {

int Constants::GetCash() { return SaveKeys::Cash().Get(); }
void Constants::SetCash(int value) { SaveKeys::Cash().Set(std::max(value, 0)); }
int Constants::GetCoins() { return SaveKeys::Coins().Get(); }
void Constants::SetCoins(int value) { SaveKeys::Coins().Set(std::max(value, 0)); }

bool Constants::GetIsSound() { return SaveKeys::SoundForIsSound().Get() != 0; }
void Constants::SetIsSound(bool value) { SaveKeys::SoundForIsSound().Set(value ? 1 : 0); }

int Constants::GetplayerXP() { return SaveKeys::playerXP().Get(); }
void Constants::SetplayerXP(int value) {
  IntKey xp = SaveKeys::playerXP();
  xp.Set(SaturatingAdd(xp.GetOr(0), value));
}

int Constants::GetplayerLevel() {
  int xp = GetplayerXP();
  for (size_t i = 0; i < playerLevelExperience.size(); ++i) {
    // Relies on the table ascending. 150 points stop at 310, index 3, which gives level 2; exactly
    // 110 points also give 2, because the comparison is strict.
    if (playerLevelExperience[i] > xp) return static_cast<int>(i) - 1;
  }
  // No entry lies above the points, so the last level applies: 12 - 1 = 11.
  return static_cast<int>(playerLevelExperience.size()) - 1;
}

bool Constants::isXpReached(int xplevel) { return GetplayerLevel() >= xplevel; }

bool Constants::isLevelLocked(int levelNum) {
  if (levelNum == 0) return false;
  return SaveKeys::LevelLock(levelNum).Get() == 0;
}

bool Constants::UnlockNextLevel(int levelNum) {
  // Widened before the addition so that the largest int does not overflow.
  IntKey next = SaveKeys::LevelLock(static_cast<long long>(levelNum) + 1);
  if (next.Get() != 0) return false;
  next.Set(1);
  return true;
}

int Constants::GetLevelStars(int levelNumber) { return SaveKeys::LevelStarsOld(levelNumber).Get(); }

}  // namespace sniper
