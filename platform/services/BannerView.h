#pragma once
// The banner strip: shown as soon as a card has loaded, until hidden or
// destroyed. A tap reports its full-screen content opened and closed.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdObject.h"

namespace sniper {

class BannerView : public AdObject {
 public:
  static std::shared_ptr<BannerView> Create(const std::string& unitId, AdSize size, AdPosition position);
  ~BannerView() override;

  // Worker thread.
  std::function<void()> OnAdLoaded;
  std::function<void(const std::string&)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;

  void LoadAd(const AdRequest& request);
  void Hide();
  void Show();
  void Destroy();
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

 private:
  BannerView(const std::string& unitId, AdSize size, AdPosition position)
      : AdObject(AdKind::Banner, unitId), size_(size), position_(position) {}
  void Display(std::shared_ptr<const AdCard> card);
  AdSize size_;
  AdPosition position_;
  int id_ = 0;
  bool hidden_ = false;
  std::shared_ptr<const AdCard> shown_;
};

}  // namespace sniper
