/*
 * Adds fractional seconds to a stored base time, cutting off what is finer than the clock's tick.
 */
#include "platform/services/ManualWallClock.h"

namespace sniper {

namespace {
WallClock::TimePoint::duration Span(double seconds) {
  return std::chrono::duration_cast<WallClock::TimePoint::duration>(std::chrono::duration<double>(seconds));
}
}  // namespace

// A base of 100 s with 5 s elapsed reads 105; AdvanceSeconds(10) then makes it 115.
WallClock::TimePoint ManualWallClock::Now() const { return elapsed_ ? base_ + Span(elapsed_()) : base_; }

void ManualWallClock::AdvanceSeconds(double seconds) { base_ += Span(seconds); }

}  // namespace sniper
