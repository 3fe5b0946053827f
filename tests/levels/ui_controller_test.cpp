// The in-game screens on a gameplay scene: creation, HUD, briefing, pause,
// the level-complete payout and records, game over with its skip offer, the
// continue offer, continuing after a video, and the level-result events.
#include <gtest/gtest.h>

#include "levels/Level.h"
#include "platform/core/Reflection.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSWeapon.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Button.h"
#include "tests/levels/ui_fixture.h"

namespace sniper::test {

// The ammunition a weapon shows, through the framework's weapon interface.
class TestGun : public Behaviour, public FPSWeapon {
 public:
  int bulletsLeft = 0;
  int ammo = 0;
  int maxAmmo = 0;
  FPSWeaponInfo WeaponInfo() const override { return {}; }
  FPSWeaponAmmo Ammunition() override { return {&bulletsLeft, &ammo, &maxAmmo}; }
  static void Reflect(TypeBuilder<TestGun>& t) {
    t.Field("bulletsLeft", &TestGun::bulletsLeft).Field("ammo", &TestGun::ammo).Field("maxAmmo", &TestGun::maxAmmo);
  }
};
SNIPER_COMPONENT(TestGun)

namespace {

TEST_F(UiTest, CreationRestoresTimeScaleHidesRefillAndUpgradesTheDownloadFlag) {
  SaveKeys::AssetDownloaded().Set(1);
  Time::SetTimeScale(0.0f);  // left by a pause in the scene before
  Load(kTimeTrialLevel);

  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Shown("Canvas/Refill"));
  EXPECT_EQ(SaveKeys::AssetDownloaded().Get(), 2);
  // The environment template is copied into the scene, children and all.
  GameObject* copy = nullptr;
  for (GameObject* go : GameObject::AllObjects())
    if (go->name() == "Environment(Clone)") copy = go;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->childCount(), 1);
  for (const QualityLevel& level : QualitySettings::levels()) EXPECT_EQ(level.vSyncCount, 0) << level.name;
}

TEST_F(UiTest, HudShowsTheMissionCountersAndTruncatedHealth) {
  Load(kTimeTrialLevel);
  auto* fps = Obj("Player")->GetComponent<FPSPlayer>();
  struct Case {
    float hitPoints;
    const char* shown;
  };
  for (const Case& c : {Case{100.0f, "100"}, Case{37.9f, "37"}, Case{0.4f, "0"}, Case{-5.5f, "0"}}) {
    fps->hitPoints = c.hitPoints;
    lc->wavesEnemy = 2;
    lc->levelsTime = 77;
    Frames(1);
    EXPECT_EQ(TextOf("Canvas/Health"), c.shown) << c.hitPoints;
    EXPECT_EQ(TextOf("Canvas/Enemies"), "2");
    EXPECT_EQ(TextOf("Canvas/Clock"), "77");
  }
  // A frame-rate cap at or below 45 is lifted to 60; a higher one is kept.
  Application::SetTargetFrameRate(45);
  Frames(1);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  Application::SetTargetFrameRate(90);
  Frames(1);
  EXPECT_EQ(Application::targetFrameRate(), 90);
}

TEST_F(UiTest, HudShowsTheCurrentWeaponsAmmunitionAndRefillFillsTheReserve) {
  Load(kTimeTrialLevel);
  auto* fps = Obj("Player")->GetComponent<FPSPlayer>();
  auto* gun = Obj("Player")->AddComponent<TestGun>();
  gun->bulletsLeft = 7;
  gun->ammo = 30;
  gun->maxAmmo = 90;
  fps->WeaponBehaviorComponent = gun;  // as the inventory does when it equips a weapon
  Frames(1);
  EXPECT_EQ(TextOf("Canvas/Ammo"), "7/30");

  ui->AmmoRefill();
  EXPECT_EQ(gun->ammo, 90);
  EXPECT_EQ(gun->bulletsLeft, 7);
  Frames(1);
  EXPECT_EQ(TextOf("Canvas/Ammo"), "7/90");

  // Something that is no weapon: reported once, the rest of the HUD still runs.
  fps->WeaponBehaviorComponent = fps;
  fps->hitPoints = 55;
  Frames(3);
  ui->AmmoRefill();
  EXPECT_EQ(TextOf("Canvas/Health"), "55");
  EXPECT_EQ(log->Count("UIController: the current weapon '/Player' (FPSPlayer) is not a weapon with ammunition; "
                       "its ammunition is not shown or refilled"),
            1);
}

