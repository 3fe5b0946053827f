#pragma once
// The stored form of a date-time: a signed 64-bit number written as decimal
// text. Bits 0 to 61 count 100-nanosecond ticks since 0001-01-01 00:00 UTC;
// the top two bits give the kind: 0 unspecified, 1 UTC, 2 (or 3) local time
// kept as its UTC instant. The game writes the local kind, so the number is
// negative. "UnlockChestTime" holds one.
#include <cstdint>
#include <string>

#include "platform/services/WallClock.h"

namespace sniper {

class PackedDateTime {
 public:
  PackedDateTime() = delete;

  static constexpr int64_t kTicksPerSecond = 10000000;
  static constexpr int64_t kUnixEpochTicks = 621355968000000000;  // 1970-01-01 00:00 UTC
  static constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
  static constexpr uint64_t kLocalKind = 0x8000000000000000ull;

  // The packed value of the instant `t`, of the local kind.
  static int64_t Pack(WallClock::TimePoint t);
  // The instant of a packed value (every kind read as its UTC instant).
  static WallClock::TimePoint Unpack(int64_t packed);
  static std::string ToText(WallClock::TimePoint t) { return std::to_string(Pack(t)); }
  // False with `problem` set when `text` is not the decimal text of a
  // 64-bit number (nothing else around it).
  static bool FromText(const std::string& text, WallClock::TimePoint& out, std::string& problem);
};

}  // namespace sniper
