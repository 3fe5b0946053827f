// Leaving a gameplay scene: where each button goes, the time scale it leaves,
// the menu's return request and the interstitials it asks for.
#include <gtest/gtest.h>

#include "levels/ModeManager.h"
#include "platform/core/Reflection.h"
#include "tests/levels/ui_fixture.h"

namespace sniper::test {
namespace {

struct LeaveCase {
  const char* button;
  bool isCheck;
  int downloaded;     // "AssetDownloaded"
  int level;          // "CurrentLevel" before
  const char* scene;  // where the button leads
  int levelAfter;     // "CurrentLevel" after
};

// Every scene change is asked for from a paused game: the button must leave
// the time scale at 1, or the next scene would start frozen.
TEST_F(UiTest, SceneChangingButtonsLeadToTheirSceneWithTheTimeScaleRestored) {
  const LeaveCase cases[] = {
      {"OnCLickNextLevel", false, 0, 0, "MenuScene", 0},
      {"OnCLickNextLevel", true, 0, 0, "Main", 1},
      {"OnCLickNextLevel", true, 2, 0, "Level 2 Scene", 1},  // the next level's own scene
      {"OnCLickNextLevel", true, 2, 5, "Main", 6},           // no scene listed for level 6
      {"OnCLickHome", false, 2, 0, "MenuScene", 0},
      {"OnCLickHome", true, 0, 0, "MenuScene", 0},
      {"OnCLickHome", true, 2, 0, "Main", 0},
      {"OnCLickReplay", true, 2, 0, kGameplayScene, 0},
      {"OnSkipLevel", true, 0, 0, "MenuScene", 0},
      {"OnSkipLevel", true, 2, 0, "Main", 0},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << " isCheck " << c.isCheck << " downloaded " << c.downloaded
                                    << " level " << c.level);
    Load(c.level);
    ui->isCheck = c.isCheck;
    SaveKeys::AssetDownloaded().Set(c.downloaded);
    Ref<UIController> before = ui;
    ui->OnCLickPause();

    ASSERT_TRUE(CallMethod(ui, c.button));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(PrefsManager::getCurrentLevel(), c.levelAfter);
    if (std::string(c.button) == "OnCLickHome") {
      EXPECT_FALSE(Shown("Canvas/Pause"));
    }

    Advance(1.0);
    EXPECT_EQ(ActiveScene(), c.scene);
    EXPECT_EQ(before.Get(), nullptr);  // the gameplay scene was replaced, even by itself
  }
}

TEST_F(UiTest, LoadsWaitForTheOverlaysDelay) {
  Load(kTimeTrialLevel);
  ui->OnCLickHome();
  EXPECT_TRUE(Shown("Canvas/Loading"));
  Advance(0.75);
  EXPECT_EQ(ActiveScene(), kGameplayScene);
  Advance(0.25);
  EXPECT_EQ(ActiveScene(), "MenuScene");
}

TEST_F(UiTest, SkipWithoutLevelContentRulesStaysInTheScene) {
  Load(kTimeTrialLevel);
  ui->isCheck = false;
  ui->OnCLickPause();
  ui->OnSkipLevel();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Shown("Canvas/Pause"));
  Advance(2.0);
  EXPECT_EQ(ActiveScene(), kGameplayScene);
  EXPECT_EQ(PrefsManager::getLevelCompleteStatus(kTimeTrialLevel, 0), "Completed");
}

TEST_F(UiTest, NextLevelAsksTheMenuToOpenTheListOfTheModePlayed) {
  Load(kTimeTrialLevel, /*modeDigit=*/0);
  ui->OnCLickNextLevel();
  EXPECT_TRUE(BackClick::isNextSniper);
  EXPECT_FALSE(BackClick::isNextAssult);

  Load(kTimeTrialLevel, /*modeDigit=*/1);
  ui->OnCLickNextLevel();
  EXPECT_FALSE(BackClick::isNextSniper);
  EXPECT_TRUE(BackClick::isNextAssult);
}

// After the double-cash video the player leaves without an interstitial,
// except through next level.
TEST_F(UiTest, DoubleCashVideoSuppressesInterstitialsOnHomeAndReplayOnly) {
  AddAdManager();
  struct Case {
    const char* button;
    bool watched;
    int interstitials;
  };
  for (const Case& c : {Case{"OnCLickHome", false, 1}, Case{"OnCLickReplay", false, 1},
                        Case{"OnCLickNextLevel", false, 1}, Case{"OnCLickHome", true, 0},
                        Case{"OnCLickReplay", true, 0}, Case{"OnCLickNextLevel", true, 1}}) {
    Load(kTimeTrialLevel);
    ASSERT_NE(ModeManager::Instance(), nullptr);
    ModeManager::Instance()->two2xWatched = c.watched;
    log->Clear();
    CallMethod(ui, c.button);
    EXPECT_EQ(log->Count(kInterstitialLine), c.interstitials) << c.button << " watched " << c.watched;
  }
}

TEST_F(UiTest, WithoutAnAdManagerVideoOffersAreSkippedAndTheScreenStays) {
  Load(2);
  ui->GameOver("Next Time Be Ready");
  ui->GameOver("Next Time Be Ready");
  ui->OnSkipLevelWithAds();
  ui->AmmoRefillWithAds();
  EXPECT_TRUE(log->Contains("UIController: no ad manager; rewarded video \"SkipLevel\" not shown"));
  EXPECT_TRUE(log->Contains("UIController: no ad manager; rewarded video \"Refill\" not shown"));
  EXPECT_TRUE(Shown("Canvas/GameOver/SkipLevel"));
  EXPECT_EQ(ActiveScene(), kGameplayScene);
}

}  // namespace
}  // namespace sniper::test
