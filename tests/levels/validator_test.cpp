// The level validator on fixture scenes: one defect per scene, a clean build,
// and the validate-levels command's table, exit status and save-data guard.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "levels/LevelValidator.h"
#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

const std::string kDir = SNIPER_TEST_DATA_DIR "/levels/validator";

// Every problem found, as "<list> <index> <severity>: <text>".
std::vector<std::string> Problems(const LevelValidator& v) {
  std::vector<std::string> out;
  for (const LevelCheck& c : v.results())
    for (const LevelProblem& p : c.problems)
      out.push_back(c.list + " " + std::to_string(c.index) + " " +
                    (p.severity == ProblemSeverity::Error ? "error" : "warning") + ": " + p.text);
  return out;
}

struct DefectCase {
  const char* fixture;
  std::vector<std::string> expected;  // "{file}" stands for the fixture's path
  bool winnable;
};
void PrintTo(const DefectCase& c, std::ostream* os) { *os << c.fixture; }

class ValidatorDefects : public EngineFixture, public ::testing::WithParamInterface<DefectCase> {};

TEST_P(ValidatorDefects, ReportsExactlyTheDefect) {
  const DefectCase& c = GetParam();
  const std::string file = kDir + "/" + c.fixture;
  LevelValidator v;
  v.CheckSceneFile(file, "Fixture");

  std::vector<std::string> expected;
  for (std::string line : c.expected) {
    if (size_t at = line.find("{file}"); at != std::string::npos) line.replace(at, 6, file);
    expected.push_back(line);
  }
  EXPECT_EQ(Problems(v), expected);
  EXPECT_EQ(v.AllWinnable(), c.winnable);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ValidatorDefects,
    ::testing::Values(
        // Friendlies and enemies marked as not counting do not fill a wave.
        DefectCase{"wave_short.json",
                   {"sniper 0 error: wave 0: levelsEnemy 3 but 'SniperLevels/Level 1/Wave0' holds 2 counting enemies"},
                   false},
        DefectCase{"empty_wave.json",
                   {"sniper 0 error: wave 1: levelsEnemy 0 and 'SniperLevels/Level 1/Wave1' holds no enemy whose "
                    "death could end the wave"},
                   false},
        // Neither the hostage nor the enemy without a head part can give a head-shot kill.
        DefectCase{"headshots.json",
                   {"sniper 0 error: headShotCount 3 but only 2 enemies can be killed by a head shot"}, false},
        DefectCase{"no_clock.json",
                   {"sniper 0 error: levelsTime 0: the count-down fails the level at its first tick"}, false},
        DefectCase{"star_order.json", {"sniper 0 warning: timeFor3Star 60 must be above timeFor2Star 90"}, true},
        DefectCase{"star_limit.json", {"sniper 0 warning: timeFor3Star 90 must be below levelsTime 60"}, true},
        DefectCase{"free_time_order.json",
                   {"sniper 0 warning: timeFor3Star 60 must be below timeFor2Star 30: the clock counts up"}, true},
        // The same three-kill level at every index of both lists: only sniper
        // index 11 (2 shots) is short; index 8 has 4, and assault levels keep
        // their guns' magazines.
        DefectCase{"fixed_magazine.json", {"sniper 11 error: a fixed magazine of 2 shots but 3 kills are needed"},
                   false},
        DefectCase{"no_start.json", {"sniper 0 error: playerStartPosition is not set"}, false},
        // The level actors: a hostage killed before anyone can help, a random
        // pair counted twice, a counting enemy swapped out, a fail volume
        // round the start. Each fixture also holds the harmless variant (a
        // carried blade, a far drum, a far volume), which must not be reported.
        DefectCase{"hostage_briefing.json",
                   {"sniper 0 error: 'SniperLevels/Level 1/Wave0/Captor' carries the metal "
                    "'SniperLevels/Level 1/Wave0/Captor/Knife' to the hostage 'SniperLevels/Level 1/Hostage' while "
                    "the briefing is still up"},
                   false},
        DefectCase{"hostage_touching.json",
                   {"sniper 0 error: the metal 'SniperLevels/Level 1/Drum' touches the hostage "
                    "'SniperLevels/Level 1/Hostage' from the start, so the hostage dies at once"},
                   false},
        DefectCase{"random_pair.json",
                   {"sniper 0 error: wave 0: levelsEnemy 3 but only 2 of its counting enemies come out (a random "
                    "spawn brings one of each pair)"},
                   false},
        DefectCase{"change_counting.json",
                   {"sniper 0 error: ChangeEnemy on 'SniperLevels/Level 1/Wave0/Sentry' swaps out "
                    "'SniperLevels/Level 1/Wave0/Lookout', who counts for his wave and then can never die"},
                   false},
        DefectCase{"fail_at_start.json",
                   {"sniper 0 error: the player starts inside the fail volume 'SniperLevels/Level 1/Too Late'"}, false},
        DefectCase{"unresolved.json",
                   {"- -1 error: the scene does not load, so its levels were not checked",
                    "sniper 0 error: does not load: {file}: /objects/1/children/0/components/0/fields/levelsWave/0/"
                    "waveParent: unresolved reference 'SniperLevels/Level 1/Wave9'"},
                   false}),
    [](const ::testing::TestParamInfo<DefectCase>& info) {
      std::string name = info.param.fixture;
      return name.substr(0, name.find('.'));
    });

