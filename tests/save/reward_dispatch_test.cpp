// The reward dispatch: each kind pays once, with its amount, into the right
// place; unknown kinds and failures pay nothing; time scale and sound come
// back after every video. The screens above the save folder are stood in for
// by recorders behind the same seams.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "save/Constants.h"
#include "save/DoubleCashWatch.h"
#include "save/InGameRewards.h"
#include "save/MessagePopup.h"
#include "save/PrefsManager.h"
#include "save/SaveKeys.h"
#include "save/ShopRewards.h"
#include "tests/support/EngineFixture.h"

namespace sniper {
namespace {

using test::EngineFixture;

// Every call a seam received, in order, as "name" lines.
struct Calls {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
};

// Deriving from Behaviour lets the recorder sit on a game object, which one test then destroys.
// `calls` starts null and is used unchecked, so it must be set before the first seam call.
class InGameRecorder : public Behaviour, public InGameRewards {
 public:
  Calls* calls = nullptr;
  bool throwOnRefill = false;
  void RewardedAdCompleted() override { calls->Add("RewardedAdCompleted"); }
  void AmmoRefill() override {
    // The call is recorded before the throw, so a failing refill still leaves its line, and the
    // exception's text is what the failure test looks for in the log.
    calls->Add("AmmoRefill");
    if (throwOnRefill) throw std::runtime_error("no weapon");
  }
  void OnSkipLevel() override { calls->Add("OnSkipLevel"); }
  void OnContinueButton() override { calls->Add("OnContinueButton"); }
};

class ModeRecorder : public Behaviour, public DoubleCashWatch {
 public:
  Calls* calls = nullptr;
  void DoubleCashWatched() override { calls->Add("DoubleCashWatched"); }
};

class ShopRecorder : public Behaviour, public ShopRewards {
 public:
  Calls* calls = nullptr;
  bool hasTarget = true;
  void GunsRewarded() override { calls->Add("GunsRewarded"); }
  // The query adds no line, so an "Upgrades" reward shows only UpgradesRewarded. The three outputs
  // are filled even when the answer is false; the caller has to go by the return value.
  bool UpgradeTarget(int& t, int& g, UpgradeType& u) const override {
    t = 2;
    g = 3;
    u = UpgradeType::Scope_4;
    return hasTarget;
  }
  void UpgradesRewarded() override { calls->Add("UpgradesRewarded"); }
};

class PopupRecorder : public Behaviour, public MessagePopup {
 public:
  Calls* calls = nullptr;
  bool ShowPopup(const std::string& name, const std::string& heading, const std::string& description,
                 bool DisablePopup) override {
    // The first word is a fixed tag and the second is the name argument, hence the "popup
    // popup|Oops|..." lines in the failure cases.
    calls->Add("popup " + name + "|" + heading + "|" + description + "|" + (DisablePopup ? "true" : "false"));
    return true;
  }
};

class RewardDispatchTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PlayerPrefs::DeleteAll();
    GameObject* go = Make("Screens");
    ui = go->AddComponent<InGameRecorder>();
    mode = go->AddComponent<ModeRecorder>();
    shop = go->AddComponent<ShopRecorder>();
    popup = go->AddComponent<PopupRecorder>();
    // One shared list keeps the order across seams, so "cash2x" can require RewardedAdCompleted
    // before DoubleCashWatched.
    ui->calls = mode->calls = shop->calls = popup->calls = &calls;
    InGameRewards::Register(ui);
    DoubleCashWatch::Register(mode);
    ShopRewards::Register(shop);
    MessagePopup::Register(popup);
  }
  // Tests may already have unregistered a recorder, so Unregister can run a second time for it
  // here. The volume is static: a test that muted it and then failed would otherwise hand silence
  // to the next one.
  void TearDown() override {
    InGameRewards::Unregister(ui);
    DoubleCashWatch::Unregister(mode);
    ShopRewards::Unregister(shop);
    MessagePopup::Unregister(popup);
    AudioListener::volume = 1.0f;
    EngineFixture::TearDown();
  }

  Calls calls;
  InGameRecorder* ui = nullptr;
  ModeRecorder* mode = nullptr;
  ShopRecorder* shop = nullptr;
  PopupRecorder* popup = nullptr;
};

// Expected state after one reward, counted from a store that holds only a total cash of 550.
struct KindCase {
  const char* kind;
  int amount;
  std::vector<std::string> calls;  // seam calls, in order
  int cash;                        // Constants.Cash after (absent reads 100)
  int coins;                       // "Coins" after, read with absent = 0
  int totalCash;                   // "PlayerTotalCash" after (550 before)
  int two2xWatched;
};

