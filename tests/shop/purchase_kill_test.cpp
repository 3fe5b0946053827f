#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <memory>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "tests/support/EngineFixture.h"

extern char** environ;

namespace sniper::test {
namespace {

int RunChild(const std::string& dataDir, int dieAt) {
  std::string program = PURCHASE_KILL_CHILD;
  std::string at = std::to_string(dieAt);
  char* argv[] = {program.data(), const_cast<char*>(dataDir.c_str()), at.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

// Killed at every store write of two purchases and two equips in turn: what
// the next launch reads is always a whole number of those steps, with the
// cash matching what is owned.
TEST(PurchaseKillTest, EveryKillLeavesCashAndOwnershipTogether) {
  int completedAt = 0;
  for (int dieAt = 1; dieAt < 40 && completedAt == 0; ++dieAt) {
    TempDir dir;
    const int status = RunChild(dir.path(), dieAt);
    ASSERT_NE(status, -1);
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
      completedAt = dieAt;
    } else {
      ASSERT_TRUE(WIFSIGNALED(status));
      ASSERT_EQ(WTERMSIG(status), SIGKILL);
    }
    std::unique_ptr<PreferenceStore> s = PreferenceStore::Open(dir.path());
    const int cash = s->GetInt("PlayerTotalCash", -1);
    const bool gun = s->GetString("SetGun_3_2") == "Unlocked";
    const bool scope = s->GetString("SetUpgrade_3_2_Scope_4_2", "Locked") == "Unlocked";
    SCOPED_TRACE("killed at write " + std::to_string(dieAt));
    EXPECT_EQ(cash, 5000 - (gun ? 1500 : 0) - (scope ? 900 : 0));
    EXPECT_TRUE(gun || !scope) << "the scope was bought before the gun";
    // The equipped identity is whole or absent.
    const bool equipped = s->HasKey("SelectedWeaponType");
    EXPECT_EQ(equipped, s->HasKey("SelectedWeaponid"));
    EXPECT_EQ(equipped, s->HasKey("SelectedWeaponIndex"));
    if (equipped) {
      EXPECT_EQ(s->GetInt("SelectedWeaponIndex"), 20);
    }
    // The equipped scope comes with its statistic change.
    EXPECT_EQ(s->HasKey("upgradeId3_2_4"), s->HasKey("upgradeId3_2_4_1_Gun"));
    if (s->HasKey("upgradeId3_2_4")) {
      EXPECT_FLOAT_EQ(s->GetFloat("upgradeId3_2_4_1_Gun"), 50.0f);
    }
  }
  EXPECT_GT(completedAt, 8) << "the child must have been killed at several writes first";
}

}  // namespace
}  // namespace sniper::test
