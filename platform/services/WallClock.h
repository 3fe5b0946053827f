#pragma once
// The calendar time of the player's device: what the timed chest and the
// daily rewards count days and hours by. It is not game time (that stops in
// a pause and runs on a virtual clock headless) and it may jump: the player
// can set the device clock back or forward, which the users of the clock
// must survive.
//
// One clock serves the whole game. It is the system clock unless another is
// installed: the scenario runner installs a fixed one so a run prints the
// same lines every time, and tests install a ManualWallClock they move by
// hand.
#include <chrono>
#include <cstdint>
#include <string>

namespace sniper {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;  // UTC
  using Duration = TimePoint::duration;
  static constexpr int64_t kSecondsPerDay = 86400;

  virtual ~WallClock() = default;
  virtual TimePoint Now() const = 0;
  // Local time minus UTC at `t`, in seconds (daylight saving included).
  virtual int64_t LocalOffsetSeconds(TimePoint t) const = 0;

  // The clock in use; the system clock when none is installed.
  static const WallClock& Current();
  // Installs `clock` (not owned; it must outlive its use); null restores the
  // system clock.
  static void Install(const WallClock* clock);

  // Whole seconds since 1970-01-01 00:00 UTC, rounded down.
  static int64_t UnixSeconds(TimePoint t);
  static TimePoint FromUnixSeconds(int64_t seconds);
  // The local calendar day of `t` as a day count since 1970-01-01 (the day
  // changes at local midnight).
  int64_t LocalDay(TimePoint t) const;
  int64_t Today() const { return LocalDay(Now()); }
  // "2026-12-31 23:59:59" in local time, for log lines.
  std::string LocalText(TimePoint t) const;
  // "2026-12-31T23:59:59+01:00": the local time and its offset ("Z" for 0).
  static std::string IsoText(TimePoint t, int64_t offsetSeconds);
  // Reads IsoText's form (offset "Z", "+HH:MM" or "-HH:MM"); false with
  // `problem` set on anything else.
  static bool ParseIso(const std::string& text, TimePoint& t, int64_t& offsetSeconds, std::string& problem);
};

// The device's clock and time zone.
class SystemWallClock : public WallClock {
 public:
  TimePoint Now() const override;
  int64_t LocalOffsetSeconds(TimePoint t) const override;
};

}  // namespace sniper