TEST_F(RewardDispatchTest, EachKindPaysOnceWithItsAmount) {
  // "cash" with 250 goes to both purses: 100 + 250 = 350 and 550 + 250 = 800. "cash2x" does the
  // same with 550 and also raises the watched count. "cashandgold" pays 300 cash and 50 coins
  // although the amount passed is 0, and leaves the total at 550.
  const KindCase cases[] = {
      {"cash", 250, {}, 350, 0, 800, 0},
      {"cash2x", 550, {"RewardedAdCompleted", "DoubleCashWatched"}, 650, 0, 1100, 1},
      {"gold", 30, {}, 100, 30, 550, 0},
      {"continue", 0, {"OnContinueButton"}, 100, 0, 550, 0},
      {"cashandgold", 0, {}, 400, 50, 550, 0},
      {"Refill", 0, {"AmmoRefill"}, 100, 0, 550, 0},
      {"SkipLevel", 0, {"OnSkipLevel"}, 100, 0, 550, 0},
      {"Guns", 0, {"GunsRewarded"}, 100, 0, 550, 0},
      {"Upgrades", 0, {"UpgradesRewarded"}, 100, 0, 550, 0},
      // Case matters, and unknown kinds pay nothing.
      {"CASH", 250, {}, 100, 0, 550, 0},
      {"cash ", 250, {}, 100, 0, 550, 0},
      {"", 250, {}, 100, 0, 550, 0},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each kind starts from the same store. Without the reset the 350 left by "cash" would carry
    // over, and "cash2x" would end at 900 instead of 650.
    PlayerPrefs::DeleteAll();
    SaveKeys::PlayerTotalCash().Set(550);  // the level paid 550
    calls.lines.clear();
    Constants::RewardedAd(c.kind, c.amount);
    // The whole list is compared, so a repeated or extra call fails just as a missing one does.
    EXPECT_EQ(calls.lines, c.calls);
    EXPECT_EQ(Constants::GetCash(), c.cash);
    EXPECT_EQ(SaveKeys::Coins().GetOr(0), c.coins);
    EXPECT_EQ(PrefsManager::getTotalCash(), c.totalCash);
    EXPECT_EQ(SaveKeys::two2xWatched().Get(), c.two2xWatched);
  }
}

TEST_F(RewardDispatchTest, GoldOnAnEmptyStoreStoresTheAmountItself) {
  Constants::RewardedAd("gold", 70);
  EXPECT_EQ(SaveKeys::Coins().GetOr(-1), 70);  // not 100 + 70, although the property reads absent as 100
  // With a stored value present the amount is added to it: 70 + 5 = 75.
  Constants::RewardedAd("gold", 5);
  EXPECT_EQ(Constants::GetCoins(), 75);
}

TEST_F(RewardDispatchTest, UpgradesUnlockItemsZeroToFourOfTheTabOnTheGunOnShow) {
  // The amount is 0 and plays no part: the tab and gun in the keys come from the recorder's
  // UpgradeTarget, which answers 2, 3 and Scope_4.
  Constants::RewardedAd("Upgrades", 0);
  for (int k = 0; k <= 4; ++k)
    EXPECT_EQ(PlayerPrefs::GetString("SetUpgrade_2_3_Scope_4_" + std::to_string(k), "absent"), "Unlocked") << k;
  EXPECT_FALSE(PlayerPrefs::HasKey("SetUpgrade_2_3_Scope_4_5"));
  EXPECT_EQ(PrefsManager::getUpgradeStatus(2, 3, UpgradeType::Laser_0, 1), "Locked");  // other tabs untouched

  // Without a gun on show nothing is unlocked and the workshop is left alone.
  PlayerPrefs::DeleteAll();
  calls.lines.clear();
  // UpgradeTarget still writes 2, 3 and Scope_4 here, so a dispatch that ignored its false answer
  // would store the very key checked below.
  shop->hasTarget = false;
  Constants::RewardedAd("Upgrades", 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("SetUpgrade_2_3_Scope_4_1"));
  EXPECT_TRUE(calls.lines.empty());
}

