// The mission clock: count-down and count-up ticks, stars lost to time and to
// friendlies, running out of time, and bullet time holding the count-down.
#include "tests/levels/LevelsFixture.h"

namespace sniper::test {
namespace {

using ClockTest = LevelsTest;

// Time trial of 120 s with the third star lost at 90 and the second at 60.
// The first tick runs at once and reads 120; the tick at t reads 120 - t.
TEST_F(ClockTest, CountDownLosesStarsAtTheTicksThatReadTheThresholds) {
  Load(kTimeTrial);
  lc->levelsCountDownTime();
  struct Row {
    double at;  // seconds since the clock started
    int counter;
    int stars;
  };
  const Row rows[] = {
      {28.5, 91, 3}, {29.5, 90, 3},  // 90 shown, the tick that reads it has not run
      {30.5, 89, 2},                 // the tick that read 90 took the third star
      {59.5, 60, 2}, {60.5, 59, 1},  // the tick that read 60 left one star
      {100.5, 19, 1},
  };
  double now = 0;
  for (const Row& row : rows) {
    Advance(row.at - now);
    now = row.at;
    SCOPED_TRACE(row.at);
    EXPECT_EQ(lc->levelsTime, row.counter);
    EXPECT_EQ(lc->levelsStar, row.stars);
  }
  EXPECT_TRUE(screens->calls.size() == 1) << "nothing but the briefing";
}

TEST_F(ClockTest, WinningFreezesTheClockAndTheStars) {
  Load(kTimeTrial);
  lc->levelsCountDownTime();
  Advance(45.5);  // counter 74: two stars
  KillEnemy();
  KillEnemy();  // wave 0 cleared; wave 1 opens next frame
  Frames(1);
  KillEnemy();
  Frames(1);
  ASSERT_TRUE(LevelsController::isLevelComplete);
  Advance(40);
  EXPECT_EQ(lc->levelsTime, 74);
  EXPECT_EQ(lc->levelsStar, 2);
}

// A continue sets a new counter: one that jumps over a threshold keeps the
// star, one reset above it loses a star again when it passes.
TEST_F(ClockTest, OnlyTheExactThresholdValueCostsAStar) {
  Load(kTimeTrial);
  lc->levelsCountDownTime();
  Advance(25.5);  // counter 94
  lc->levelsTime = 85;
  Advance(10);
  EXPECT_EQ(lc->levelsStar, 3) << "the counter never read 90";

  lc->levelsTime = 95;
  Advance(10);  // reads 90 on the way down
  EXPECT_EQ(lc->levelsStar, 2);
  lc->levelsTime = 100;
  Advance(15);
  EXPECT_EQ(lc->levelsStar, 1) << "passing 90 again costs another star";
}

TEST_F(ClockTest, ThreeFriendliesLostFailATimeTrialAtTheNextTick) {
  Load(kTimeTrial);
  lc->levelsCountDownTime();
  Advance(3.5);
  for (int i = 0; i < 3; ++i) KillFriendly();
  ASSERT_EQ(lc->levelsStar, 0);
  ASSERT_EQ(lc->levelsFriendly, 0);
  KillFriendly();  // none counted alive: costs nothing
  EXPECT_EQ(lc->levelsStar, 0);
  EXPECT_EQ(screens->CountOf("GameOver: Try Not To Hit Freindly"), 0) << "only at the next tick";

  Advance(1);
  EXPECT_EQ(screens->CountOf("GameOver: Try Not To Hit Freindly"), 1);
  EXPECT_TRUE(LevelsController::isGameOver);
  const int counter = lc->levelsTime;
  Advance(5);
  EXPECT_EQ(lc->levelsTime, counter) << "the chain ended";
  EXPECT_EQ(screens->CountOf("GameOver: Try Not To Hit Freindly"), 1);
}

TEST_F(ClockTest, FreeTimeCountsUpAndNeverFailsOnStars) {
  Load(kFreeTime);  // third star at 30, one star from 60; three friendlies
  EXPECT_EQ(lc->CurrentMode(), LevelMode::FreeTime);
  ASSERT_EQ(lc->levelsTime, 0);
  lc->CountLevelsTime();
  for (int i = 0; i < 3; ++i) KillFriendly();
  ASSERT_EQ(lc->levelsStar, 0);
  Advance(30.5);  // the tick that read 30 takes a star more
  EXPECT_EQ(lc->levelsTime, 31);
  EXPECT_EQ(lc->levelsStar, -1);
  Advance(40);
  EXPECT_EQ(lc->levelsTime, 71);
  EXPECT_EQ(lc->levelsStar, 1) << "from 60 one star remains, whatever was lost before";
  EXPECT_FALSE(LevelsController::isGameOver);
  EXPECT_EQ(screens->calls, std::vector<std::string>{"showStartLevel: Take your time"});
}

TEST_F(ClockTest, RunningOutOfTimeFailsAtTheTickThatReachesZero) {
  Load(kTimeTrial);
  lc->levelsTime = 3;
  lc->levelsCountDownTime();  // 3 -> 2
  Advance(1.5);               // 2 -> 1
  EXPECT_EQ(lc->levelsTime, 1);
  EXPECT_FALSE(LevelsController::isGameOver);
  Advance(1);  // 1 -> 0
  EXPECT_EQ(lc->levelsTime, 0);
  EXPECT_TRUE(LevelsController::isGameOver);
  Advance(3);
  EXPECT_EQ(screens->CountOf("GameOver: You Need To Be More Fast"), 1);
}

TEST_F(ClockTest, BulletTimeHoldsTheCountDownAndTheHeldTickIsAppliedAfter) {
  Load(kTimeTrial);
  lc->levelsCountDownTime();
  Advance(2.5);  // counter 117
  BulletTimeManager::isBulletTime = true;
  Advance(6);
  EXPECT_EQ(lc->levelsTime, 117);
  EXPECT_FALSE(lc->IsInvoking("levelsCountDownTime")) << "the tick during bullet time does not reschedule";

  EndBulletTime();
  EXPECT_EQ(lc->levelsTime, 116);
  Advance(0.5);
  EXPECT_EQ(lc->levelsTime, 116);
  Advance(1);
  EXPECT_EQ(lc->levelsTime, 115);
  Advance(2);
  EXPECT_EQ(lc->levelsTime, 113) << "one chain, one tick a second";
}

TEST_F(ClockTest, ALethalShotInTheLastSecondEndsTheLevelByTimeAfterBulletTime) {
  Load(kTimeTrial);
  lc->levelsTime = 2;
  lc->levelsCountDownTime();  // 2 -> 1
  Advance(0.5);
  BulletTimeManager::isBulletTime = true;
  Advance(10);
  EXPECT_EQ(lc->levelsTime, 1);
  EXPECT_FALSE(LevelsController::isGameOver) << "the clock does not expire during bullet time";

  EndBulletTime();  // the held tick: 1 -> 0
  EXPECT_EQ(lc->levelsTime, 0);
  EXPECT_FALSE(LevelsController::isGameOver);
  Advance(1.1);
  EXPECT_TRUE(LevelsController::isGameOver);
  EXPECT_EQ(screens->CountOf("GameOver: You Need To Be More Fast"), 1);
}

TEST_F(ClockTest, CountUpKeepsRunningThroughBulletTime) {
  Load(kFreeTime);
  lc->CountLevelsTime();
  BulletTimeManager::isBulletTime = true;
  Advance(5.5);
  EXPECT_EQ(lc->levelsTime, 6);
}

// The clock is restarted while its next tick is still pending (a continue
// within the second after a failure): it must not run twice as fast.
TEST_F(ClockTest, RestartingTheClockKeepsOneTickASecond) {
  Load(kTimeTrial);
  lc->levelsCountDownTime();
  Advance(0.5);
  lc->levelsCountDownTime();
  EXPECT_EQ(lc->levelsTime, 118);
  Advance(3.2);
  EXPECT_EQ(lc->levelsTime, 115);

  Load(kFreeTime);
  lc->CountLevelsTime();
  Advance(0.5);
  lc->CountLevelsTime();
  Advance(3.2);
  EXPECT_EQ(lc->levelsTime, 5);
}

}  // namespace
}  // namespace sniper::test
