#pragma once
// The card shown as the app opens: loaded through a callback with the
// screen orientation, shown once.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdObject.h"

namespace sniper {

class AppOpenAd : public AdObject {
 public:
  using LoadDone = std::function<void(std::shared_ptr<AppOpenAd>, const std::string&)>;
  static void LoadAd(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request, LoadDone done);

  // Worker thread.
  std::function<void()> OnAdDidDismissFullScreenContent;
  std::function<void(const std::string&)> OnAdFailedToPresentFullScreenContent;
  std::function<void()> OnAdDidPresentFullScreenContent;
  std::function<void()> OnAdDidRecordImpression;
  std::function<void(AdValue)> OnPaidEvent;

  ScreenOrientation orientation() const { return orientation_; }
  void Show();

 private:
  AppOpenAd(const std::string& unitId, ScreenOrientation o) : AdObject(AdKind::AppOpen, unitId), orientation_(o) {}
  ScreenOrientation orientation_;
};

}  // namespace sniper
