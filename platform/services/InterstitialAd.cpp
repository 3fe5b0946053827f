/*
 * Makes shared full-screen ads and forwards their load and show events to the handlers. Each
 * callback holds the ad strongly, so one its owner drops midway can still report.
 */
#include "platform/services/InterstitialAd.h"

namespace sniper {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(const std::string& unitId) {
  // The constructor is private, which std::make_shared could not reach.
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(unitId));
}

void InterstitialAd::LoadAd(const AdRequest& request) {
  auto self = std::static_pointer_cast<InterstitialAd>(shared_from_this());
  Request(
      request, [self] { if (self->OnAdLoaded) self->OnAdLoaded(); },
      [self](const std::string& e) { if (self->OnAdFailedToLoad) self->OnAdFailedToLoad(e); });
}

void InterstitialAd::Show() {
  auto self = std::static_pointer_cast<InterstitialAd>(shared_from_this());
  AdNetwork::FullScreenHooks hooks;
  // Handlers are read when the event fires, so one set after Show() still counts.
  hooks.presented = [self] { if (self->OnAdOpening) self->OnAdOpening(); };
  hooks.failedToPresent = [self](const std::string& e) { if (self->OnAdFailedToShow) self->OnAdFailedToShow(e); };
  hooks.dismissed = [self] { if (self->OnAdClosed) self->OnAdClosed(); };
  AdNetwork::Get().Present(kind_, TakeCard(), std::move(hooks));
}

}  // namespace sniper
