// Save files the game may read but not write, or not read at all, and files
// with more in them than the game made: none of them is damaged, so none is
// moved aside. A read-only save shows its progress and says it cannot keep
// new progress; every failed save says so.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/store/PrefsTransaction.h"
#include "platform/store/PreferenceStore.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

namespace fs = std::filesystem;

// Adds 1 for each directory entry with the marker in its name, as the comparison converts to 0 or
// 1. Only the folder itself is searched, not folders below it.
int Asides(const std::string& dir) {
  int n = 0;
  for (auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().find(".corrupt-") != std::string::npos;
  return n;
}

// Closes the store before returning, so the file is complete and unlocked when a test changes its
// permissions or edits it.
void SaveWithCash(const std::string& dir, int cash) {
  auto store = PreferenceStore::Open(dir);
  store->SetInt("PlayerTotalCash", cash);
  store->SetString("CurrentLevel7Status0", "Unlocked");
  ASSERT_TRUE(store->Close());
}

// Runs `check` in a child process that cannot override file permissions (as
// "nobody" when the tests run as root); the child reports its failures on
// stderr and in its exit status.
void AsPlainUser(const std::function<int()>& check) {
  // The child inherits a copy of the stdio buffers, so text still waiting in them could otherwise
  // be printed by both processes.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The group is changed first, because after setuid the process no longer has the right to
    // change it. If either call fails the child exits with 99, so the checks cannot pass by
    // running as root.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    ::_exit(check());
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A child ended by a signal has no exit status, so a crash is caught here before the status is
  // read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's lines above";
}

// A googletest failure recorded in the child would be lost with that process, so this prints to
// stderr and counts instead. The calling code must have an int named failures in scope.
#define CHILD_CHECK(cond)                                                     \
  do {                                                                        \
    if (!(cond)) {                                                            \
      std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                             \
    }                                                                         \
  } while (0)

TEST(StoreReadOnlyTest, AReadOnlySaveIsReadAsItStandsAndNeverMovedAside) {
  // The two rounds block writing differently: a 0444 file in a 0777 folder, then a 0666 file in a
  // 0555 folder, where SQLite cannot create its journal files.
  for (bool folderWritable : {true, false}) {
    SCOPED_TRACE(folderWritable ? "read-only file" : "read-only folder");
    TempDir dir;
    SaveWithCash(dir.path(), 123456);
    const std::string before = ReadFile(dir.File("prefs.db"));
    ::chmod(dir.File("prefs.db").c_str(), folderWritable ? 0444 : 0666);
    ::chmod(dir.path().c_str(), folderWritable ? 0777 : 0555);
    // Runs in the forked child, so the store, the log and the failure count live there; only the
    // files and the exit status reach the parent.
    AsPlainUser([&] {
      int failures = 0;
      LogRecorder log;
      auto store = PreferenceStore::Open(dir.path());
      CHILD_CHECK(store->IsReadOnly());
      CHILD_CHECK(!store->IsPersistent());
      CHILD_CHECK(store->GetInt("PlayerTotalCash") == 123456);
      CHILD_CHECK(store->GetString("CurrentLevel7Status0") == "Unlocked");
      CHILD_CHECK(store->SaveProblem() == dir.File("prefs.db") + " is read-only");
      CHILD_CHECK(log.ContainsSubstring("progress is shown but cannot be saved"));
      // Play goes on in memory; saving says it failed, and so does the end.
      store->SetInt("PlayerTotalCash", 1);
      CHILD_CHECK(store->GetInt("PlayerTotalCash") == 1);
      CHILD_CHECK(!store->Save());
      std::string why;
      // The value set above is still unsaved, so Close has to return false and hand back the
      // reason.
      CHILD_CHECK(!store->Close(&why));
      CHILD_CHECK(why == dir.File("prefs.db") + " is read-only");
      return failures;
    });
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(Asides(dir.path()), 0);
    EXPECT_TRUE(ReadFile(dir.File("prefs.db")) == before) << "the read-only file was changed";
    ::chmod(dir.File("prefs.db").c_str(), 0644);
    // With normal permissions back, the file must give 123456 and not the 1 that was set in
    // memory.
    EXPECT_EQ(PreferenceStore::Open(dir.path())->GetInt("PlayerTotalCash"), 123456);
  }
}

// Mode 0 blocks reading while the 0777 folder would still allow a rename. The file staying in
// place is therefore the store's decision and not a lack of permission.
TEST(StoreReadOnlyTest, AnUnreadableSaveIsLeftAloneAndTheRunSaysItCannotSave) {
  TempDir dir;
  SaveWithCash(dir.path(), 123456);
  ::chmod(dir.File("prefs.db").c_str(), 0);
  ::chmod(dir.path().c_str(), 0777);
  AsPlainUser([&] {
    int failures = 0;
    LogRecorder log;
    auto store = PreferenceStore::Open(dir.path());
    CHILD_CHECK(!store->IsPersistent());
    // Unlike a read-only save, there is nothing to show, so the store starts empty.
    CHILD_CHECK(store->Count() == 0u);
    CHILD_CHECK(store->SaveProblem().find("cannot be read") != std::string::npos);
    CHILD_CHECK(log.ContainsSubstring("cannot be read"));
    store->SetInt("PlayerTotalCash", 1);
    CHILD_CHECK(!store->Close());
    return failures;
  });
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(Asides(dir.path()), 0);
  ::chmod(dir.File("prefs.db").c_str(), 0644);
  EXPECT_EQ(PreferenceStore::Open(dir.path())->GetInt("PlayerTotalCash"), 123456);
}

TEST(StoreReadOnlyTest, AnIndexSomeoneAddedIsNoReasonToQuarantine) {
  TempDir dir;
  SaveWithCash(dir.path(), 123456);
  // An added index leaves the table's own definition as it was. An additional table, by contrast,
  // is among the cases that get a file moved aside.
  RawExec(dir.File("prefs.db"), "CREATE INDEX byType ON prefs(type);");
  auto store = PreferenceStore::Open(dir.path());
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->MovedAsidePath(), "");
  EXPECT_EQ(store->GetInt("PlayerTotalCash"), 123456);
  store->SetInt("PlayerTotalCash", 7);
  EXPECT_TRUE(store->Close());
  EXPECT_EQ(PreferenceStore::Open(dir.path())->GetInt("PlayerTotalCash"), 7);
}

