#pragma once
// A wall clock that moves only when told: tests set it, move it forward and
// back across midnight, and change its time zone. The scenario runner starts
// one at the scenario's "wall_clock" and lets it follow the run's real
// seconds, so a run is the same every time.
#include <functional>

#include "platform/services/WallClock.h"

namespace sniper {

class ManualWallClock : public WallClock {
 public:
  explicit ManualWallClock(TimePoint start = FromUnixSeconds(0), int64_t offsetSeconds = 0)
      : base_(start), offset_(offsetSeconds) {}

  TimePoint Now() const override;
  int64_t LocalOffsetSeconds(TimePoint) const override { return offset_; }

  void Set(TimePoint t) { base_ = t; }
  void SetUnixSeconds(int64_t seconds) { base_ = FromUnixSeconds(seconds); }
  // Negative to move it back.
  void AdvanceSeconds(double seconds);
  void SetOffsetSeconds(int64_t offset) { offset_ = offset; }
  // From now on the clock reads its time plus `elapsed()` seconds.
  void Follow(std::function<double()> elapsed) { elapsed_ = std::move(elapsed); }

 private:
  TimePoint base_;
  int64_t offset_;
  std::function<double()> elapsed_;
};

}  // namespace sniper
