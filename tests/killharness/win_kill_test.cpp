// A winning mission played by a child process on a save in a folder, killed
// at its first store write, then at its second, and so on (each value set and
// each commit is a write), until a run ends without being killed. After every
// kill the next start must find the win whole or not at all: the cash paid
// together with the completion, the stars and the next level's unlock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "platform/backend/headless/ScenarioFile.h"
#include "platform/backend/headless/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

// Sniper Snow, sniper level 1 (index 0) won with 3 stars and a head shot: 400 cash.
const std::string kScenario = std::string(SNIPER_SOURCE_DIR) + "/tests/scenarios/mission_sniper_headshot.json";
constexpr int kStartCash = 5000;
constexpr int kPaid = 400;

struct Progress {
  int cash = 0;
  std::string complete;  // "Level0CompleteStatus0"
  int stars = 0;         // "GameStar00"
  int bestStars = 0;     // "Level0Stars"
  std::string unlock;    // "CurrentLevel1Status0"
  bool operator==(const Progress&) const = default;
};

std::string Describe(const Progress& p) {
  std::ostringstream s;
  s << "cash " << p.cash << ", complete '" << p.complete << "', stars " << p.stars << ", best " << p.bestStars
    << ", next '" << p.unlock << "'";
  return s.str();
}

Progress Read(const std::string& dir) {
  auto store = PreferenceStore::Open(dir);
  return {store->GetInt("PlayerTotalCash"), store->GetString("Level0CompleteStatus0", "Null"),
          store->GetInt("GameStar00"), store->GetInt("Level0Stars"), store->GetString("CurrentLevel1Status0")};
}

bool ReadScenario(ScenarioFile& scenario) {
  std::string error;
  if (!ScenarioFile::Read(kScenario, scenario, error)) {
    ADD_FAILURE() << error;
    return false;
  }
  return true;
}

// The scenario's save-data seed, written and committed as a player's save.
void Seed(const std::string& dir, const ScenarioFile& scenario) {
  auto store = PreferenceStore::Open(dir);
  for (auto& [key, v] : scenario.prefs) {
    switch (v.kind) {
      case TypedValue::Kind::Int: store->SetInt(key, v.i); break;
      case TypedValue::Kind::Float: store->SetFloat(key, v.f); break;
      case TypedValue::Kind::String: store->SetString(key, v.s); break;
    }
  }
  ASSERT_TRUE(store->Close());
}

// In the child: plays the mission on the save in `dir`, killed by SIGKILL at
// store write `killAt` (0: never). Exits 0 when the scenario passed.
[[noreturn]] void Play(const std::string& dir, ScenarioFile scenario, int killAt) {
  auto store = PreferenceStore::Open(dir);
  PlayerPrefs::SetStore(store.get());
  int writes = 0;
  store->AddWriteListener([&](const PrefWrite&) {
    if (++writes == killAt) ::raise(SIGKILL);
  });
  scenario.prefs.clear();  // already in the save
  int status = 1;
  {
    EngineConfig cfg;
    cfg.assetsDir = std::string(SNIPER_SOURCE_DIR) + "/assets";
    cfg.seed = scenario.seed.value_or(12345);
    cfg.quietLog = true;
    Engine engine(cfg);
    InstallServices(engine);
    std::ostringstream out;
    ScenarioRunner runner(engine, MakeScenarioHooks(), out);
    status = runner.Run(scenario);
    if (status != 0) std::fputs(out.str().c_str(), stderr);
  }
  const bool saved = store->Close();
  std::fprintf(stderr, "writes: %d\n", writes);
  ::_exit(status == 0 && saved ? 0 : 10);
}

TEST(WinKillTest, AKillAtAnyStoreWriteLeavesTheWinWholeOrNotAtAll) {
  ScenarioFile scenario;
  ASSERT_TRUE(ReadScenario(scenario));
  const Progress before{kStartCash, "Null", 0, 0, ""};
  const Progress after{kStartCash + kPaid, "Completed", 3, 3, "Unlocked"};
  int kills = 0, wins = 0;
  for (int killAt = 1; killAt < 200; ++killAt) {
    TempDir dir;
    Seed(dir.path(), scenario);
    ASSERT_EQ(Read(dir.path()), before);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) Play(dir.path(), scenario, killAt);
    int wstatus = 0;
    ASSERT_EQ(::waitpid(pid, &wstatus, 0), pid);
    const Progress found = Read(dir.path());
    if (found == after) ++wins;
    EXPECT_TRUE(found == before || found == after) << "killed at write " << killAt << ": " << Describe(found);
    if (WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL) {
      ++kills;
      continue;
    }
    // Past the last write: the mission ran to its end and the win is saved.
    ASSERT_TRUE(WIFEXITED(wstatus)) << "child status " << wstatus;
    EXPECT_EQ(WEXITSTATUS(wstatus), 0) << "the scenario failed";
    EXPECT_EQ(found, after) << Describe(found);
    break;
  }
  // Kills fell before the payout and after it.
  EXPECT_GT(kills, 3);
  EXPECT_GT(wins, 1);
}

}  // namespace
}  // namespace sniper::test
