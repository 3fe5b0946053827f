#pragma once
// A rewarded interstitial: loaded through a callback that hands over the ad,
// shown with a reward callback. One show per load.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdObject.h"

namespace sniper {

class RewardedInterstitialAd : public AdObject {
 public:
  // `done` gets the ad, or null and the error, on the worker thread.
  using LoadDone = std::function<void(std::shared_ptr<RewardedInterstitialAd>, const std::string&)>;
  static void LoadAd(const std::string& unitId, const AdRequest& request, LoadDone done);

  // Worker thread.
  std::function<void(const std::string&)> OnAdFailedToPresentFullScreenContent;
  std::function<void()> OnAdDidPresentFullScreenContent;
  std::function<void()> OnAdDidDismissFullScreenContent;
  std::function<void(AdValue)> OnPaidEvent;

  // `onReward` on the worker, when the video reached its end.
  void Show(std::function<void(AdReward)> onReward);

 private:
  explicit RewardedInterstitialAd(const std::string& unitId) : AdObject(AdKind::RewardedInterstitial, unitId) {}
};

}  // namespace sniper
