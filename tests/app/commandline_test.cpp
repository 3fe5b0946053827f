/*
 * Checks how CommandLine turns argument lists into settings, for a plain run through Parse and for
 * a named subcommand through ParseForSubcommand. Both return false and fill an error string on bad
 * input, and the tests pin that text to the letter, so rewording a message means changing the
 * tables here. Accepted input lands in a CommandLine object that the caller supplies, while
 * ParseForSubcommand also hands back the arguments it leaves for the subcommand. Flags that parse
 * but do nothing are not errors; IneffectiveFlags reports them after a successful parse.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace sniper {
namespace {

struct BadCase {
  // Must hold at least one entry, because the failure messages print args[0].
  std::vector<std::string> args;
  std::string error;
};

TEST(CommandLineTest, BadFlagsGiveOneLineErrors) {
  // The last '--record' row relies on /tmp being an existing folder on the test machine. The 'nan'
  // row matters because NaN fails every ordered comparison, so a check written as "below 0 or
  // above 86400" would let it through.
  const BadCase cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--seed"}, "option '--seed' needs a value"},
      {{"--seed", "12x"}, "option '--seed' needs a whole number, got '12x'"},
      {{"--scenario", "/no/such/file.json"}, "cannot open scenario file '/no/such/file.json'"},
      {{"--mode", "sniperr"}, "option '--mode' takes sniper or assault, got 'sniperr'"},
      {{"--level", "-1"}, "option '--level' needs a level number >= 0, got '-1'"},
      {{"--level", "two"}, "option '--level' needs a level number >= 0, got 'two'"},
      {{"--record"}, "option '--record' needs a value"},
      {{"--record", "/no/such/folder/bug.json"}, "no folder '/no/such/folder' for the recording"},
      {{"--record", "/tmp"}, "option '--record' needs a file name, got '/tmp'"},
      // Durations that would hang the run or run nothing.
      {{"--seconds", "inf"}, "option '--seconds' needs a number of seconds from 0 to 86400, got 'inf'"},
      {{"--seconds", "1e308"}, "option '--seconds' needs a number of seconds from 0 to 86400, got '1e308'"},
      {{"--seconds", "nan"}, "option '--seconds' needs a number of seconds from 0 to 86400, got 'nan'"},
      {{"--seconds", "86400.5"}, "option '--seconds' needs a number of seconds from 0 to 86400, got '86400.5'"},
  };
  for (const BadCase& c : cases) {
    CommandLine cl;
    std::string error;
    EXPECT_FALSE(CommandLine::Parse(c.args, cl, error)) << c.args[0];
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// A subcommand takes the global options wherever they stand, refuses those
// of a plain run by name, and keeps its own arguments in order.
TEST(CommandLineTest, SubcommandsTakeTheGlobalOptions) {
  CommandLine cl;
  std::vector<std::string> rest;
  std::string error;
  // '--own' is unknown to the global parser, yet it is passed on instead of refused, and its value
  // 3 follows it into rest. The three global options disappear from rest together with their
  // values.
  ASSERT_TRUE(CommandLine::ParseForSubcommand({"--data-dir", "/tmp/x", "Sniper Snow", "--own", "3", "--seed", "7",
                                               "--log-level", "error", "Sniper Forest"},
                                              "validate-levels", cl, rest, error))
      << error;
  EXPECT_EQ(cl.dataDir, "/tmp/x");
  // Comparing the optional directly also fails when no seed was stored.
  EXPECT_EQ(cl.seed, 7u);
  EXPECT_EQ(cl.logLevel, "error");
  EXPECT_EQ(rest, (std::vector<std::string>{"Sniper Snow", "--own", "3", "Sniper Forest"}));

  // '--mode sniper' would be valid in a plain run, so it is the option itself that is refused
  // here. Global options still get their usual value checks.
  const BadCase cases[] = {
      {{"--window"}, "option '--window' does not apply to validate-levels"},
      {{"Sniper Snow", "--scenario", "x.json"}, "option '--scenario' does not apply to validate-levels"},
      {{"--mode", "sniper"}, "option '--mode' does not apply to validate-levels"},
      {{"--seed", "x"}, "option '--seed' needs a whole number, got 'x'"},
      {{"--data-dir"}, "option '--data-dir' needs a value"},
  };
  for (const BadCase& c : cases) {
    CommandLine bad;
    std::vector<std::string> left;
    // The same error string serves all rows, so a failing call must replace the old text, not
    // append to it.
    EXPECT_FALSE(CommandLine::ParseForSubcommand(c.args, "validate-levels", bad, left, error)) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}

TEST(CommandLineTest, MissionFlagsAreRead) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(CommandLine::Parse({"--mode", "assault", "--level", "12", "--seed", "9", "--headless"}, cl, error)) << error;
  EXPECT_EQ(cl.mode, "assault");
  // ASSERT stops the test here if the level is unset, since dereferencing an empty optional on the
  // next line is undefined.
  ASSERT_TRUE(cl.level.has_value());
  EXPECT_EQ(*cl.level, 12);
  EXPECT_EQ(cl.seed.value_or(0), 9u);
  EXPECT_TRUE(cl.headless);
  EXPECT_TRUE(cl.record.empty());
  // A bare file name has no folder part and is accepted, unlike a path whose folder does not
  // exist.
  ASSERT_TRUE(CommandLine::Parse({"--mode", "sniper", "--record", "bug.json"}, cl, error)) << error;
  EXPECT_EQ(cl.record, "bug.json");
}

TEST(CommandLineTest, FlagsWithoutEffectAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> notes;
  } cases[] = {
      {{"--level", "3"}, {"'--level' has no effect without '--mode'"}},
      {{"--mode", "sniper", "--level", "3"}, {}},
      {{"--seconds", "86400"}, {}},
  };
  for (const Case& c : cases) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(CommandLine::Parse(c.args, cl, error)) << error;
    EXPECT_EQ(cl.IneffectiveFlags(), c.notes) << c.args[0];
  }
}

}  // namespace
}  // namespace sniper