TEST_F(UiTest, BriefingStartsTheClockOfTheLevelsKind) {
  Load(kTimeTrialLevel);
  EXPECT_TRUE(Shown("Canvas/Briefing"));
  EXPECT_EQ(TextOf("Canvas/Briefing/Message"), "Clear the camp");
  ui->OnCLickLevelStart();
  EXPECT_FALSE(Shown("Canvas/Briefing"));
  Advance(3.05);
  EXPECT_EQ(lc->levelsTime, 116);  // one tick at the press, then one a second

  Load(kFreeTimeLevel);
  EXPECT_EQ(TextOf("Canvas/Briefing/Message"), "Take your time");
  ui->OnCLickLevelStart();
  Advance(3.05);
  EXPECT_EQ(lc->levelsTime, 4);
}

TEST_F(UiTest, PauseHoldsTheClockUntilResumed) {
  Load(kTimeTrialLevel);
  ui->OnCLickLevelStart();
  Advance(2.05);
  const int before = lc->levelsTime;

  ui->OnCLickPause();
  EXPECT_TRUE(Shown("Canvas/Pause"));
  RealFrames(10.0);
  EXPECT_EQ(lc->levelsTime, before);
  EXPECT_EQ(Time::timeScale(), 0.0f);

  ui->OnCLickUnPause();
  EXPECT_FALSE(Shown("Canvas/Pause"));
  Advance(1.0);
  EXPECT_EQ(lc->levelsTime, before - 1);
}

TEST_F(UiTest, HeadShotBannerShowsForHalfASecond) {
  Load(kTimeTrialLevel);
  lc->playerHeadShot();
  EXPECT_TRUE(Shown("Canvas/HeadShot"));
  Advance(0.4);
  EXPECT_TRUE(Shown("Canvas/HeadShot"));
  Advance(0.2);
  EXPECT_FALSE(Shown("Canvas/HeadShot"));
}

// 2 stars x 100 + 3 head shots x 100 + 1 saved friendly x 50.
TEST_F(UiTest, WinPaysStarsHeadShotsAndFriendliesAndStoresTheResult) {
  SaveKeys::GameOverTimer().Set(1);
  PrefsManager::setLevelsStars(kTimeTrialLevel, 3);  // an earlier 3-star win
  SaveKeys::GameStar(kTimeTrialLevel, 0).Set(3);
  Load(kTimeTrialLevel);
  ui->OnCLickLevelStart();
  Advance(4.05);
  KillFriendly();
  for (int i = 0; i < 3; ++i) KillEnemy(/*headShot=*/true);
  Advance(1.8);  // the controller's 1.5 s: the complete screen opens, the stars still wait
  const int clockAtWin = lc->levelsTime;

  EXPECT_TRUE(Shown("Canvas/Complete"));
  EXPECT_FALSE(Shown("Canvas/Complete/Stars"));
  EXPECT_EQ(TextOf("Canvas/Complete/Cash"), "550");
  EXPECT_EQ(ui->totalCash, 550);
  EXPECT_EQ(PrefsManager::getTotalCash(), 550);
  EXPECT_EQ(TextOf("Canvas/Complete/HeadShots"), "3");
  EXPECT_EQ(TextOf("Canvas/Complete/UsedTime"), std::to_string(120 - clockAtWin) + " sec");
  EXPECT_EQ(SaveKeys::GameOverTimer().Get(), 0);
  EXPECT_EQ(PrefsManager::getLevelCompleteStatus(kTimeTrialLevel, 0), "Completed");
  EXPECT_EQ(PrefsManager::getCurrentLevelStatus(kTimeTrialLevel + 1, 0), "Unlocked");
  EXPECT_EQ(SaveKeys::GameStar(kTimeTrialLevel, 0).Get(), 2);  // the last win
  EXPECT_EQ(PrefsManager::getLevelsStars(kTimeTrialLevel), 3);   // the best win
  EXPECT_FALSE(SaveKeys::LevelBestTime(kTimeTrialLevel).Exists());
  EXPECT_EQ(LastEvent(), "Mode_0_LevelComplete_00");

  Advance(0.5);
  EXPECT_TRUE(Shown("Canvas/Complete/Stars"));
  EXPECT_TRUE(Shown("Canvas/Complete/Stars/Star0"));
  EXPECT_TRUE(Shown("Canvas/Complete/Stars/Star1"));
  EXPECT_FALSE(Shown("Canvas/Complete/Stars/Star2"));

  // Double cash: no video can be shown, so the screen stays as it is ...
  AddAdManager();
  ui->ShowRewarded();
  EXPECT_EQ(AdsManager::rewardType, "cash2x");
  EXPECT_EQ(AdsManager::reward, 550);
  EXPECT_EQ(LastEvent(), "Add_Miss_Rewarded");
  EXPECT_EQ(TextOf("Canvas/Complete/Cash"), "550");
  EXPECT_FALSE(Shown("Canvas/Complete/AdCompleted"));
  // ... and when the reward comes, the cash shown doubles and the offer closes.
  ui->RewardedAdCompleted();
  EXPECT_EQ(TextOf("Canvas/Complete/Cash"), "1100");
  EXPECT_TRUE(Shown("Canvas/Complete/AdCompleted"));
  EXPECT_FALSE(Obj("Canvas/Complete/DoubleCash")->GetComponent<Button>()->interactable);
}

