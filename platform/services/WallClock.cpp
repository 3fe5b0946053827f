/*
 * Turns time points into Unix seconds, local day numbers and text and back, and hands out the
 * clock the game reads. The local forms add the offset to the UTC seconds and do the calendar
 * arithmetic on the sum as if it were UTC. Civil formats such a sum for both text forms; ParseIso
 * goes the opposite way and subtracts the offset. Divisions that can meet dates before 1970 round
 * down through FloorDiv.
 */
#include "platform/services/WallClock.h"

#include <cstdio>
#include <ctime>

namespace sniper {

namespace {
const WallClock* installed = nullptr;

// Rounds towards minus infinity where plain division rounds towards zero: FloorDiv(-1, 86400) is
// -1, so the last second before 1970 falls in day -1, not day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  // Eras are 400-year cycles of 146097 days, and years run from 1 March so that the leap day comes
  // last. Day 0 becomes 719468: era 4, day 135080 in it, year 369, day 306 of that year, month 10
  // after March, which is 1 January 1970.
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
// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March is month 0 and February month 11 of the year lowered above, so 1 January is day 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::string Civil(int64_t local, char sep) {
  const int64_t day = FloorDiv(local, WallClock::kSecondsPerDay);
  const int64_t second = local - day * WallClock::kSecondsPerDay;
  int64_t y;
  unsigned m, d;
  CivilFromDays(day, y, m, d);
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u%c%02d:%02d:%02d", static_cast<long long>(y), m, d, sep,
                static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
  return text;
}

// Reads `count` decimal digits at text[at].
bool Digits(const std::string& text, size_t at, size_t count, int& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}
}  // namespace

const WallClock& WallClock::Current() {
  static const SystemWallClock system;
  return installed ? *installed : system;
}

void WallClock::Install(const WallClock* clock) { installed = clock; }

int64_t WallClock::UnixSeconds(TimePoint t) {
  // A cast would truncate towards zero; floor puts half a second before 1970 at -1.
  return std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
}

WallClock::TimePoint WallClock::FromUnixSeconds(int64_t seconds) {
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(seconds)));
}

int64_t WallClock::LocalDay(TimePoint t) const {
  return FloorDiv(UnixSeconds(t) + LocalOffsetSeconds(t), kSecondsPerDay);
}

std::string WallClock::LocalText(TimePoint t) const { return Civil(UnixSeconds(t) + LocalOffsetSeconds(t), ' '); }

std::string WallClock::IsoText(TimePoint t, int64_t offsetSeconds) {
  std::string text = Civil(UnixSeconds(t) + offsetSeconds, 'T');
  if (offsetSeconds == 0) return text + "Z";
  // The sign is kept apart because the hour can be zero: -1800 gives 30 minutes and "-00:30".
  const int64_t minutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
  char zone[16];
  std::snprintf(zone, sizeof zone, "%c%02d:%02d", offsetSeconds < 0 ? '-' : '+', static_cast<int>(minutes / 60),
                static_cast<int>(minutes % 60));
  return text + zone;
}

bool WallClock::ParseIso(const std::string& text, TimePoint& t, int64_t& offsetSeconds, std::string& problem) {
  // YYYY-MM-DDTHH:MM:SS then Z or +HH:MM / -HH:MM
  int y, mo, d, h, mi, s, oh = 0, om = 0;
  // The length test comes first so that the fixed positions exist. A failed test leaves later
  // numbers unset, so they are read only while ok holds.
  bool ok = text.size() >= 20 && Digits(text, 0, 4, y) && text[4] == '-' && Digits(text, 5, 2, mo) &&
            text[7] == '-' && Digits(text, 8, 2, d) && text[10] == 'T' && Digits(text, 11, 2, h) &&
            text[13] == ':' && Digits(text, 14, 2, mi) && text[16] == ':' && Digits(text, 17, 2, s);
  int sign = 0;
  if (ok && text.size() == 20 && text[19] == 'Z') {
    sign = 1;
  } else if (ok && text.size() == 25 && (text[19] == '+' || text[19] == '-') && Digits(text, 20, 2, oh) &&
             text[22] == ':' && Digits(text, 23, 2, om)) {
    sign = text[19] == '+' ? 1 : -1;
  } else {
    ok = false;
  }
  ok = ok && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h <= 23 && mi <= 59 && s <= 59 && oh <= 18 && om <= 59;
  if (ok) {
    int64_t yy;
    unsigned mm, dd;
    // A day past the month's end rolls over in the round trip: 2027-02-31 comes back as 3 March
    // and fails the comparison.
    CivilFromDays(DaysFromCivil(y, mo, d), yy, mm, dd);
    ok = yy == y && static_cast<int>(mm) == mo && static_cast<int>(dd) == d;  // no 31 February
  }
  if (!ok) {
    problem = "expected a local date and time with its offset, such as \"2027-01-01T23:59:50+01:00\" or "
              "\"2027-01-01T12:00:00Z\"; got \"" + text + "\"";
    return false;
  }
  offsetSeconds = sign * (oh * 3600 + om * 60);
  const int64_t local = DaysFromCivil(y, mo, d) * kSecondsPerDay + h * 3600 + mi * 60 + s;
  // 23:59:50+01:00 is 22:59:50 UTC. The outputs are written only on success.
  t = FromUnixSeconds(local - offsetSeconds);
  return true;
}

WallClock::TimePoint SystemWallClock::Now() const { return std::chrono::system_clock::now(); }

int64_t SystemWallClock::LocalOffsetSeconds(TimePoint t) const {
  const std::time_t s = static_cast<std::time_t>(UnixSeconds(t));
  std::tm local{};
  // A time that cannot be converted counts as UTC.
  if (!localtime_r(&s, &local)) return 0;
  return local.tm_gmtoff;
}

}  // namespace sniper
