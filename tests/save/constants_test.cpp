/*
 * Checks the static accessors that keep experience, wallets, the sound flag and level locks in
 * PlayerPrefs. Tests set or read raw keys on one side and call the accessors on the other, so key
 * names and stored values are pinned as well as results. The fixture gives each test an empty
 * store, which the checks of defaults rely on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/store/PlayerPrefs.h"
#include "save/Constants.h"
#include "tests/save/SaveFixture.h"

namespace sniper::test {
namespace {

using ConstantsTest = SaveFixture;

// Cases sit on both sides of the thresholds, such as 109 and 110 for level 2. The level found must
// be reached and the next one not, which keeps the two functions in agreement, even below zero and
// at the top level.
TEST_F(ConstantsTest, PlayerLevelFollowsTheExperienceTable) {
  struct Case {
    int xp;
    int level;
  };
  const std::vector<Case> cases = {
      {INT_MIN, -1}, {-1, -1},       {0, 0},         {9, 0},          {10, 1},         {109, 1},
      {110, 2},      {309, 2},       {310, 3},       {499, 3},        {500, 4},        {19999, 9},
      {20000, 10},   {4999999, 10},  {5000000, 11},  {INT_MAX, 11},
  };
  for (const Case& c : cases) {
    PlayerPrefs::SetInt("playerXP", c.xp);
    EXPECT_EQ(Constants::GetplayerLevel(), c.level) << c.xp;
    EXPECT_TRUE(Constants::isXpReached(c.level)) << c.xp;
    EXPECT_FALSE(Constants::isXpReached(c.level + 1)) << c.xp;
  }
}

TEST_F(ConstantsTest, ExperienceAwardsStartFromZeroOnAnEmptyStore) {
  // The 10 is only what an empty store reads as; the first award counts from zero, giving 5 rather
  // than 15.
  EXPECT_EQ(Constants::GetplayerXP(), 10);
  EXPECT_EQ(Constants::GetplayerLevel(), 1);
  Constants::SetplayerXP(5);
  EXPECT_EQ(Constants::GetplayerXP(), 5);
  EXPECT_EQ(Constants::GetplayerLevel(), 0);
  // The setter adds: 5 + 105 = 110 reaches level 2, while 105 alone would be level 1. The next
  // award saturates at INT_MAX instead of overflowing.
  Constants::SetplayerXP(105);
  EXPECT_EQ(Constants::GetplayerLevel(), 2);
  Constants::SetplayerXP(INT_MAX);
  EXPECT_EQ(Constants::GetplayerXP(), INT_MAX);
}

TEST_F(ConstantsTest, WalletClampsNegativeValuesToZero) {
  struct Case {
    int set;
    int stored;
  };
  const std::vector<Case> cases = {{-5, 0}, {INT_MIN, 0}, {0, 0}, {1, 1}, {250, 250}, {INT_MAX, INT_MAX}};
  for (const Case& c : cases) {
    Constants::SetCash(c.set);
    Constants::SetCoins(c.set);
    // The default of -1 tells a stored zero from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), c.stored) << c.set;
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), c.stored) << c.set;
  }
  // The two wallets are separate, and neither is the menus' cash.
  Constants::SetCash(30);
  Constants::SetCoins(70);
  EXPECT_EQ(Constants::GetCash(), 30);
  EXPECT_EQ(Constants::GetCoins(), 70);
  EXPECT_FALSE(PlayerPrefs::HasKey("PlayerTotalCash"));
}

TEST_F(ConstantsTest, SoundFlagIsOnUnlessStoredZero) {
  EXPECT_TRUE(Constants::GetIsSound());
  Constants::SetIsSound(false);
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
  EXPECT_FALSE(Constants::GetIsSound());
  PlayerPrefs::SetInt("Sound", 7);
  EXPECT_TRUE(Constants::GetIsSound());
  Constants::SetIsSound(true);
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 1);
}

TEST_F(ConstantsTest, OlderLevelLocks) {
  PlayerPrefs::SetInt("Level0", 0);
  // Level 0 is open even with a stored zero, while a missing key leaves level 3 locked.
  EXPECT_FALSE(Constants::isLevelLocked(0));
  EXPECT_TRUE(Constants::isLevelLocked(3));

  EXPECT_TRUE(Constants::UnlockNextLevel(2));
  EXPECT_EQ(PlayerPrefs::GetInt("Level3"), 1);
  EXPECT_FALSE(Constants::isLevelLocked(3));
  EXPECT_TRUE(Constants::isLevelLocked(2));
  // The result says whether this call unlocked something, so a repeat returns false. Below, an
  // existing non-zero flag is likewise left as it was, not rewritten to 1.
  EXPECT_FALSE(Constants::UnlockNextLevel(2));

  PlayerPrefs::SetInt("Level6", -1);  // any non-zero flag unlocks
  EXPECT_FALSE(Constants::isLevelLocked(6));
  EXPECT_FALSE(Constants::UnlockNextLevel(5));
  EXPECT_EQ(PlayerPrefs::GetInt("Level6"), -1);

  EXPECT_TRUE(Constants::UnlockNextLevel(INT_MAX));
  EXPECT_FALSE(PlayerPrefs::HasKey("Level-2147483648")) << "the next level number wrapped around";

  PlayerPrefs::SetInt("star4", 2);
  EXPECT_EQ(Constants::GetLevelStars(4), 2);
  EXPECT_EQ(Constants::GetLevelStars(5), 0);
}

}  // namespace
}  // namespace sniper::test
