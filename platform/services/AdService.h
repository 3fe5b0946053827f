#pragma once
// What the game's screens ask of the ad gateway: analytics events, the
// interstitial, the rewarded video (or, failing that, a rewarded
// interstitial) and the banner. The gateway (a game component that
// survives scene loads) implements it; the screens find it through
// Instance() and never see its class.
#include <string>

#include "platform/core/Object.h"

namespace sniper {

class Behaviour;

class AdService {
 public:
  virtual ~AdService() = default;

  // Shows an interstitial now if one is ready.
  virtual void ShowAds() = 0;
  // Shows a rewarded video that will pay `amount` of kind `kind`; false when
  // nothing could be shown.
  virtual bool ShowRewardedAd(const std::string& kind, int amount) = 0;
  // Whether a rewarded video or rewarded interstitial is ready; asks for new
  // ones (and sends "Add_Miss_IsRewarded_Method") when not.
  virtual bool IsRewardedAd() = 0;
  // Shows the rewarded interstitial held, paying the kind and amount of the
  // last ShowRewardedAd.
  virtual void ShowRewardedInterstitialAd() = 0;
  // A new banner, replacing the one shown; and the banner taken away.
  virtual void RequestBannerAd() = 0;
  virtual void HideBanner() = 0;
  // Sends an analytics event by name.
  virtual void LogEvent(const std::string& name) = 0;

  // The gateway in the loaded scenes (active or not; survivors of earlier
  // scenes count), remembered while it lives; null when there is none.
  static AdService* Instance();

 protected:
  // A gateway waking up becomes the one Instance() gives unless one is
  // remembered already.
  static void Offer(Behaviour* gateway);

 private:
  static inline Ref<Behaviour> cached_;
};

}  // namespace sniper
