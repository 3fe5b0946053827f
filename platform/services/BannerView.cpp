/*
 * Keeps the last loaded card and draws it in the network's strip under this banner's id, unless
 * the banner is hidden or destroyed. Hiding, destroying or releasing the object takes the strip
 * down by the same id.
 */
#include "platform/services/BannerView.h"

#include "platform/core/Engine.h"

namespace sniper {

std::shared_ptr<BannerView> BannerView::Create(const std::string& unitId, AdSize size, AdPosition position) {
  std::shared_ptr<BannerView> view(new BannerView(unitId, size, position));
  view->id_ = AdNetwork::Get().NewBannerId();
  return view;
}

BannerView::~BannerView() {
  // A banner can outlive the engine, so the network is looked up only while an engine exists.
  if (AdNetwork* n = Engine::Current() ? AdNetwork::Find() : nullptr) n->HideBanner(id_);
}

void BannerView::LoadAd(const AdRequest& request) {
  auto self = std::static_pointer_cast<BannerView>(shared_from_this());
  // The two result callbacks hold the banner strongly; the card callback holds it weakly and does
  // nothing once it is gone.
  std::weak_ptr<BannerView> weak = self;
  Request(
      request, [self] { if (self->OnAdLoaded) self->OnAdLoaded(); },
      [self](const std::string& e) { if (self->OnAdFailedToLoad) self->OnAdFailedToLoad(e); },
      [weak](std::shared_ptr<const AdCard> card) {
        if (auto v = weak.lock()) v->Display(card);
      });
}

void BannerView::Display(std::shared_ptr<const AdCard> card) {
  // Stored before the hidden check, so a card that loads after Hide() is drawn by the next Show()
  // without a new request.
  shown_ = card;
  if (hidden_ || destroyed_) return;
  std::weak_ptr<BannerView> weak = std::static_pointer_cast<BannerView>(shared_from_this());
  AdNetwork::Get().ShowBanner(
      id_, card, position_, size_,
      [weak] {
        if (auto v = weak.lock(); v && !v->destroyed_ && v->OnAdOpening) v->OnAdOpening();
      },
      [weak] {
        if (auto v = weak.lock(); v && !v->destroyed_ && v->OnAdClosed) v->OnAdClosed();
      });
}

void BannerView::Hide() {
  hidden_ = true;
  AdNetwork::Get().HideBanner(id_);
}

void BannerView::Show() {
  hidden_ = false;
  if (shown_ && !destroyed_) Display(shown_);
}

void BannerView::Destroy() {
  AdObject::Destroy();
  shown_.reset();
  AdNetwork::Get().HideBanner(id_);
}

}  // namespace sniper
