#pragma once
// An ad gateway for tests: it records what the screens ask for and lets the
// test decide how the video ends: watched to the end (the reward dispatch
// pays), closed early or failed to show (the failure notice). It calls the
// dispatch directly, as the ad side does on the main thread.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/services/AdService.h"
#include "save/Constants.h"

namespace sniper::test {

class FakeAdService : public Behaviour, public AdService {
 public:
  struct Request {
    std::string kind;
    int amount = 0;
  };
  bool fill = true;  // false: no video to show (ShowRewardedAd returns false)
  std::vector<Request> rewarded;
  std::vector<std::string> events;
  int interstitials = 0;

  void Awake() override { Offer(this); }
  void ShowAds() override { ++interstitials; }
  bool ShowRewardedAd(const std::string& kind, int amount) override {
    rewarded.push_back({kind, amount});
    return fill;
  }
  void LogEvent(const std::string& name) override { events.push_back(name); }
  bool IsRewardedAd() override { return fill; }
  void ShowRewardedInterstitialAd() override {}
  void RequestBannerAd() override {}
  void HideBanner() override {}

  // The video asked for last ends: watched, closed early, or not shown.
  void Watch() const { Constants::RewardedAd(Last().kind, Last().amount); }
  void CloseEarly() const { Constants::RewardedAdFailedShow(Last().kind, Last().amount, true); }
  void FailToShow() const { Constants::RewardedAdFailedShow(Last().kind, Last().amount, false); }
  const Request& Last() const {
    static const Request none;
    return rewarded.empty() ? none : rewarded.back();
  }
};

}  // namespace sniper::test
