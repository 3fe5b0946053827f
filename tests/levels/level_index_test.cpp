// The level index (assets/levels/index.json): the committed file covers both
// lists with the three gameplay scenes, and a bad file names the place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "levels/LevelIndex.h"

namespace sniper::test {
namespace {

TEST(LevelIndex, TheCommittedIndexSplitsThirtyLevelsOverTheThreeScenes) {
  LevelIndex index;
  std::string error;
  ASSERT_TRUE(LevelIndex::Read(SNIPER_SOURCE_DIR "/assets", index, error)) << error;
  EXPECT_EQ(index.levelsPerList, 30);
  ASSERT_EQ(index.SceneNames(), (std::vector<std::string>{"Sniper Snow", "Sniper Forest", "Sniper Desert"}));
  struct Case {
    int level;
    const char* scene;
  };
  // The first and last level of each scene, so an off-by-one at a border shows: 0 to 5, 6 to 17
  // and 18 to 29 make 6 + 12 + 12 = 30 levels.
  for (const Case& c : {Case{0, "Sniper Snow"}, Case{5, "Sniper Snow"}, Case{6, "Sniper Forest"},
                        Case{17, "Sniper Forest"}, Case{18, "Sniper Desert"}, Case{29, "Sniper Desert"}}) {
    const LevelIndex::Scene* s = index.SceneOf(c.level);
    ASSERT_NE(s, nullptr) << c.level;
    EXPECT_EQ(s->scene, c.scene) << c.level;
  }
  // Levels count from 0, so 30 is one past the end; outside the range the answer is null, not the
  // nearest scene.
  EXPECT_EQ(index.SceneOf(30), nullptr);
  EXPECT_EQ(index.SceneOf(-1), nullptr);
  EXPECT_EQ(index.Find("Sniper Forest")->file, "levels/Sniper Forest.json");
}

struct BadIndex {
  const char* name;
  std::string text;
  const char* error;  // after "<file>: "
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadIndex; without it a failing case prints as raw bytes.
void PrintTo(const BadIndex& c, std::ostream* os) { *os << c.name; }

class LevelIndexErrors : public ::testing::TestWithParam<BadIndex> {};

TEST_P(LevelIndexErrors, NameTheFileAndThePlace) {
  const BadIndex& c = GetParam();
  // The case name keeps each case in its own folder, so cases run side by side do not overwrite
  // each other's index.
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("level_index_" + std::string(c.name));
  std::filesystem::create_directories(dir / "levels");
  // The unnamed stream closes at the end of this statement, so the text is on disk before Read
  // opens it.
  std::ofstream(dir / "levels" / "index.json") << c.text;
  LevelIndex index;
  // No case uses 7 as its count, so a value taken from a rejected file would show. In "gap" the
  // first scene is valid, yet the scenes must still end up empty.
  index.levelsPerList = 7;  // left alone on failure
  std::string error;
  EXPECT_FALSE(LevelIndex::Read(dir.string(), index, error));
  EXPECT_EQ(error, (dir / "levels" / "index.json").string() + ": " + c.error);
  EXPECT_EQ(index.levelsPerList, 7);
  EXPECT_TRUE(index.scenes.empty());
}

// Only the inside of a JSON object, without braces, so that each case can add its own "first" and
// "count".
constexpr const char* kScene = R"("scene": "A", "file": "levels/A.json")";

// Places in the errors count from 0. In "gap" the first scene holds levels 0 and 1, so the second
// must start at 2, not 3. The names become test names: keep them unique, with letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelIndexErrors,
    ::testing::Values(
        BadIndex{"no_count", R"({"scenes": []})", "/levelsPerList: expected a whole number above 0"},
        BadIndex{"scenes_not_array", R"({"levelsPerList": 2, "scenes": {}})", "/scenes: expected an array"},
        BadIndex{"no_file", R"({"levelsPerList": 2, "scenes": [{"scene": "A", "first": 0, "count": 2}]})",
                 "/scenes/0/file: expected a name"},
        BadIndex{"gap",
                 (std::string(R"({"levelsPerList": 4, "scenes": [{)") + kScene +
                  R"(, "first": 0, "count": 2}, {"scene": "B", "file": "b", "first": 3, "count": 1}]})"),
                 "/scenes/1/first: expected 2: the scenes' levels follow each other"},
        BadIndex{"twice",
                 (std::string(R"({"levelsPerList": 4, "scenes": [{)") + kScene + R"(, "first": 0, "count": 2}, {)" +
                  kScene + R"(, "first": 2, "count": 2}]})"),
                 "/scenes/1/scene: 'A' is named twice"},
        BadIndex{"short", (std::string(R"({"levelsPerList": 3, "scenes": [{)") + kScene + R"(, "first": 0, "count": 2}]})"),
                 "/levelsPerList: the scenes hold 2 levels, not 3"},
        BadIndex{"zero_count", (std::string(R"({"levelsPerList": 3, "scenes": [{)") + kScene + R"(, "first": 0, "count": 0}]})"),
                 "/scenes/0/count: expected a whole number above 0"}),
    [](const ::testing::TestParamInfo<BadIndex>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sniper::test
