// The wall clock's calendar arithmetic: local days, and the text form the
// scenario files and recordings use.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/ManualWallClock.h"

namespace sniper {
namespace {

constexpr int64_t kNewYear2027 = 1798761600;  // 2027-01-01 00:00:00 UTC

TEST(WallClock, TheLocalDayChangesAtLocalMidnight) {
  struct Case {
    int64_t utc, offset, day;
  };
  // The constant is an exact multiple of 86400, so d is 20819 with no remainder and one second
  // less belongs to day d - 1.
  const int64_t d = kNewYear2027 / 86400;
  // The day is taken after adding the offset: an hour before UTC midnight with offset +3600 is
  // already day d, and a second earlier is not. The last case needs division that rounds down,
  // since -1 / 86400 truncated would give day 0 instead of -1.
  for (const Case& c : {Case{kNewYear2027 - 1, 0, d - 1}, Case{kNewYear2027, 0, d},
                        Case{kNewYear2027 - 3600, 3600, d}, Case{kNewYear2027 - 3601, 3600, d - 1},
                        Case{kNewYear2027 + 5 * 3600 - 1, -5 * 3600, d - 1}, Case{-1, 0, -1}}) {
    ManualWallClock clock(WallClock::FromUnixSeconds(c.utc), c.offset);
    EXPECT_EQ(clock.Today(), c.day) << c.utc << " " << c.offset;
  }
}

TEST(WallClock, IsoTextReadsBackAsTheSameInstantAndOffset) {
  struct Case {
    int64_t utc, offset;
    const char* text;
  };
  // Covers a zero offset written as Z, an offset that carries the date into the next year, a
  // negative one with a half hour, and the leap day of 2000.
  for (const Case& c : {Case{kNewYear2027, 0, "2027-01-01T00:00:00Z"},
                        Case{kNewYear2027 - 1, 3600, "2027-01-01T00:59:59+01:00"},
                        Case{kNewYear2027, -(5 * 3600 + 30 * 60), "2026-12-31T18:30:00-05:30"},
                        Case{951782400, 0, "2000-02-29T00:00:00Z"}}) {
    EXPECT_EQ(WallClock::IsoText(WallClock::FromUnixSeconds(c.utc), c.offset), c.text);
    WallClock::TimePoint t;
    // No case uses 99, so a parse that succeeds without setting the offset fails the comparison,
    // even where 0 is expected.
    int64_t offset = 99;
    std::string problem;
    ASSERT_TRUE(WallClock::ParseIso(c.text, t, offset, problem)) << problem;
    EXPECT_EQ(WallClock::UnixSeconds(t), c.utc) << c.text;
    EXPECT_EQ(offset, c.offset) << c.text;
  }
}

TEST(WallClock, ParseIsoRefusesWhatIsNotADateAndTime) {
  // Most entries break a single rule: a missing time or zone, a space for the T, a 29 February
  // outside a leap year, month 13, hour 24, a one-digit offset hour, trailing text, a letter O in
  // the year.
  for (const char* bad : {"", "2027-01-01", "2027-01-01 12:00:00Z", "2027-01-01T12:00:00", "2027-02-29T00:00:00Z",
                          "2027-13-01T00:00:00Z", "2027-01-01T24:00:00Z", "2027-01-01T12:00:00+1:00",
                          "2027-01-01T12:00:00+01:00x", "2O27-01-01T12:00:00Z"}) {
    WallClock::TimePoint t;
    int64_t offset = 0;
    std::string problem;
    EXPECT_FALSE(WallClock::ParseIso(bad, t, offset, problem)) << bad;
    // The message has to quote the refused text, so that a reader can find it in the source file.
    EXPECT_NE(problem.find(bad), std::string::npos);
  }
}

TEST(WallClock, AManualClockCanFollowAnotherTimeSource) {
  ManualWallClock clock(WallClock::FromUnixSeconds(kNewYear2027));
  double elapsed = 0;
  // The source is captured by reference and asked at each Now(), so changing elapsed is enough to
  // move the clock.
  clock.Follow([&] { return elapsed; });
  elapsed = 90.5;
  EXPECT_EQ(WallClock::UnixSeconds(clock.Now()), kNewYear2027 + 90);
  // The step adds to the followed time instead of replacing it: 90.5 - 100 = -9.5, which falls
  // within the second that starts 10 before the new year.
  clock.AdvanceSeconds(-100);
  EXPECT_EQ(WallClock::UnixSeconds(clock.Now()), kNewYear2027 - 10);
}

}  // namespace
}  // namespace sniper
