/*
 * Connects the buttons of the ad test panel to the AdsManager. The ad handlers fetch the manager
 * through Ads() at the moment of the press and do nothing more when there is none.
 */
#include "ads/SampleScript.h"

#include "ads/AdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace sniper {

// Looks the manager up on each call instead of keeping a pointer, so a manager that appears or
// goes later is noticed.
AdsManager* SampleScript::Ads() const {
  AdsManager* ads = AdsManager::Instance();
  if (!ads) Log::Warning("SampleScript: no AdsManager in the loaded scenes (start from _Splash)");
  return ads;
}

void SampleScript::Start() { Log::Info(Str("Time since start : ", Time::realtimeSinceStartup())); }

void SampleScript::OnInterstitial() {
  if (AdsManager* ads = Ads()) ads->ShowAds();
}

void SampleScript::OnRewarded() {
  // The empty type and 0 replace the manager's stored reward, and a finished ad reports exactly
  // these values.
  if (AdsManager* ads = Ads()) ads->ShowRewardedAd("", 0);
}

void SampleScript::OnRewardedInterstitial() {
  if (AdsManager* ads = Ads()) ads->ShowRewardedInterstitialAd();
}

void SampleScript::OnRewardedInterstitial2() { OnRewardedInterstitial(); }

void SampleScript::OnSceneSwitch(const std::string& SceneName) {
  Log::Info(Str("Time switching Scene : ", Time::realtimeSinceStartup()));
  // The load below does not wait for the ad to close, and it goes ahead even without a manager.
  if (AdsManager* ads = Ads()) ads->ShowAds();
  SceneManager::Instance().LoadScene(SceneName);
}

void SampleScript::OnRateUs() {
  // The store's review flow is not part of the test panel here.
  Log::Info("SampleScript: rate us asked; skipped on the ad test panel");
}

void SampleScript::Reflect(TypeBuilder<SampleScript>& t) {
  t.Method("OnInterstitial", &SampleScript::OnInterstitial)
      .Method("OnRewarded", &SampleScript::OnRewarded)
      .Method("OnRewardedInterstitial", &SampleScript::OnRewardedInterstitial)
      .Method("OnRewardedInterstitial2", &SampleScript::OnRewardedInterstitial2)
      .Method("OnSceneSwitch", &SampleScript::OnSceneSwitch)
      .Method("OnRateUs", &SampleScript::OnRateUs);
}
SNIPER_COMPONENT(SampleScript)

}  // namespace sniper
