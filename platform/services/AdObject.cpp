/*
 * Matches each load's answer to the request that asked for it: every load carries a generation
 * number, and Destroy or a newer Request raises the ad's number, so an older answer is dropped on
 * arrival.
 */
#include "platform/services/AdObject.h"

namespace sniper {

void AdObject::Destroy() {
  destroyed_ = true;
  card_.reset();
  ++generation_;
}

void AdObject::Request(const AdRequest& request, std::function<void()> loaded,
                       std::function<void(const std::string&)> failed,
                       std::function<void(std::shared_ptr<const AdCard>)> onMainWhenFilled) {
  const int generation = ++generation_;
  card_.reset();
  // The network's callbacks hold the ad weakly, so they alone do not keep it alive; a caller's
  // `loaded` may, as in AppOpenAd::LoadAd.
  std::weak_ptr<AdObject> weak = weak_from_this();
  AdNetwork::Get().Load(
      kind_, unit_, request,
      [weak, generation, loaded = std::move(loaded), failed = std::move(failed)](std::shared_ptr<const AdCard> card,
                                                                                 const std::string& error) {
        auto self = weak.lock();
        if (!self || self->destroyed_ || self->generation_ != generation) return;
        self->card_ = card;
        if (card) {
          if (loaded) loaded();
        } else if (failed) {
          failed(error);
        }
      },
      onMainWhenFilled ? [weak, generation, fn = std::move(onMainWhenFilled)](std::shared_ptr<const AdCard> card) {
        auto self = weak.lock();
        if (self && !self->destroyed_ && self->generation_ == generation) fn(card);
      } : std::function<void(std::shared_ptr<const AdCard>)>());
}

std::shared_ptr<const AdCard> AdObject::TakeCard() {
  if (destroyed_) return nullptr;
  // Leaves null behind, so a second take without a new load gets nothing.
  return std::exchange(card_, nullptr);
}

}  // namespace sniper