TEST(StoreReadOnlyTest, ATransactionCommitsItsSavesOnceAtItsEnd) {
  TempDir dir;
  auto store = PreferenceStore::Open(dir.path());
  std::vector<PrefWriteKind> seen;
  store->AddWriteListener([&](const PrefWrite& w) { seen.push_back(w.kind); });
  {
    PrefsTransaction outer(*store);
    store->SetInt("PlayerTotalCash", 400);
    // Inside a transaction true means the save was accepted; the commit itself waits for the
    // outermost end.
    EXPECT_TRUE(store->Save());
    {
      PrefsTransaction inner(*store);
      store->SetString("CurrentLevel1Status0", "Unlocked");
      store->Save();
    }
    EXPECT_EQ(store->PendingChanges(), 2u) << "nothing reaches the file before the outermost end";
    // Set after the last Save call, yet it joins the same commit, as the zero pending changes
    // after the block show.
    store->SetInt("Level0Stars", 3);
  }
  EXPECT_EQ(store->PendingChanges(), 0u);
  // Two Save calls lead to one Flush, placed after the three writes.
  const std::vector<PrefWriteKind> expected = {PrefWriteKind::Int, PrefWriteKind::String, PrefWriteKind::Int,
                                               PrefWriteKind::Flush};
  EXPECT_EQ(seen, expected);
  // A transaction with no save asked for commits nothing.
  {
    PrefsTransaction quiet(*store);
    store->SetInt("unflushed", 1);
  }
  EXPECT_EQ(store->PendingChanges(), 1u);
}

}  // namespace
}  // namespace sniper::test