TEST_F(UiTest, BestStarsRiseAndBestTimeIsKeptOnlyBelowTheStoredValue) {
  Load(kFreeTimeLevel);
  ui->OnCLickLevelStart();
  WinLevel();
  EXPECT_EQ(PrefsManager::getLevelsStars(kFreeTimeLevel), 3);
  EXPECT_EQ(TextOf("Canvas/Complete/UsedTime"), std::to_string(lc->levelsTime) + " sec");
  EXPECT_FALSE(SaveKeys::LevelBestTime(kFreeTimeLevel).Exists());  // a clock of 0 or more is not below 0

  Load(kTimeTrialLevel);
  lc->levelsTime = -3;
  ui->GameComplete();
  EXPECT_EQ(PrefsManager::getLevelBestTime(kTimeTrialLevel), -3);
}

TEST_F(UiTest, LevelResultEventNames) {
  struct Case {
    int mode, level;
    bool won;
    const char* name;
  };
  for (const Case& c : {Case{0, 3, true, "Mode_0_LevelComplete_03"}, Case{1, 12, true, "Mode_1_LevelComplete_12"},
                        Case{0, 9, false, "Mode_0_LevelFail_09"}, Case{1, 10, false, "Mode_1_LevelFail_10"},
                        Case{0, 0, true, "Mode_0_LevelComplete_00"}})
    EXPECT_EQ(UIController::LevelEventName(c.mode, c.level, c.won), c.name);
}

TEST_F(UiTest, LevelResultsReachAnalyticsWithAndWithoutTheAdManager) {
  Load(12, /*modeDigit=*/1);
  ui->GameOver("Next Time Be Ready");
  EXPECT_EQ(LastEvent(), "Mode_1_LevelFail_12");

  AddAdManager();
  Load(3, /*modeDigit=*/1);
  WinLevel();
  EXPECT_EQ(LastEvent(), "Mode_1_LevelComplete_03");
  EXPECT_TRUE(log->Contains("----------------------------Log:Mode_1_LevelComplete_03"));
}

TEST_F(UiTest, SkipOfferFromTheSecondFailureOnAnyLevelUntilAWinOrSkip) {
  Load(kTimeTrialLevel);
  ui->GameOver("You Need To Be More Fast");
  EXPECT_TRUE(Shown("Canvas/GameOver"));
  EXPECT_EQ(TextOf("Canvas/GameOver/Message"), "You Need To Be More Fast");
  EXPECT_FALSE(Shown("Canvas/GameOver/SkipLevel"));
  EXPECT_EQ(LastEvent(), "Mode_0_LevelFail_00");

  Load(2);  // another level
  ui->GameOver("Next Time Be Ready");
  EXPECT_TRUE(Shown("Canvas/GameOver/SkipLevel"));

  // The skip offer: without a video nothing changes ...
  AddAdManager();
  ui->OnSkipLevelWithAds();
  EXPECT_EQ(AdsManager::rewardType, "SkipLevel");
  EXPECT_TRUE(Shown("Canvas/GameOver/SkipLevel"));
  EXPECT_NE(PrefsManager::getLevelCompleteStatus(2, 0), "Completed");
  // ... the paid skip completes the level, opens the next and resets the count.
  ui->OnSkipLevel();
  EXPECT_FALSE(Shown("Canvas/GameOver/SkipLevel"));
  EXPECT_EQ(PrefsManager::getLevelCompleteStatus(2, 0), "Completed");
  EXPECT_EQ(PrefsManager::getCurrentLevelStatus(3, 0), "Unlocked");
  Load(2);
  ui->GameOver("Next Time Be Ready");
  EXPECT_FALSE(Shown("Canvas/GameOver/SkipLevel"));

  // A win resets the count too.
  Load(kTimeTrialLevel);
  WinLevel();
  Load(kTimeTrialLevel);
  ui->GameOver("Next Time Be Ready");
  EXPECT_FALSE(Shown("Canvas/GameOver/SkipLevel"));
}

