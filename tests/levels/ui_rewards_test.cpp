// The in-game screens' videos end to end: the offer asks the ad gateway, the
// gateway's report goes through the reward dispatch, and the screen shows
// the result; a video that fails or is cut short changes nothing.
#include <gtest/gtest.h>

#include "levels/ModeManager.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSWeapon.h"
#include "platform/ui/Button.h"
#include "save/Constants.h"
#include "tests/levels/ui_fixture.h"
#include "tests/support/FakeAdService.h"

namespace sniper::test {

// Stands in for the player's weapon with nothing but counters. It starts with 10 of 90 reserve
// rounds, so a refill shows as a jump to 90.
class RewardGun : public Behaviour, public FPSWeapon {
 public:
  int bulletsLeft = 4, ammo = 10, maxAmmo = 90;
  FPSWeaponInfo WeaponInfo() const override { return {}; }
  // Hands out pointers to the fields themselves, so a refill made through the interface can be
  // read back from ammo.
  FPSWeaponAmmo Ammunition() override { return {&bulletsLeft, &ammo, &maxAmmo}; }
};

namespace {

class UiRewardsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ads = Make("Ads")->AddComponent<FakeAdService>();
    // Each test loads the gameplay scene after this point, some of them twice; without this the
    // load would destroy the service and leave ads dangling.
    Object::DontDestroyOnLoad(ads->gameObject());
  }
  // 2 stars x 100 + 3 head shots x 100 + 1 saved friendly x 50 = 550.
  void Win550() {
    Load(kTimeTrialLevel);
    ui->OnCLickLevelStart();
    Advance(4.05);
    // Costs one of the three stars and leaves one of the two friendlies, hence 2 x 100 and 1 x 50
    // in the sum.
    KillFriendly();
    for (int i = 0; i < 3; ++i) KillEnemy(/*headShot=*/true);
    // Covers the controller's 1.5 s and the screen's 0.5 s, with 0.4 s to spare.
    Advance(2.4);
    ASSERT_EQ(TextOf("Canvas/Complete/Cash"), "550");
  }
  FakeAdService* ads = nullptr;
};

TEST_F(UiRewardsTest, DoubleCashOfA550LevelMakes1100AndKeepsTheInterstitialAway) {
  Win550();
  ui->ShowRewarded();
  ASSERT_EQ(ads->rewarded.size(), 1u);
  EXPECT_EQ(ads->Last().kind, "cash2x");
  EXPECT_EQ(ads->Last().amount, 550);
  EXPECT_EQ(PrefsManager::getTotalCash(), 550);  // nothing before the video ends

  ads->Watch();
  EXPECT_EQ(PrefsManager::getTotalCash(), 1100);
  // The two balances differ: total cash holds 550 twice, while this one gains 550 once on top of
  // 100.
  EXPECT_EQ(Constants::GetCash(), 100 + 550);
  EXPECT_EQ(TextOf("Canvas/Complete/Cash"), "1100");
  EXPECT_TRUE(Shown("Canvas/Complete/AdCompleted"));
  EXPECT_FALSE(Obj("Canvas/Complete/DoubleCash")->GetComponent<Button>()->interactable);
  EXPECT_TRUE(ModeManager::Instance()->two2xWatched);
  EXPECT_EQ(SaveKeys::two2xWatched().Get(), 1);

  ui->OnCLickHome();
  EXPECT_EQ(ads->interstitials, 0);
}

TEST_F(UiRewardsTest, ADoubleCashVideoThatFailsOrIsCutShortChangesNothing) {
  Win550();
  // Both endings run on the same complete screen, so the first must leave the offer usable for the
  // second.
  for (bool closedEarly : {true, false}) {
    ui->ShowRewarded();
    closedEarly ? ads->CloseEarly() : ads->FailToShow();
    EXPECT_EQ(PrefsManager::getTotalCash(), 550);
    EXPECT_EQ(TextOf("Canvas/Complete/Cash"), "550");
    EXPECT_FALSE(Shown("Canvas/Complete/AdCompleted"));
    EXPECT_TRUE(Obj("Canvas/Complete/DoubleCash")->GetComponent<Button>()->interactable);
    EXPECT_FALSE(ModeManager::Instance()->two2xWatched);
  }
  ui->OnCLickHome();
  EXPECT_EQ(ads->interstitials, 1);
}

