// The reward dispatch of Constants: what each rewarded video pays. It runs on
// the main thread (the ad side queues its reports there) and reaches the
// screens of the folders above through their seams (InGameRewards,
// DoubleCashWatch, ShopRewards, MessagePopup); the daily-rewards panel is a
// platform component it calls directly. A screen that is gone when the
// reward arrives is reported in the log and its step skipped.
#include <exception>
#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/DailyRewardsPanel.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsTransaction.h"
#include "save/Constants.h"
#include "save/DoubleCashWatch.h"
#include "save/InGameRewards.h"
#include "save/MessagePopup.h"
#include "save/PrefsManager.h"
#include "save/SaveKeys.h"
#include "save/ShopRewards.h"

namespace sniper {

namespace {

void Missing(const std::string& kind, const char* what) {
  Log::Warning("Constants.RewardedAd: \"" + kind + "\" paid with no " + what + " in the loaded scenes; its step is skipped");
}

InGameRewards* InGame(const std::string& kind) {
  InGameRewards* ui = InGameRewards::Current();
  if (!ui) Missing(kind, "in-game interface");
  return ui;
}

ShopRewards* Shop(const std::string& kind) {
  ShopRewards* shop = ShopRewards::Current();
  if (!shop) Missing(kind, "weapon view");
  return shop;
}

DailyRewardsPanel* DailyPanel(const std::string& kind) {
  DailyRewardsPanel* panel = DailyRewardsPanel::instance.Get();
  if (!panel) Missing(kind, "daily-reward panel");
  return panel;
}

// "Coins" read with absent = 0 here (the property reads it as 100).
void AddCoins(int amount) {
  IntKey coins = SaveKeys::Coins();
  coins.Set(SaturatingAdd(coins.GetOr(0), amount));
}

void AddCash(int amount) { Constants::SetCash(SaturatingAdd(Constants::GetCash(), amount)); }

void UnlockUpgrades(const std::string& kind) {
  ShopRewards* shop = Shop(kind);
  if (!shop) return;
  int t = 0, g = 0;
  UpgradeType u = UpgradeType::Laser_0;
  if (!shop->UpgradeTarget(t, g, u)) {
    Missing(kind, "gun on show or workshop tab");
    return;
  }
  {
    PrefsTransaction unlock;
    for (int k = 0; k < Constants::kUpgradeItemsByVideo; ++k)
      PrefsManager::setUpgradeStatus(t, g, u, k, PrefsManager::unLocked);
  }
  shop->UpgradesRewarded();
}

void Pay(const std::string& kind, int amount) {
  if (kind == "cash") {
    // Free cash lands where the player sees and spends it, as the double
    // cash does; the second wallet is credited too.
    PrefsTransaction payout;
    PrefsManager::setTotalCash(amount);
    AddCash(amount);
  } else if (kind == "cash2x") {
    {
      PrefsTransaction payout;
      PrefsManager::setTotalCash(amount);  // the level's cash a second time
      AddCash(amount);
      SaveKeys::two2xWatched().Set(1);
    }
    if (InGameRewards* ui = InGame(kind)) ui->RewardedAdCompleted();
    if (DoubleCashWatch* mode = DoubleCashWatch::Current())
      mode->DoubleCashWatched();
    else
      Missing(kind, "mode manager");
  } else if (kind == "gold") {
    AddCoins(amount);
  } else if (kind == "continue") {
    if (InGameRewards* ui = InGame(kind)) ui->OnContinueButton();
  } else if (kind == "cashandgold") {
    AddCoins(Constants::kCashAndGoldCoins);
    AddCash(Constants::kCashAndGoldCash);
  } else if (kind == "Refill") {
    if (InGameRewards* ui = InGame(kind)) ui->AmmoRefill();
  } else if (kind == "SkipLevel") {
    if (InGameRewards* ui = InGame(kind)) ui->OnSkipLevel();
  } else if (kind == "ClaimNext") {
    if (DailyRewardsPanel* panel = DailyPanel(kind)) panel->ClaimNextDay();
  } else if (kind == "Guns") {
    if (ShopRewards* shop = Shop(kind)) shop->GunsRewarded();
  } else if (kind == "Upgrades") {
    UnlockUpgrades(kind);
  } else if (kind == "doubleDailyReward") {
    if (DailyRewardsPanel* panel = DailyPanel(kind)) panel->DoubleDailyReward();
  } else {
    Log::Info("Constants.RewardedAd: no reward of kind \"" + kind + "\"");
  }
}

// After every video: the game runs and sounds again, whatever the screen
// that asked for it did to time and sound.
void CommonEnd() {
  Time::SetTimeScale(1.0f);
  Log::Info(Str("timescale", Time::timeScale()));
  AudioListener::volume = 1.0f;
  Time::SetTimeScale(1.0f);
}

}  // namespace

void Constants::RewardedAd(const std::string& _rewardType, int _reward) {
  try {
    Pay(_rewardType, _reward);
    // Paid rewards are durable at once, whichever wallet they went to.
    PlayerPrefs::Save();
  } catch (const std::exception& e) {
    Log::Error("Constants.RewardedAd(\"" + _rewardType + "\"): " + e.what());
  }
  CommonEnd();
}

void Constants::RewardedAdFailedShow(const std::string& _rewardType, int _reward, bool UserClosedAd) {
  (void)_reward;  // nothing is paid
  if (_rewardType == "cash") {
    MessagePopup* popup = MessagePopup::Current();
    const std::string& text = UserClosedAd ? kClosedEarlyText : kNotAvailableText;
    if (!popup || !popup->ShowPopup("popup", kFailedHeading, text, false))
      Log::Warning("Constants.RewardedAdFailedShow: no popup; " + kFailedHeading + ": " + text);
  }
  Time::SetTimeScale(1.0f);
}

}  // namespace sniper
