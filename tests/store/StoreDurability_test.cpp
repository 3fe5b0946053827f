#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/support/EngineFixture.h"

extern char** environ;

namespace sniper::test {
namespace {

// Runs the child for one round and returns its wait status.
int RunChild(const std::string& dir, const char* round) {
  std::string exe = STORE_CHILD_PATH;
  char* argv[] = {exe.data(), const_cast<char*>(dir.c_str()), const_cast<char*>(round), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// A process killed outright keeps every value it saved and none it did not,
// and the file opens cleanly afterwards, also after a second kill.
TEST(StoreDurabilityTest, SavedValuesSurviveSigkillAndUnsavedOnesDoNot) {
  TempDir dir;
  LogRecorder log;

  int status = RunChild(dir.path(), "1");
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  PrefModel expected = {{"flushed.int", std::int32_t{42}},
                        {"flushed.nan", std::bit_cast<float>(std::uint32_t{0x7fc01234})},
                        {"flushed.str", std::string("Completed")},
                        {"doomed", std::int32_t{1}}};
  const std::vector<std::string> keys = {"flushed.int", "flushed.nan", "flushed.str", "doomed", "unflushed", "round2"};
  {
    auto store = PreferenceStore::Open(dir.path());
    ASSERT_TRUE(store->IsPersistent());
    ExpectMatches(*store, expected, keys);
  }

  status = RunChild(dir.path(), "2");
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  expected.erase("doomed");
  expected["round2"] = std::int32_t{2};
  auto store = PreferenceStore::Open(dir.path());
  ExpectMatches(*store, expected, keys);
  EXPECT_EQ(store->MovedAsidePath(), "");
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace sniper::test
