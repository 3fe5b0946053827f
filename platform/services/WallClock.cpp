#include "platform/services/WallClock.h"

#include <cstdio>
#include <ctime>

namespace sniper {

namespace {
const WallClock* installed = nullptr;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}
}  // namespace

const WallClock& WallClock::Current() {
  static const SystemWallClock system;
  return installed ? *installed : system;
}

void WallClock::Install(const WallClock* clock) { installed = clock; }

int64_t WallClock::UnixSeconds(TimePoint t) {
  return std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
}

WallClock::TimePoint WallClock::FromUnixSeconds(int64_t seconds) {
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(seconds)));
}

int64_t WallClock::LocalDay(TimePoint t) const {
  return FloorDiv(UnixSeconds(t) + LocalOffsetSeconds(t), kSecondsPerDay);
}

std::string WallClock::LocalText(TimePoint t) const {
  const int64_t local = UnixSeconds(t) + LocalOffsetSeconds(t);
  const int64_t day = FloorDiv(local, kSecondsPerDay);
  const int64_t second = local - day * kSecondsPerDay;
  int64_t y;
  unsigned m, d;
  CivilFromDays(day, y, m, d);
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02d:%02d:%02d", static_cast<long long>(y), m, d,
                static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
  return text;
}

WallClock::TimePoint SystemWallClock::Now() const { return std::chrono::system_clock::now(); }

int64_t SystemWallClock::LocalOffsetSeconds(TimePoint t) const {
  const std::time_t s = static_cast<std::time_t>(UnixSeconds(t));
  std::tm local{};
  if (!localtime_r(&s, &local)) return 0;
  return local.tm_gmtoff;
}

}  // namespace sniper
