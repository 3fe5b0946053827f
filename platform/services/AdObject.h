#pragma once
// What every ad of the house network shares: its kind and unit, the card it
// holds once loaded (each card shows once), and loads whose late answers are
// dropped once the ad was destroyed or loaded again. Callbacks run on the
// network's worker thread.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/services/AdNetwork.h"

namespace sniper {

class AdObject : public std::enable_shared_from_this<AdObject> {
 public:
  virtual ~AdObject() = default;
  AdKind kind() const { return kind_; }
  const std::string& unitId() const { return unit_; }
  bool IsLoaded() const { return card_ != nullptr && !destroyed_; }
  bool destroyed() const { return destroyed_; }
  // The ad lets go of its card and reports nothing more.
  void Destroy();

 protected:
  AdObject(AdKind kind, std::string unit) : kind_(kind), unit_(std::move(unit)) {}
  // Loads a card; on the worker, `loaded` or `failed` runs unless the ad was
  // destroyed or loaded again since.
  void Request(const AdRequest& request, std::function<void()> loaded, std::function<void(const std::string&)> failed,
               std::function<void(std::shared_ptr<const AdCard>)> onMainWhenFilled = {});
  // The card, taken for a show (null when none).
  std::shared_ptr<const AdCard> TakeCard();

  AdKind kind_;
  std::string unit_;
  std::shared_ptr<const AdCard> card_;
  bool destroyed_ = false;
  int generation_ = 0;
};

}  // namespace sniper
