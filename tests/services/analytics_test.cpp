// Analytics events as JSON lines: one line per event with its exact name,
// appended to what the file already holds; listeners hear every event.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/Analytics.h"
#include "tests/support/EngineFixture.h"

namespace sniper {
namespace {

using test::EngineFixture;
using test::TempDir;

// Reads the file back from disk. getline drops the newline and a trailing one adds no empty
// element, so the size of the result is the number of written lines; a file that cannot be opened
// gives an empty vector.
std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class AnalyticsFile : public EngineFixture {
 protected:
  // The output file is static state in Analytics, so it is let go here, while dir still exists;
  // dir is destroyed with the fixture object, after TearDown has run.
  void TearDown() override {
    Analytics::SetOutputFile("");
    EngineFixture::TearDown();
  }
  TempDir dir;
};

TEST_F(AnalyticsFile, OneJsonLinePerEventWithItsExactName) {
  const std::string file = dir.File("analytics.jsonl");
  ASSERT_TRUE(Analytics::SetOutputFile(file));
  // The last name carries quotes and a raw newline. Written without escaping it would spill onto a
  // second line, giving 8 lines instead of the 7 expected for these 6 names and the event below.
  const std::vector<std::string> names = {"Splash_Scene", "Add_Miss_Interstitial", "Add_Miss_Rewarded",
                                          "Add_Miss_IsRewarded_Method", "Mode_1_LevelComplete_07",
                                          "a \"quoted\"\nname"};
  for (const std::string& name : names) Analytics::LogEvent(name);
  Analytics::LogEvent("Mode_0_LevelFail_12", {{"stars", 2}});
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), names.size() + 1);
  for (size_t i = 0; i < names.size(); ++i) {
    const nlohmann::json line = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(line["event"], names[i]);
    EXPECT_TRUE(line["t"].is_number());
    // An event logged without parameters has to leave the key out altogether.
    EXPECT_FALSE(line.contains("parameters"));
  }
  const nlohmann::json last = nlohmann::json::parse(lines.back());
  EXPECT_EQ(last["event"], "Mode_0_LevelFail_12");
  EXPECT_EQ(last["parameters"]["stars"], 2);
}

TEST_F(AnalyticsFile, AppendsToWhatTheFileHolds) {
  const std::string file = dir.File("analytics.jsonl");
  // The seeded line ends in its own newline, so the first appended event starts on a line of its
  // own.
  dir.Write("analytics.jsonl", "{\"event\":\"earlier\",\"t\":1}\n");
  ASSERT_TRUE(Analytics::SetOutputFile(file));
  Analytics::LogEvent("Splash_Scene");
  Analytics::SetOutputFile("");
  // Logged between the two SetOutputFile calls that name the file, so it must leave no trace: one
  // seeded line and two events make 3, not 4.
  Analytics::LogEvent("not written");
  ASSERT_TRUE(Analytics::SetOutputFile(file));
  Analytics::LogEvent("Add_Miss_Rewarded");
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "{\"event\":\"earlier\",\"t\":1}");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "Splash_Scene");
  EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "Add_Miss_Rewarded");
}

TEST_F(AnalyticsFile, NoFileNoWritesButListenersAndRecentStillHear) {
  // Recent events are static too; entries left by earlier tests would upset the count of 2 below.
  Analytics::ClearRecent();
  std::vector<std::string> heard;
  const int id = Analytics::AddListener([&](const AnalyticsEvent& e) { heard.push_back(e.name); });
  Analytics::LogEvent("Splash_Scene");
  // Removing the listener between the two events shows the difference: heard keeps one name, while
  // Recent() takes both.
  Analytics::RemoveListener(id);
  Analytics::LogEvent("Add_Miss_Rewarded");
  EXPECT_EQ(heard, std::vector<std::string>{"Splash_Scene"});
  ASSERT_EQ(Analytics::Recent().size(), 2u);
  EXPECT_EQ(Analytics::Recent()[1].name, "Add_Miss_Rewarded");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(AnalyticsFile, UnwritablePlaceIsReportedAndEventsGoOn) {
  // Neither folder exists in the new temporary directory, and SetOutputFile is expected to fail
  // instead of creating them.
  EXPECT_FALSE(Analytics::SetOutputFile(dir.File("missing/folder/analytics.jsonl")));
  EXPECT_TRUE(log->ContainsSubstring("Analytics: cannot write " + dir.File("missing/folder/analytics.jsonl")));
  Analytics::ClearRecent();
  Analytics::LogEvent("Splash_Scene");
  EXPECT_EQ(Analytics::Recent().size(), 1u);
}

}  // namespace
}  // namespace sniper
