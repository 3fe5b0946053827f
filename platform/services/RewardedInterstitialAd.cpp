/*
 * Loads a rewarded interstitial, hands it over through the load callback, and routes its
 * full-screen events to the handlers set on it.
 */
#include "platform/services/RewardedInterstitialAd.h"

namespace sniper {

void RewardedInterstitialAd::LoadAd(const std::string& unitId, const AdRequest& request, LoadDone done) {
  // The constructor is private, which rules out make_shared. The success callback below shares
  // ownership, keeping the ad alive until done receives it.
  std::shared_ptr<RewardedInterstitialAd> ad(new RewardedInterstitialAd(unitId));
  ad->Request(
      request, [ad, done] { done(ad, ""); }, [done](const std::string& e) { done(nullptr, e); });
}

void RewardedInterstitialAd::Show(std::function<void(AdReward)> onReward) {
  auto self = std::static_pointer_cast<RewardedInterstitialAd>(shared_from_this());
  AdNetwork::FullScreenHooks hooks;
  hooks.presented = [self] {
    if (self->OnAdDidPresentFullScreenContent) self->OnAdDidPresentFullScreenContent();
  };
  hooks.paid = [self](AdValue v) { if (self->OnPaidEvent) self->OnPaidEvent(v); };
  hooks.failedToPresent = [self](const std::string& e) {
    if (self->OnAdFailedToPresentFullScreenContent) self->OnAdFailedToPresentFullScreenContent(e);
  };
  hooks.dismissed = [self] {
    if (self->OnAdDidDismissFullScreenContent) self->OnAdDidDismissFullScreenContent();
  };
  // The reward callback is passed on as it is, while the other hooks go through self and test
  // their handler first.
  hooks.earned = std::move(onReward);
  AdNetwork::Get().Present(kind_, TakeCard(), std::move(hooks));
}

}  // namespace sniper
