/*
 * Loads and shows an app-open ad, passing the network's reports on to the handlers set on it.
 */
#include "platform/services/AppOpenAd.h"

namespace sniper {

void AppOpenAd::LoadAd(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                       LoadDone done) {
  std::shared_ptr<AppOpenAd> ad(new AppOpenAd(unitId, orientation));
  // The success callback owns the ad, which keeps it alive while the load holds that callback.
  ad->Request(
      request, [ad, done] { done(ad, ""); }, [done](const std::string& e) { done(nullptr, e); });
}

void AppOpenAd::Show() {
  // Each hook holds the ad, so it outlives a caller that lets go mid-show; handlers are read when
  // a hook fires, so one set after Show still counts.
  auto self = std::static_pointer_cast<AppOpenAd>(shared_from_this());
  AdNetwork::FullScreenHooks hooks;
  hooks.presented = [self] {
    if (self->OnAdDidPresentFullScreenContent) self->OnAdDidPresentFullScreenContent();
  };
  hooks.impression = [self] { if (self->OnAdDidRecordImpression) self->OnAdDidRecordImpression(); };
  hooks.paid = [self](AdValue v) { if (self->OnPaidEvent) self->OnPaidEvent(v); };
  hooks.failedToPresent = [self](const std::string& e) {
    if (self->OnAdFailedToPresentFullScreenContent) self->OnAdFailedToPresentFullScreenContent(e);
  };
  hooks.dismissed = [self] {
    if (self->OnAdDidDismissFullScreenContent) self->OnAdDidDismissFullScreenContent();
  };
  AdNetwork::Get().Present(kind_, TakeCard(), std::move(hooks));
}

}  // namespace sniper
