// The level controller's set-up, waves, win and failure decisions.
#include "tests/levels/LevelsFixture.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/fps/SmoothMouseLook.h"

namespace sniper::test {
namespace {

using ControllerTest = LevelsTest;

// Loads the time-trial scene and checks what set-up leaves behind before any level method is
// called: the chosen level object, the counters copied onto the controller, the player's pose, the
// look limits and the opened wave.
TEST_F(ControllerTest, SetUpTakesTheStoredLevelAndPlacesThePlayer) {
  Load(kTimeTrial);
  ASSERT_NE(lc->currentLevel.Get(), nullptr);
  EXPECT_EQ(lc->currentLevel->gameObject(), Obj("Levels/TimeTrial"));
  EXPECT_TRUE(Active("Levels/TimeTrial"));
  EXPECT_FALSE(Obj("Levels/FreeTime")->activeSelf());

  // The kind's own values, not the base fields the scene also set.
  EXPECT_EQ(lc->levelsTime, 120);
  // The level and the controller hold separate time fields, so both are compared with 120.
  EXPECT_EQ(lc->currentLevel->levelTime, 120);
  EXPECT_EQ(lc->levelsMin3StarTime, 90);
  EXPECT_EQ(lc->levelsMin2StarTime, 60);
  EXPECT_EQ(lc->levelsReward, 100);
  EXPECT_EQ(lc->levelsStar, 3);
  EXPECT_EQ(lc->levelsWave, 0);
  EXPECT_EQ(lc->wavesEnemy, 2) << "enemies of wave 0 only";
  EXPECT_EQ(lc->levelsFriendly, 3) << "friendlies of every wave";

  // The rig's root turns, the player object moves.
  EXPECT_NEAR(glm::distance(Obj("PlayerRig/Player")->transform()->position(), Vec3(10, 0, 5)), 0.0f, 1e-4f);
  // The start marker gives the expected rotation, so the test holds if the scene turns the marker.
  const Quat want = Obj("Levels/TimeTrial/Start")->transform()->rotation();
  // A quaternion and its negation describe the same rotation, and their dot product is then 1 or
  // -1, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(Obj("PlayerRig")->transform()->rotation(), want)), 1.0f, 1e-4f);

  // The level's look limits and starting pitch, kept by the look once it runs.
  auto* look = Obj("PlayerRig/Player")->GetComponent<SmoothMouseLook>();
  EXPECT_EQ(lc->MouseLook.Get(), look);
  EXPECT_EQ(look->minimumX, -60);
  EXPECT_EQ(look->maximumX, 70);
  EXPECT_EQ(look->minimumY, -30);
  EXPECT_EQ(look->maximumY, 40);
  // Ten frames let the look component run its own updates, which would show up here if they
  // overwrote the starting pitch of 12.
  Frames(10);
  EXPECT_NEAR(look->rotationY, 12, 1e-3f);

  // A traditional level opens wave 0 at once; the others wait.
  EXPECT_TRUE(Active("Levels/TimeTrial/Wave0"));
  EXPECT_FALSE(Active("Levels/TimeTrial/Wave1"));
  // Comparing the whole call list also proves that no other screen was asked for during set-up and
  // the ten frames.
  EXPECT_EQ(screens->calls, std::vector<std::string>{"showStartLevel: Clear the camp"});
}

// The free-time clock counts up from 0, so its star limits ascend (30, then 60), while the time
// trial counts down and has them descending (90, then 60).
TEST_F(ControllerTest, FreeTimeLevelStartsAtZeroWithItsWavesClosed) {
  Load(kFreeTime);
  EXPECT_EQ(lc->currentLevel->Getmode(), LevelMode::FreeTime) << "the scene's base field does not decide";
  EXPECT_EQ(lc->currentLevel->mode, LevelMode::FreeTime);
  EXPECT_EQ(lc->levelsTime, 0);
  EXPECT_EQ(lc->levelsMin3StarTime, 30);
  EXPECT_EQ(lc->levelsMin2StarTime, 60);
  EXPECT_FALSE(Active("Levels/FreeTime/Wave0"));
  // Set-up leaves wave 0 closed for this kind of level; activeLevel() is the call that opens it.
  lc->activeLevel();
  EXPECT_TRUE(Active("Levels/FreeTime/Wave0"));
}

TEST_F(ControllerTest, AStoredLevelOutsideTheListPlaysLevelZero) {
  // The values cover both sides of a list of 4: below it, the first index past its end, and far
  // beyond.
  for (int stored : {-1, 4, 99}) {
    SCOPED_TRACE(stored);
    // Without this, a message from an earlier pass would still be in the log.
    log->Clear();
    Load(stored);
    ASSERT_NE(lc->currentLevel.Get(), nullptr);
    EXPECT_EQ(lc->currentLevel->gameObject(), Obj("Levels/TimeTrial"));
    EXPECT_TRUE(log->ContainsSubstring("stored CurrentLevel " + std::to_string(stored) + " is outside the 4 levels"));
    EXPECT_EQ(PrefsManager::getCurrentLevel(), stored) << "the save data is left as it is";
  }
}

// Built in code: fields are set before the object goes live, as a scene would.
TEST_F(ControllerTest, WithoutLevelsOrScreensNothingCrashes) {
  // This key exists so that its absence later proves the erase took place.
  PlayerPrefs::SetInt("SomeKey", 5);
  GameObject* go = Make("Mission");
  go->SetActive(false);
  auto* c = go->AddComponent<LevelsController>();
  c->deleteAllPrefs = true;
  go->SetActive(true);
  EXPECT_FALSE(PlayerPrefs::HasKey("SomeKey")) << "the erase switch empties the store at creation";
  EXPECT_EQ(c->currentLevel.Get(), nullptr);
  EXPECT_TRUE(log->ContainsSubstring("no levels configured"));

  // The entry points below are called with no current level and no screens, so each must cope with
  // both being null.
  Frames(1);
  c->activeLevel();
  c->levelsCountDownTime();
  c->CountLevelsTime();
  c->checkIsLevelComplete();
  c->HidePlayerTrigger();
  c->playerHeadShot();
  c->LevelFaild();
  // The game-over screen is requested after a delay, so time must pass before its skipped call is
  // logged.
  Advance(2);
  EXPECT_TRUE(LevelsController::isGameOver);
  EXPECT_TRUE(log->ContainsSubstring("_UIController is not set; GameOver skipped"));
}

TEST_F(ControllerTest, ABadlyConfiguredLevelIsReportedAndStillRuns) {
  GameObject* levelObj = Make("Broken");
  auto* level = levelObj->AddComponent<LevelTimeTrial>();
  // One wave breaks three rules at once, and each must get its own message, because reporting must
  // not stop at the first problem.
  level->levelsWave = {Level::Wave{nullptr, -1, -2}};
  GameObject* go = Make("Mission");
  go->SetActive(false);
  auto* c = go->AddComponent<LevelsController>();
  c->levels = {levelObj};
  go->SetActive(true);
  ASSERT_EQ(c->currentLevel.Get(), level);
  for (const char* problem : {"levelsWave[0] has no waveParent", "levelsWave[0].levelsEnemy is negative",
                              "levelsWave[0].levelsFriendly is negative", "playerStartPosition is not set",
                              "a time-trial level needs levelsTime > 0"})
    EXPECT_TRUE(log->Contains(std::string("LevelsController: level '/Broken': ") + problem)) << problem;

  c->activeLevel();
  // No enemy is killed here: a wave with a negative count must already count as cleared, or the
  // level could never end.
  c->checkIsLevelComplete();
  Frames(2);
  EXPECT_TRUE(LevelsController::isLevelComplete) << "the one wave was cleared";
}

TEST_F(ControllerTest, ClearingAWaveOpensTheNextOneFrameLater) {
  Load(kTimeTrial);
  KillEnemy();
  EXPECT_EQ(lc->levelsWave, 0);
  KillEnemy();
  // The wave index moves within the kill itself, but the wave object and its enemy count follow on
  // the next frame.
  EXPECT_EQ(lc->levelsWave, 1);
  EXPECT_FALSE(Active("Levels/TimeTrial/Wave1"));
  Frames(1);
  EXPECT_TRUE(Active("Levels/TimeTrial/Wave1"));
  EXPECT_EQ(lc->wavesEnemy, 1);
  EXPECT_FALSE(LevelsController::isLevelComplete);

  KillEnemy();  // the last enemy of the last wave
  Frames(1);
  EXPECT_TRUE(LevelsController::isLevelComplete);
  // 1.4 s and then 0.2 s straddle the 1.5 s delay between the win and the complete screen.
  Advance(1.4);
  EXPECT_EQ(screens->CountOf("GameComplete"), 0);
  Advance(0.2);
  EXPECT_EQ(screens->CountOf("GameComplete"), 1);
  EXPECT_FALSE(LevelsController::isGameOver);
}

// Enemies that keep dying after the win (ones that do not count, or more
// bodies than the wave declares) have no wave left to open.
TEST_F(ControllerTest, DeathsAfterTheLastWaveOpenNothing) {
  Load(kHeadShots);
  for (int i = 0; i < 3; ++i) KillEnemy();
  // The goal is met after the last kill but before the next frame, which is when the win is
  // decided.
  lc->levelsHeadshot = 3;
  Frames(1);
  ASSERT_TRUE(LevelsController::isLevelComplete);
  lc->checkIsLevelComplete();
  KillEnemy();
  Frames(2);
  // The index keeps rising past the single wave: 1 after the third kill, 2 after the extra check,
  // 3 after the extra kill. It must be range-checked before it selects a wave.
  EXPECT_EQ(lc->levelsWave, 3);
  // Three kills bring the count from 3 to 0 and the extra one to -1; it is not clamped.
  EXPECT_EQ(lc->wavesEnemy, -1);
  Advance(2);
  // The repeated checks after the win must not queue a second complete screen.
  EXPECT_EQ(screens->CountOf("GameComplete"), 1);
}

TEST_F(ControllerTest, TooFewHeadShotsShowTheShortfall) {
  Load(kHeadShots);  // 3 enemies, 3 head shots required
  KillEnemyWithHeadShot();
  KillEnemy();
  KillEnemy();
  Frames(1);
  // Three required less one scored leaves 2. This screen appears after a single frame, without the
  // half-second wait of a player death.
  EXPECT_EQ(screens->CountOf("GameOver: Take 2 More Enemy With Headshot"), 1);
  EXPECT_FALSE(LevelsController::isGameOver) << "this failure does not set isGameOver";
  EXPECT_FALSE(LevelsController::isLevelComplete);
  EXPECT_EQ(screens->CountOf("PlayHeadShot"), 1) << "the banner ran for the head shot";
}

// The damage code reports the death before the head shot that caused it:
// the head shot on the last enemy still counts towards the goal.
TEST_F(ControllerTest, TheHeadShotThatDownsTheLastEnemyCounts) {
  Load(kHeadShots);
  for (int i = 0; i < 3; ++i) KillEnemyWithHeadShot();
  Frames(1);
  EXPECT_TRUE(LevelsController::isLevelComplete);
  EXPECT_EQ(screens->CountOf("GameOver: Take 1 More Enemy With Headshot"), 0);
  EXPECT_EQ(screens->CountOf("PlayHeadShot"), 3);
}

TEST_F(ControllerTest, SpawningLevelOpensAWaveEveryFourSecondsWhateverTheKills) {
  Load(kSpawning);  // waves of 2, 3 and 4 enemies
  lc->activeLevel();
  EXPECT_TRUE(Active("Levels/Spawning/Wave0"));
  Advance(1);
  KillEnemy();
  EXPECT_EQ(lc->wavesEnemy, 1);

  Advance(2.9);  // t = 3.9
  EXPECT_FALSE(Active("Levels/Spawning/Wave1"));
  Advance(0.2);
  EXPECT_TRUE(Active("Levels/Spawning/Wave1"));
  EXPECT_EQ(lc->levelsWave, 1);
  // A new wave adds its enemies to the survivors instead of replacing the count: 2 less 1 killed
  // leaves 1, plus 3 makes 4.
  EXPECT_EQ(lc->wavesEnemy, 1 + 3);

  Advance(3.8);  // t = 7.9
  EXPECT_FALSE(Active("Levels/Spawning/Wave2"));
  Advance(0.2);
  EXPECT_TRUE(Active("Levels/Spawning/Wave2"));
  EXPECT_EQ(lc->levelsWave, 2);
  EXPECT_EQ(lc->wavesEnemy, 1 + 3 + 4);

  // Twelve seconds would fit three more four-second intervals, so an extra wave would show.
  Advance(12);
  EXPECT_EQ(lc->levelsWave, 2) << "no wave after the last";
  EXPECT_FALSE(lc->IsCoroutineRunning("SpawEnemy"));
}

TEST_F(ControllerTest, PlayerDeathFailsAtOnceAndShowsTheScreenHalfASecondLater) {
  Load(kTimeTrial);
  // The clock has to be running first, or the check that it stopped would prove nothing.
  lc->levelsCountDownTime();
  Advance(2.5);
  lc->LevelFaild();
  EXPECT_TRUE(LevelsController::isGameOver);
  Advance(0.4);
  EXPECT_EQ(screens->CountOf("GameOver: Next Time Be Ready"), 0);
  Advance(0.2);
  EXPECT_EQ(screens->CountOf("GameOver: Next Time Be Ready"), 1);
  // The value is taken after the game-over screen appears; three more seconds would change it if
  // the clock still ticked.
  const int counter = lc->levelsTime;
  Advance(3);
  EXPECT_EQ(lc->levelsTime, counter) << "the clock stopped";
}

TEST_F(ControllerTest, StartTriggerHidesOnlyWhenTheLevelAsksForIt) {
  struct Case {
    MissionLevel level;
    const char* start;  // the level's start marker; its first child is the trigger
    bool triggerActiveAfter;
  };
  for (const Case& c : {Case{kTimeTrial, "Levels/TimeTrial/Start", false},
                        Case{kFreeTime, "Levels/FreeTime/Start", true}}) {
    SCOPED_TRACE(c.start);
    // Reloading gives each case a fresh scene, so a trigger hidden by the previous case cannot
    // affect the result.
    Load(c.level);
    lc->HidePlayerTrigger();
    EXPECT_EQ(Obj(c.start)->transform()->GetChild(0)->gameObject()->activeSelf(), c.triggerActiveAfter);
  }
  Load(kSpawning);  // a start marker without a child
  // There is no expectation here: returning without touching a missing first child is the whole
  // check.
  lc->HidePlayerTrigger();
}

TEST_F(ControllerTest, HeadShotBannerIsTheScreensRoutine) {
  Load(kTimeTrial);
  lc->playerHeadShot();
  EXPECT_EQ(screens->CountOf("PlayHeadShot"), 1);
  // The coroutine belongs to the screens object, not to the controller, so that is where it must
  // be looked up.
  EXPECT_TRUE(screens->IsCoroutineRunning("PlayHeadShot"));
  Advance(0.6);
  EXPECT_FALSE(screens->IsCoroutineRunning("PlayHeadShot"));
}

}  // namespace
}  // namespace sniper::test
