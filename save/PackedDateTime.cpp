/*
 * Converts clock instants to the packed number and back; parsed text goes through Unpack, so it
 * gets the same mask and epoch shift.
 */
#include "save/PackedDateTime.h"

#include <charconv>

namespace sniper {

namespace {
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
}

int64_t PackedDateTime::Pack(WallClock::TimePoint t) {
  const int64_t ticks = std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count() + kUnixEpochTicks;
  // The kind bit is the sign bit: 1970-01-01 packs to -8602016068854775808.
  return static_cast<int64_t>((static_cast<uint64_t>(ticks) & kTicksMask) | kLocalKind);
}

WallClock::TimePoint PackedDateTime::Unpack(int64_t packed) {
  // Clears both kind bits, and the sign with them, before the epoch is subtracted.
  const int64_t ticks = static_cast<int64_t>(static_cast<uint64_t>(packed) & kTicksMask);
  return WallClock::TimePoint(std::chrono::duration_cast<WallClock::TimePoint::duration>(Ticks(ticks - kUnixEpochTicks)));
}

bool PackedDateTime::FromText(const std::string& text, WallClock::TimePoint& out, std::string& problem) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Parsing stops at the first non-digit, so "12x" leaves ptr short of end and fails with `out`
  // untouched.
  if (text.empty() || ec != std::errc() || ptr != end) {
    problem = "not a packed date-time (a 64-bit decimal number): \"" + text + "\"";
    return false;
  }
  out = Unpack(value);
  return true;
}

}  // namespace sniper
