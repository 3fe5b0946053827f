// Scenario files with members of the wrong type, or waits without end: the
// reader refuses them before anything runs, naming the place.
#include <gtest/gtest.h>

#include "platform/backend/headless/ScenarioFile.h"
#include "platform/core/Reflection.h"

namespace sniper {
namespace {

// Wraps a JSON array of steps in a minimal scenario, expects the reader to refuse it and returns
// the reader's message. The steps must be valid JSON, because the text goes through Json::parse
// before the reader sees it. The name "s.json" only has to reappear at the front of the message,
// as the document is already in memory.
std::string ParseError(const std::string& steps) {
  Json doc = Json::parse(R"({"scene": "Demo", "steps": )" + steps + "}");
  ScenarioFile out;
  std::string error;
  EXPECT_FALSE(ScenarioFile::Parse(doc, "s.json", out, error)) << steps;
  return error;
}

TEST(ScenarioReaderTest, MembersOfTheWrongTypeAreRefusedAtReadTime) {
  // The rows close their raw string, splice this in and open another. The first one becomes
  // [{"expect": {"path": "A", "component": "B", "field": "c", "lt": [1]}}], so the comparison
  // value is the only thing wrong with it.
  const std::string field = R"("path": "A", "component": "B", "field": "c")";
  // The expected text carries the path of the bad member, with steps counted from 0. A float ends
  // near 3.4e38, so 1e300 and -1e40 are valid JSON numbers that would overflow on conversion. The
  // frame count of 10000000000 does not fit in 32 bits, so it has to be checked before it is
  // narrowed.
  struct Case {
    std::string steps;
    std::string expected;
  } cases[] = {
      // Each of these aborted the runner when the step came to run.
      {R"([{"expect": {)" + field + R"(, "lt": [1]}}])", "s.json: /steps/0/expect/lt: expected a number"},
      {R"([{"expect": {)" + field + R"(, "gt": []}}])", "s.json: /steps/0/expect/gt: expected a number"},
      {R"([{"expect": {"active": "A", "eq": true, "self": "yes"}}])",
       "s.json: /steps/0/expect/self: expected true or false"},
      {R"([{"expect": {)" + field + R"(, "near": [1, "x"]}}])",
       "s.json: /steps/0/expect/near: expected a number or an array of numbers"},
      {R"([{"expect": {)" + field + R"(, "near": 1, "tol": -1}}])", "s.json: /steps/0/expect/tol: expected a number >= 0"},
      // Waits that never end.
      {R"([{"wait": 1e300}])", "s.json: /steps/0/wait: a wait of at most 3600 seconds"},
      {R"([{"wait_real": 3601}])", "s.json: /steps/0/wait_real: a wait of at most 3600 seconds"},
      {R"([{"hold": "Fire1", "for": 1e9}])", "s.json: /steps/0/for: a wait of at most 3600 seconds"},
      {R"([{"wait_frames": 10000000000}])", "s.json: /steps/0/wait_frames: expected a whole number from 0 to 216000"},
      // Numbers a float cannot hold.
      {R"([{"axis": "Horizontal", "value": 1e300}])", "s.json: /steps/0/value: number out of range"},
      {R"([{"set_pref": "k", "value": {"float": -1e40}}])", "s.json: /steps/0/value: float out of range"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseError(c.steps), c.expected) << c.steps;
}

// The limits are inclusive: a wait of 3600 passes here while a wait_real of 3601 is refused above.
// A tolerance of 0 and an array for "near" are valid too.
TEST(ScenarioReaderTest, TheLongestWaitsStillRead) {
  Json doc = Json::parse(R"({"scene": "Demo", "steps": [{"wait": 3600}, {"wait_frames": 216000},
      {"expect": {"active": "A", "eq": false, "self": true}},
      {"expect": {"path": "A", "component": "B", "field": "c", "near": [1, 2], "tol": 0}}]})");
  ScenarioFile out;
  std::string error;
  EXPECT_TRUE(ScenarioFile::Parse(doc, "s.json", out, error)) << error;
  EXPECT_EQ(out.steps.size(), 4u);
}

TEST(ScenarioReaderTest, TheWallClockIsALocalTimeWithItsOffset) {
  ScenarioFile out;
  std::string error;
  // A scenario without "wall_clock" or "scene" still reads, with the default clock.
  ASSERT_TRUE(ScenarioFile::Parse(Json::parse(R"({"steps": []})"), "s.json", out, error)) << error;
  EXPECT_EQ(out.wallClockUnix, 1798804800);  // the default, 2027-01-01 12:00 UTC
  EXPECT_EQ(out.wallClockOffset, 0);
  ASSERT_TRUE(ScenarioFile::Parse(Json::parse(R"({"wall_clock": "2027-01-01T00:30:00+01:00", "steps": []})"),
                                  "s.json", out, error))
      << error;
  // 1798761600 is midnight UTC on 2027-01-01. Half past midnight at +01:00 is 1800 seconds after
  // that by the local clock, less 3600 for the offset, which gives 1800 seconds before it. The
  // offset is kept apart, in seconds, so the local time can be rebuilt.
  EXPECT_EQ(out.wallClockUnix, 1798761600 - 1800);  // 23:30 UTC the day before
  EXPECT_EQ(out.wallClockOffset, 3600);
  // The text is pasted in as raw JSON, so the first value brings its own quotes and is a string
  // without an offset, while the second is a bare number.
  for (const char* bad : {R"("2027-01-01 00:30")", "1798761600"}) {
    EXPECT_FALSE(ScenarioFile::Parse(Json::parse(std::string(R"({"wall_clock": )") + bad + R"(, "steps": []})"),
                                     "s.json", out, error));
    // rfind with position 0 matches only at the start, so this pins the beginning of the message
    // and leaves its ending free.
    EXPECT_EQ(error.rfind("s.json: /wall_clock: expected a local date and time with its offset", 0), 0u) << error;
  }
}

}  // namespace
}  // namespace sniper
