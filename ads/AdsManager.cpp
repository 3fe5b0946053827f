#include "ads/AdsManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/services/Analytics.h"

namespace sniper {

AdsManager* AdsManager::Instance() {
  if (AdsManager* cached = instance.Get()) return cached;
  // Survivors of earlier scenes count as loaded: the manager normally lives there.
  AdsManager* found = GameObject::FindObjectOfType<AdsManager>(true);
  instance = found;
  return found;
}

void AdsManager::Awake() {
  if (!instance.Get()) instance = this;
  Offer(this);
  DontDestroyOnLoad(gameObject());
}

void AdsManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void AdsManager::ShowAds() {
  if (!HasInterstitial()) {
    Log::Info("AdsManager: no interstitial loaded (no ad SDK); nothing shown");
    return;
  }
}

bool AdsManager::ShowRewardedAd(const std::string& type, int amount) {
  rewardType = type;
  reward = amount;
  if (HasRewardedAd() || HasRewardedInterstitial()) return true;
  RequestAndLoadRewardedAd();
  RequestAndLoadRewardedInterstitialAd();
  // The popup lives with the menus; without it the player is told through the log.
  Log::Warning("AdsManager: NETWORK ERROR: Ad not avaible, try again later. (kind \"" + type + "\")");
  LogEvent("Add_Miss_Rewarded");
  return false;
}

void AdsManager::LogEvent(const std::string& Information) {
  Analytics::LogEvent(Information);
  Log::Info("----------------------------Log:" + Information);
}

void AdsManager::RequestAndLoadRewardedAd() { Log::Info("AdsManager: rewarded ad requested (no ad SDK)"); }

void AdsManager::RequestAndLoadRewardedInterstitialAd() {
  Log::Info("AdsManager: rewarded interstitial requested (no ad SDK)");
}

void AdsManager::Reflect(TypeBuilder<AdsManager>& t) {
  t.Method("ShowAds", &AdsManager::ShowAds).Method("LogEvent", &AdsManager::LogEvent);
}
SNIPER_COMPONENT(AdsManager)

}  // namespace sniper