using ValidatorClean = EngineFixture;

TEST_F(ValidatorClean, PassesASceneThatMeetsEveryRuleAtItsBoundary) {
  // Exact head-shot goal, an inactive enemy that still counts, star
  // thresholds one second inside the limits, a wave of 0 ended by a
  // non-counting enemy.
  LevelValidator v;
  v.CheckSceneFile(kDir + "/scenes/Sniper Snow.json", "Sniper Snow");
  EXPECT_EQ(Problems(v), std::vector<std::string>{});
  ASSERT_EQ(v.results().size(), 4u);
  EXPECT_EQ(v.results()[1].list, "sniper");
  EXPECT_EQ(v.results()[1].index, 1);
  EXPECT_EQ(v.results()[1].object, "SniperLevels/Level 2");
  EXPECT_EQ(v.results()[3].list, "assault");
}

// The command runs on the fixture folder's own build list, which holds only
// "Sniper Snow" (two levels per list), and its level index, which gives
// "Sniper Snow" indices 0-1 and "Sniper Desert" (not built) index 2.
class ValidateLevelsCommand : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine.reset();
    EngineConfig cfg;
    cfg.assetsDir = kDir;
    cfg.quietLog = true;
    engine = std::make_unique<Engine>(cfg);
  }
  void TearDown() override {
    PlayerPrefs::SetStore(nullptr);
    EngineFixture::TearDown();
  }
  int Run(const std::vector<std::string>& scenes) {
    out.str("");
    return RunLevelValidation(out, scenes);
  }
  bool Printed(const std::string& line) const { return ("\n" + out.str()).find("\n" + line + "\n") != std::string::npos; }

  std::ostringstream out;
};

TEST_F(ValidateLevelsCommand, OneCleanSceneExitsZeroWithoutAWordAboutTheOthers) {
  EXPECT_EQ(Run({"Sniper Snow"}), 0) << out.str();
  EXPECT_TRUE(Printed("Scene        List     Index  Level                 Result  Problem")) << out.str();
  EXPECT_TRUE(Printed("Sniper Snow  sniper   1      SniperLevels/Level 2  ok")) << out.str();
  EXPECT_TRUE(Printed("Sniper Snow  assault  0      AssultLevels/Level 1  ok")) << out.str();
  EXPECT_EQ(out.str().find("Desert"), std::string::npos) << out.str();
  EXPECT_TRUE(Printed("levels checked: 4, cannot be won: 0, with warnings: 0, other problems: 0, filler slots: 0"))
      << out.str();
}

TEST_F(ValidateLevelsCommand, EveryIndexedSceneByDefaultAndAMissingOneFailsWithoutStoppingTheRest) {
  for (const std::vector<std::string>& scenes : {std::vector<std::string>{}, {"Sniper Desert", "Sniper Snow"}}) {
    EXPECT_EQ(Run(scenes), 1);
    EXPECT_NE(out.str().find("Sniper Desert  -        -      -                     error   the scene is not in " + kDir +
                             "/scenes/build.json"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("Sniper Snow    sniper   0      SniperLevels/Level 1  ok"), std::string::npos) << out.str();
    // Index 2 is the missing scene's, in both lists.
    EXPECT_NE(out.str().find("Sniper Desert  sniper   2      -                     error   no level of the scene holds "
                             "this index (levels/index.json gives it 2-2)"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("Sniper Desert  assault  2"), std::string::npos) << out.str();
    EXPECT_TRUE(Printed("levels checked: 4, cannot be won: 0, with warnings: 0, other problems: 3, filler slots: 0"))
        << out.str();
  }
}

TEST_F(ValidateLevelsCommand, ASceneOutsideTheIndexIsCheckedAndNamed) {
  // The validator's fixtures are scenes of no index: checked in full, with a warning.
  LevelValidator v;
  LevelIndex index;
  std::string error;
  ASSERT_TRUE(LevelIndex::Read(kDir, index, error)) << error;
  v.UseIndex(index);
  v.CheckScene("Demo");
  ASSERT_FALSE(v.results().empty());
  EXPECT_EQ(Problems(v).front(), "- -1 warning: the scene is not in levels/index.json, so no level index opens it");
}

TEST_F(ValidateLevelsCommand, LeavesThePlayersSaveDataAlone) {
  // Unloading the scene runs the mode manager's clean-up, which stores the
  // quality level: it must land in the validator's own store.
  PreferenceStore player;
  player.SetString("modeType", "SniperMode");
  int writes = 0;
  player.AddWriteListener([&writes](const PrefWrite&) { ++writes; });
  PlayerPrefs::SetStore(&player);

  EXPECT_EQ(Run({"Sniper Snow"}), 0) << out.str();
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(&PlayerPrefs::Store(), &player);
  EXPECT_EQ(player.GetString("modeType"), "SniperMode");
}

}  // namespace
}  // namespace sniper::test