TEST_F(RewardDispatchTest, EveryRewardEndsWithTimeScaleOneAndFullSound) {
  for (const char* kind : {"cash", "Refill", "ClaimNext", "nonsense"}) {
    SCOPED_TRACE(kind);
    // The previous round left both values at 1, so they are zeroed again; otherwise the checks
    // would hold without the dispatch doing anything. The log is cleared for the same reason.
    Time::SetTimeScale(0.0f);  // asked for from the pause screen
    AudioListener::volume = 0.0f;
    log->Clear();
    Constants::RewardedAd(kind, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
    EXPECT_TRUE(log->Contains("timescale1"));
  }
}

TEST_F(RewardDispatchTest, AFailingScreenStillRestoresTimeAndSound) {
  ui->throwOnRefill = true;
  Time::SetTimeScale(0.0f);
  AudioListener::volume = 0.0f;
  // An exception that escaped RewardedAd would fail the test on this line, so the dispatch has to
  // catch it, log its text and still restore both values.
  Constants::RewardedAd("Refill", 0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
  EXPECT_TRUE(log->ContainsSubstring("no weapon"));
}

TEST_F(RewardDispatchTest, ARewardForAScreenThatIsGoneIsSkippedAndSaysSo) {
  // The popup and mode recorders stay registered, so the empty call list at the end also shows
  // that a skipped reward raises no popup.
  InGameRewards::Unregister(ui);
  ShopRewards::Unregister(shop);
  for (const char* kind : {"Refill", "SkipLevel", "Guns", "Upgrades", "ClaimNext", "doubleDailyReward"}) {
    SCOPED_TRACE(kind);
    log->Clear();
    Time::SetTimeScale(0.0f);
    Constants::RewardedAd(kind, 0);
    EXPECT_TRUE(log->ContainsSubstring("\"" + std::string(kind) + "\" paid with no"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  }
  // The list is not cleared inside the loop, so this covers all six kinds at once.
  EXPECT_TRUE(calls.lines.empty());
  // A destroyed screen reads as none even when it never unregistered.
  InGameRewards::Register(ui);
  // All four recorders share this object and go with it. A frame is run before the check so that a
  // destruction put off to the end of the frame has happened.
  Object::Destroy(ui->gameObject());
  Frames(1);
  EXPECT_EQ(InGameRewards::Current(), nullptr);
}

struct FailureCase {
  const char* kind;
  bool userClosedAd;
  std::vector<std::string> calls;
};

TEST_F(RewardDispatchTest, AFailedVideoPaysNothingAndOnlyFreeCashExplainsItself) {
  // For "cash" the flag picks the message: closed early or not available. "Cash" with a capital is
  // another kind and stays silent. Messages are compared letter for letter, so a change of wording
  // in the dispatch has to be made here too.
  const FailureCase cases[] = {
      {"cash", true, {"popup popup|Oops|Watch complete Ad To Get Reward|false"}},
      {"cash", false, {"popup popup|Oops|Ads Not Avaiable Try Agiain Later|false"}},
      {"cash2x", true, {}},
      {"Refill", false, {}},
      {"SkipLevel", true, {}},
      {"Guns", false, {}},
      {"Upgrades", true, {}},
      {"ClaimNext", true, {}},
      {"Cash", true, {}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.userClosedAd ? " closed" : " not shown"));
    PlayerPrefs::DeleteAll();
    calls.lines.clear();
    Time::SetTimeScale(0.0f);
    Constants::RewardedAdFailedShow(c.kind, 250, c.userClosedAd);
    EXPECT_EQ(calls.lines, c.calls);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The store was emptied and the failed call carried 250, so a payment would show as 350 here
    // and 250 in the total; 100 is just the reading of an absent key.
    EXPECT_EQ(Constants::GetCash(), 100);
    EXPECT_EQ(PrefsManager::getTotalCash(), 0);
    EXPECT_EQ(SaveKeys::two2xWatched().Get(), 0);
  }
}

TEST_F(RewardDispatchTest, AFailedFreeCashVideoWithoutAPopupIsLogged) {
  // With no popup registered the heading and the description go to the log instead, joined by a
  // colon.
  MessagePopup::Unregister(popup);
  Constants::RewardedAdFailedShow("cash", 250, true);
  EXPECT_TRUE(log->ContainsSubstring("Oops: Watch complete Ad To Get Reward"));
}

TEST_F(RewardDispatchTest, APaidRewardIsWrittenThrough) {
  // The second wallet's setter does not flush; the dispatch does, so a reward
  // is not lost to a crash right after the video.
  int flushes = 0;
  // The comparison adds 1 for a flush and 0 for other writes. The listener holds a reference to
  // the local counter, so it is removed before the test returns.
  const int listener =
      PlayerPrefs::Store().AddWriteListener([&](const PrefWrite& w) { flushes += w.kind == PrefWriteKind::Flush; });
  Constants::RewardedAd("gold", 5);  // a kind whose own writes do not flush
  PlayerPrefs::Store().RemoveWriteListener(listener);
  // At least one flush is required, not an exact number, so a dispatch that flushes more often
  // still passes.
  EXPECT_GE(flushes, 1);
}

}  // namespace
}  // namespace sniper
