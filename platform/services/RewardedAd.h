#pragma once
// A rewarded house video: it pays (OnUserEarnedReward) only when its
// count-down reaches the end. One show per load.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdObject.h"

namespace sniper {

class RewardedAd : public AdObject {
 public:
  static std::shared_ptr<RewardedAd> Create(const std::string& unitId);

  // Worker thread.
  std::function<void()> OnAdLoaded;
  std::function<void(const std::string&)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void(const std::string&)> OnAdFailedToShow;
  std::function<void()> OnAdClosed;
  std::function<void(AdReward)> OnUserEarnedReward;
  std::function<void(AdValue)> OnPaidEvent;

  void LoadAd(const AdRequest& request);
  void Show();

 private:
  explicit RewardedAd(const std::string& unitId) : AdObject(AdKind::Rewarded, unitId) {}
};

}  // namespace sniper