TEST_F(UiRewardsTest, RefillAndSkipLevelPayThroughTheDispatch) {
  Load(2);
  auto* gun = Obj("Player")->AddComponent<RewardGun>();
  Obj("Player")->GetComponent<FPSPlayer>()->WeaponBehaviorComponent = gun;
  ui->AmmoRefillWithAds();
  EXPECT_EQ(ads->Last().kind, "Refill");
  EXPECT_EQ(ads->Last().amount, 0);
  ads->CloseEarly();
  EXPECT_EQ(gun->ammo, 10);
  // No new offer is made after the early close: the fake reports again on the same request, and
  // this time the refill takes ammo from 10 to 90.
  ads->Watch();
  EXPECT_EQ(gun->ammo, 90);

  ui->GameOver("Next Time Be Ready");
  ui->GameOver("Next Time Be Ready");
  ui->OnSkipLevelWithAds();
  EXPECT_EQ(ads->Last().kind, "SkipLevel");
  ads->FailToShow();
  EXPECT_NE(PrefsManager::getLevelCompleteStatus(2, 0), "Completed");
  ads->Watch();
  EXPECT_EQ(PrefsManager::getLevelCompleteStatus(2, 0), "Completed");
  EXPECT_EQ(PrefsManager::getCurrentLevelStatus(3, 0), "Unlocked");
  EXPECT_FALSE(Shown("Canvas/GameOver/SkipLevel"));
}

TEST_F(UiRewardsTest, TheContinueVideoRevivesThePlayerAndStopsTheCountMeanwhile) {
  Load(kTimeTrialLevel);
  auto* fps = Obj("Player")->GetComponent<FPSPlayer>();
  fps->hitPoints = 0;
  ui->OfferContinue();
  Advance(1.02);
  ui->OnContinueWithAds();
  EXPECT_EQ(ads->Last().kind, "continue");
  // With the 1.02 s before it this makes 7.02 s, longer than the 5.5 s in which the unstopped
  // count below runs out.
  Advance(6.0);  // the video plays; the offer does not run out under it
  EXPECT_TRUE(Shown("Canvas/Continue"));
  EXPECT_FALSE(ui->IsContinued);
  ads->Watch();
  EXPECT_TRUE(ui->IsContinued);
  EXPECT_FALSE(Shown("Canvas/Continue"));
  EXPECT_EQ(fps->hitPoints, 100.0f);

  // No video to show: the count goes on and runs out.
  Load(kTimeTrialLevel);
  ads->fill = false;
  ui->OfferContinue();
  ui->OnContinueWithAds();
  Advance(5.5);
  // The flag is also set when the offer expires, so only the game-over screen tells this ending
  // from a revival.
  EXPECT_TRUE(ui->IsContinued);
  EXPECT_TRUE(Shown("Canvas/GameOver"));
}

TEST_F(UiRewardsTest, AfterAnyRewardOrFailureTheGameRunsAgainEvenWhenPaused) {
  Load(2);
  for (int i = 0; i < 4; ++i) {
    ui->OnCLickPause();
    ASSERT_EQ(Time::timeScale(), 0.0f);
    ui->AmmoRefillWithAds();
    if (i == 0) ads->Watch();
    if (i == 1) ads->CloseEarly();
    if (i == 2) ads->FailToShow();
    // Goes straight to the dispatch with a kind the screens' offers above do not use, leaving the
    // refill request unanswered; the time scale must return to 1 here too.
    if (i == 3) Constants::RewardedAd("gold", 5);
    EXPECT_EQ(Time::timeScale(), 1.0f) << i;
  }
}

}  // namespace
}  // namespace sniper::test
