/*
 * Checks that flushed preferences outlive a process that gets no chance to shut down. The test
 * starts a helper program on a temporary directory, waits for it to die by SIGKILL, then opens a
 * new store on that directory and reads back what the helper saved.
 */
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

// Runs the child without a shell and returns its wait status.
int RunChild(const std::string& dataDir) {
  std::string program = SAVE_CRASH_CHILD;
  // The argument list must end with a null pointer, and posix_spawn takes non-const strings.
  char* argv[] = {program.data(), const_cast<char*>(dataDir.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

TEST(SaveCrashTest, FlushedSaveDataSurvivesAKilledProcess) {
  TempDir dir;
  const int status = RunChild(dir.path());
  // The signal number has meaning only if a signal ended the child, so this is checked first.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  std::unique_ptr<PreferenceStore> reopened = PreferenceStore::Open(dir.path());
  ASSERT_TRUE(reopened->IsPersistent());
  EXPECT_EQ(reopened->GetString("FirstTimePlayer"), "No");
  EXPECT_EQ(reopened->GetString("CurrentLevel0Status0"), "Unlocked");
  EXPECT_EQ(reopened->GetInt("PlayerTotalCash"), 5000 - 750);
  EXPECT_EQ(reopened->GetString("SetGun_3_2"), "Unlocked");
  // Written without a flush, but a later flush made it durable too.
  EXPECT_EQ(reopened->GetInt("Cash", -1), 5);
}

}  // namespace
}  // namespace sniper::test
