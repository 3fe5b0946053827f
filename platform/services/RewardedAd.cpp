/*
 * Connects a rewarded ad's public handlers to the load and full-screen events of the ad network.
 */
#include "platform/services/RewardedAd.h"

namespace sniper {

std::shared_ptr<RewardedAd> RewardedAd::Create(const std::string& unitId) {
  return std::shared_ptr<RewardedAd>(new RewardedAd(unitId));
}

void RewardedAd::LoadAd(const AdRequest& request) {
  // The callbacks hold this reference, so the ad lives on while they do, even if the caller lets
  // go of it.
  auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
  Request(
      request, [self] { if (self->OnAdLoaded) self->OnAdLoaded(); },
      [self](const std::string& e) { if (self->OnAdFailedToLoad) self->OnAdFailedToLoad(e); });
}

// Each hook looks up its handler when the event arrives, so handlers may be set or replaced after
// this call; an empty one is skipped.
void RewardedAd::Show() {
  auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
  AdNetwork::FullScreenHooks hooks;
  hooks.presented = [self] { if (self->OnAdOpening) self->OnAdOpening(); };
  hooks.paid = [self](AdValue v) { if (self->OnPaidEvent) self->OnPaidEvent(v); };
  hooks.failedToPresent = [self](const std::string& e) { if (self->OnAdFailedToShow) self->OnAdFailedToShow(e); };
  hooks.dismissed = [self] { if (self->OnAdClosed) self->OnAdClosed(); };
  hooks.earned = [self](AdReward r) { if (self->OnUserEarnedReward) self->OnUserEarnedReward(r); };
  AdNetwork::Get().Present(kind_, TakeCard(), std::move(hooks));
}

}  // namespace sniper
