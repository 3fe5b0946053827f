#include "platform/backend/sdl/FramePacer.h"

namespace sniper {

double FramePacer::IntervalFor(int targetFrameRate) {
  const int fps = targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
  return 1.0 / static_cast<double>(fps);
}

double FramePacer::WaitAfterFrame(double now, int targetFrameRate) {
  const double interval = IntervalFor(targetFrameRate);
  if (!started_) {
    started_ = true;
    nextStart_ = now + interval;
    return interval;
  }
  nextStart_ += interval;
  if (nextStart_ < now) {
    // Behind by more than a frame: start again from now.
    nextStart_ = now;
    return 0.0;
  }
  return nextStart_ - now;
}

}  // namespace sniper
