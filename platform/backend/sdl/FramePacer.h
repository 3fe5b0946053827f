#pragma once
// Frame pacing by deadlines: frames start every 1/fps seconds. A frame that
// runs late moves the next deadline on from now instead of letting frames
// bunch up to catch up. Times come in from the caller, so the logic is plain
// arithmetic.
namespace sniper {

class FramePacer {
 public:
  static constexpr int kDefaultFrameRate = 60;  // for a target of -1 (as fast as allowed)

  // Seconds between frame starts for a target frame rate.
  static double IntervalFor(int targetFrameRate);

  // Call when a frame has been presented at time `now` (seconds); returns how
  // long to wait before starting the next one.
  double WaitAfterFrame(double now, int targetFrameRate);
  void Reset() { started_ = false; }

 private:
  double nextStart_ = 0;
  bool started_ = false;
};

}  // namespace sniper
