#pragma once
// A full-screen house ad between screens; loaded again in place after a show.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdObject.h"

namespace sniper {

class InterstitialAd : public AdObject {
 public:
  static std::shared_ptr<InterstitialAd> Create(const std::string& unitId);

  // Worker thread.
  std::function<void()> OnAdLoaded;
  std::function<void(const std::string&)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;
  std::function<void(const std::string&)> OnAdFailedToShow;

  void LoadAd(const AdRequest& request);
  void Show();

 private:
  explicit InterstitialAd(const std::string& unitId) : AdObject(AdKind::Interstitial, unitId) {}
};

}  // namespace sniper