TEST_F(UiTest, ContinueOfferCountsFiveSecondsThenShowsGameOverUncounted) {
  Load(kTimeTrialLevel);
  Obj("Canvas/Continue")->SetActive(true);  // the scene element that offers a continue
  ASSERT_TRUE(CallMethod(ui, "ContinuePopUpTimer"));
  EXPECT_EQ(TextOf("Canvas/Continue/Count"), "5");
  EXPECT_EQ(TextOf("Canvas/Health"), "0");
  Advance(1.02);
  EXPECT_EQ(TextOf("Canvas/Continue/Count"), "4");
  Advance(3.0);
  EXPECT_EQ(TextOf("Canvas/Continue/Count"), "1");
  EXPECT_FALSE(ui->IsContinued);
  EXPECT_FALSE(Shown("Canvas/GameOver"));

  Advance(1.0);
  EXPECT_TRUE(ui->IsContinued);
  EXPECT_EQ(ui->ContinueTimerValue, 0);
  EXPECT_FALSE(Shown("Canvas/Continue"));
  EXPECT_TRUE(Shown("Canvas/GameOver"));
  EXPECT_EQ(LastEvent(), "Mode_0_LevelFail_00");
  EXPECT_EQ(SaveKeys::GameOverTimer().Get(), 0);  // not counted as a failure
}

TEST_F(UiTest, ContinueButtonStopsTheCountAndRevivesThePlayer) {
  Load(kTimeTrialLevel);
  auto* fps = Obj("Player")->GetComponent<FPSPlayer>();
  fps->hitPoints = 0;
  fps->invulnerable = true;
  Obj("Canvas/Continue")->SetActive(true);
  CallMethod(ui, "ContinuePopUpTimer");
  Advance(2.02);
  ui->OnCLickPause();

  ui->OnContinueButton();
  EXPECT_TRUE(ui->IsContinued);
  EXPECT_FALSE(Shown("Canvas/Continue"));
  EXPECT_EQ(fps->hitPoints, 100.0f);
  EXPECT_FALSE(fps->invulnerable);
  EXPECT_GE(lc->levelsTime, 40);
  EXPECT_LE(lc->levelsTime, 59);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Advance(5.0);
  EXPECT_EQ(TextOf("Canvas/Continue/Count"), "3");  // the count stopped where it was
  EXPECT_FALSE(Shown("Canvas/GameOver"));
}

// Each continue restarts the clock from the full time; the complete screen
// still shows every second the player used.
TEST_F(UiTest, ContinueAfterVideoRestartsTheClockAndCountsAllUsedTime) {
  Load(kTimeTrialLevel);
  ui->OnCLickLevelStart();
  int used = 0;
  for (double run : {10.0, 5.0}) {
    Advance(run);
    lc->levelsStar = 0;  // friendlies lost: the next tick fails the level
    Advance(1.0);
    ASSERT_TRUE(LevelsController::isGameOver);
    ASSERT_EQ(TextOf("Canvas/GameOver/Message"), "Try Not To Hit Freindly");
    used += 120 - lc->levelsTime;

    ui->OnVideoComplete();
    EXPECT_FALSE(Shown("Canvas/GameOver"));
    EXPECT_FALSE(LevelsController::isGameOver);
    EXPECT_EQ(lc->levelsStar, 1);
    EXPECT_EQ(lc->levelsTime, 119);  // the full time, less the tick the restart runs
  }
  Advance(2.0);
  WinLevel();
  used += 120 - lc->levelsTime;
  EXPECT_EQ(TextOf("Canvas/Complete/UsedTime"), std::to_string(used) + " sec");
}

TEST_F(UiTest, AutoQualityNoticeShowsForTwoSeconds) {
  Load(kTimeTrialLevel);
  ui->DisableAutoGraphicMsg();
  EXPECT_TRUE(Shown("Canvas/AutoQuality"));
  Advance(1.9);
  EXPECT_TRUE(Shown("Canvas/AutoQuality"));
  Advance(0.2);
  EXPECT_FALSE(Shown("Canvas/AutoQuality"));
}

TEST_F(UiTest, MissingScreenObjectsAreReportedOnceAndSkipped) {
  Load(kTimeTrialLevel);
  ui->gameOverDialog = nullptr;
  ui->hudTimeText = nullptr;
  ui->GameOver("Next Time Be Ready");
  Frames(3);
  EXPECT_EQ(TextOf("Canvas/GameOver/Message"), "Next Time Be Ready");
  EXPECT_EQ(log->Count("UIController: gameOverDialog is not set on '/Canvas'; its step is skipped"), 1);
  EXPECT_EQ(log->Count("UIController: hudTimeText is not set on '/Canvas'; its step is skipped"), 1);
}

}  // namespace
}  // namespace sniper::test
