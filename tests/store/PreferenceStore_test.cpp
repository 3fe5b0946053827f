/*
 * Drives a preference store through its public calls and compares what it returns with a model
 * kept in ordinary containers, first live and then after the file is closed and opened again.
 * Values start as pending changes in memory, reach the database with a save or an orderly close,
 * and are announced to listeners on the way. The fixture tests share one temporary folder per
 * test, so a store has to be released before the next one opens the same file. Later tests cover
 * the static facade, the choice of the default folder and the growth of the write-ahead log.
 */
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>

#include "platform/store/PlayerPrefs.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

namespace fs = std::filesystem;

// googletest builds a new fixture for each test, so the folder and the recorded log lines start
// fresh. A test's local store is destroyed before these members, which means the folder outlives
// the open database.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<PreferenceStore> OpenStore() { return PreferenceStore::Open(dir.path()); }
  // Takes the caller's pointer by reference because the old store must be gone before the new one
  // opens. The file is locked while a store has it, so opening first would give the in-memory
  // fallback. The reset also writes pending changes, as an orderly close does.
  std::unique_ptr<PreferenceStore> Reopen(std::unique_ptr<PreferenceStore>& store) {
    store.reset();
    return OpenStore();
  }

  TempDir dir;
  LogRecorder log;
};

// Built from bits because no float literal carries a chosen payload. In 0x7fc01234 the exponent
// bits are all ones and the fraction is not zero, which makes it a NaN, and the low bits 0x1234
// are the payload that has to survive.
float NanWithPayload() { return std::bit_cast<float>(std::uint32_t{0x7fc01234}); }

// Every kind of value, including the ones a naive mapping loses: NaN payloads
// and -0 (a REAL column turns NaN into NULL), the int extremes, strings with
// an embedded NUL or SQL in them, keys with quotes.
const std::vector<std::pair<std::string, PrefValue>>& ValueTable() {
  // Built once, on the first call, and handed out by reference. The keys are distinct, so no entry
  // replaces another in the store or in the model.
  static const std::vector<std::pair<std::string, PrefValue>> table = {
      {"int.zero", std::int32_t{0}},
      {"int.min", std::numeric_limits<std::int32_t>::min()},
      {"int.max", std::numeric_limits<std::int32_t>::max()},
      {"int.minus", std::int32_t{-16}},
      {"float.zero", 0.0f},
      {"float.negzero", -0.0f},
      {"float.half", 0.03f},
      {"float.inf", std::numeric_limits<float>::infinity()},
      {"float.neginf", -std::numeric_limits<float>::infinity()},
      {"float.denorm", std::numeric_limits<float>::denorm_min()},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.nan", NanWithPayload()},
      {"float.negnan", std::bit_cast<float>(std::uint32_t{0xffc00001})},
      {"str.empty", std::string()},
      {"str.word", std::string("Unlocked")},
      {"str.nul", std::string("a\0b", 3)},
      {"str.utf8", std::string("Снайпер — 狙击")},
      {"str.sql", std::string("'); DROP TABLE prefs; --")},
      {"str.long", std::string(20000, 'x')},
      {"key with 'quotes' and \"more\"", std::int32_t{5}},
      {"", std::string("empty key")},
  };
  return table;
}

// A variant holds one alternative at a time, so at most one of these branches runs, and the setter
// that is called decides the type stored under the key.
void SetValue(PreferenceStore& store, const std::string& key, const PrefValue& v) {
  if (auto* i = std::get_if<std::int32_t>(&v)) store.SetInt(key, *i);
  if (auto* f = std::get_if<float>(&v)) store.SetFloat(key, *f);
  if (auto* s = std::get_if<std::string>(&v)) store.SetString(key, *s);
}

TEST_F(PreferenceStoreTest, EveryValueReadsBackOnlyAsItsOwnTypeLiveAndAfterReopen) {
  auto store = OpenStore();
  ASSERT_TRUE(store->IsPersistent());
  PrefModel model;
  // This key is checked but never written, so the comparison also covers a key that is absent from
  // both the store and the model.
  std::vector<std::string> keys = {"never.set"};
  for (auto& [key, value] : ValueTable()) {
    SetValue(*store, key, value);
    model[key] = value;
    keys.push_back(key);
  }
  // Nothing has been saved yet, so this pass reads pending values; the same check after the reopen
  // reads what came back from the file.
  ExpectMatches(*store, model, keys);
  ASSERT_TRUE(store->Save());
  store = Reopen(store);
  ExpectMatches(*store, model, keys);
  // An ordinary round trip, odd values included, must not log a warning or an error.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferenceStoreTest, WritingAnotherTypeReplacesTheKeyAndItsType) {
  auto store = OpenStore();
  store->SetString("k", "Locked");
  store->Save();
  store->SetInt("k", 3);  // pending: the file still holds the string
  PrefModel model = {{"k", std::int32_t{3}}};
  ExpectMatches(*store, model, {"k"});
  // There was no save after SetInt, so the close inside Reopen has to write the integer over the
  // string row. If the old row won, the key would come back as "Locked".
  store = Reopen(store);
  ExpectMatches(*store, model, {"k"});
  store->SetFloat("k", 1.5f);
  store->Save();
  store = Reopen(store);
  model["k"] = 1.5f;
  ExpectMatches(*store, model, {"k"});
}

// Each script runs on a fresh file and is checked after an orderly reopen.
TEST_F(PreferenceStoreTest, DeletesReachTheFileInTheOrderTheyWereMade) {
  // The expected model is used twice for each script: on the live store, where deletes may still
  // be pending, and on the reopened one. Both views have to agree.
  struct Case {
    const char* name;
    std::function<void(PreferenceStore&)> script;
    PrefModel expected;
  };
  const std::vector<Case> cases = {
      {"delete key after save",
       [](PreferenceStore& s) { s.SetInt("a", 1); s.SetInt("b", 2); s.Save(); s.DeleteKey("a"); s.Save(); },
       {{"b", std::int32_t{2}}}},
      {"delete all after save",
       [](PreferenceStore& s) { s.SetInt("a", 1); s.SetString("b", "x"); s.Save(); s.DeleteAll(); s.Save(); },
       {}},
      {"set after delete all survives",
       [](PreferenceStore& s) { s.SetInt("a", 1); s.Save(); s.DeleteAll(); s.SetInt("b", 2); s.Save(); },
       {{"b", std::int32_t{2}}}},
      {"pending set before delete all is gone",
       [](PreferenceStore& s) { s.SetInt("a", 1); s.DeleteAll(); s.Save(); },
       {}},
      {"key deleted and written again",
       [](PreferenceStore& s) { s.SetInt("a", 1); s.Save(); s.DeleteKey("a"); s.SetString("a", "Yes"); s.Save(); },
       {{"a", std::string("Yes")}}},
      {"delete of a missing key",
       [](PreferenceStore& s) { s.SetInt("a", 1); s.DeleteKey("zz"); s.Save(); },
       {{"a", std::int32_t{1}}}},
      {"delete all left pending is written at close",
       [](PreferenceStore& s) { s.SetInt("a", 1); s.Save(); s.DeleteAll(); },
       {}},
      {"delete key left pending is written at close",
       [](PreferenceStore& s) { s.SetInt("a", 1); s.SetInt("b", 2); s.Save(); s.DeleteKey("b"); },
       {{"a", std::int32_t{1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder per case keeps rows written by one script from showing up in the next.
    TempDir caseDir;
    auto store = PreferenceStore::Open(caseDir.path());
    c.script(*store);
    // The key list is the same for each case, so keys a script deleted or did not touch are
    // checked for absence as well.
    ExpectMatches(*store, c.expected, {"a", "b", "zz"});
    // Closes the file and gives up its lock before the next open. For the last two scripts this is
    // also the moment their pending delete is written.
    store.reset();
    store = PreferenceStore::Open(caseDir.path());
    ExpectMatches(*store, c.expected, {"a", "b", "zz"});
  }
}

// Random writes, deletes, saves and reopens checked against a model. At
// random points the files are copied as they stand, which is what a killed
// process leaves behind: the copy must hold exactly what was last saved.
TEST_F(PreferenceStoreTest, RandomHistoryMatchesModelAndCrashCopiesHoldTheLastSave) {
  const std::vector<std::string> keys = {"Level0", "Level1", "cash", "mode", "sens", "x", "y", "z"};
  // The fixed seed gives the same history on each run with the same standard library, so a failing
  // step number can be reproduced.
  std::mt19937 rng(20240611);
  // Draws from 0 to n - 1, both ends included, which makes the result usable directly as an index
  // into a list of n items.
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto store = OpenStore();
  // live follows each change at once, while saved is copied from it only after a save or an
  // orderly close. The gap between the two is what a crash may lose.
  PrefModel live, saved;
  int snapshots = 0;
  for (int step = 0; step < 1500; ++step) {
    const std::string& key = keys[pick(static_cast<int>(keys.size()))];
    // The draw is 0 to 99, so the bounds below read as percentages: 25 integers, 20 floats, 15
    // strings, 12 key deletes, 2 full deletes, 16 saves, 3 reopens and 7 crash copies. Over 1500
    // steps that is about 105 copies, well above the 20 demanded at the end.
    const int op = pick(100);
    if (op < 25) {
      std::int32_t v = static_cast<std::int32_t>(rng());
      store->SetInt(key, v);
      live[key] = v;
    } else if (op < 45) {
      float v = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));  // any bit pattern, NaNs included
      store->SetFloat(key, v);
      live[key] = v;
    } else if (op < 60) {
      // The length runs from 0 to 39, so empty strings turn up among the values too.
      std::string v(pick(40), static_cast<char>('a' + pick(26)));
      store->SetString(key, v);
      live[key] = v;
    } else if (op < 72) {
      store->DeleteKey(key);
      live.erase(key);
    } else if (op < 74) {
      store->DeleteAll();
      live.clear();
    } else if (op < 90) {
      ASSERT_TRUE(store->Save());
      saved = live;
    } else if (op < 93) {
      store = Reopen(store);  // an orderly close writes everything
      saved = live;
    } else {
      TempDir crash;
      // Commits not yet checkpointed exist only in the -wal file, so the database alone could be
      // older than the last save. The -shm file is left out because SQLite can rebuild that index
      // from the log.
      for (const char* suffix : {"", "-wal"})
        if (fs::exists(dir.File(std::string("prefs.db") + suffix)))
          fs::copy_file(dir.File(std::string("prefs.db") + suffix), crash.File(std::string("prefs.db") + suffix));
      // Opened in its own folder, so it does not meet the lock of the running store. It is
      // declared after the folder and therefore closed before the folder object goes.
      auto copy = PreferenceStore::Open(crash.path());
      SCOPED_TRACE("crash copy at step " + std::to_string(step));
      ExpectMatches(*copy, saved, keys);
      ++snapshots;
    }
    SCOPED_TRACE("step " + std::to_string(step));
    ExpectMatches(*store, live, keys);
    // Stops at the first step that differs; the steps after it would mostly repeat the same
    // mismatch.
    if (HasFailure()) return;
  }
  EXPECT_GT(snapshots, 20);  // the draw above must have exercised the copies
  EXPECT_TRUE(log.lines().empty());
}

// After an orderly close Save still returns true although the new value lives only in memory. That
// differs from a store whose folder could not be used at all, where Save returns false.
TEST_F(PreferenceStoreTest, CloseWritesPendingChangesThenTheStoreKeepsWorkingInMemoryOnly) {
  auto store = OpenStore();
  store->SetInt("kept", 1);
  store->Close();
  EXPECT_FALSE(store->IsPersistent());
  store->SetInt("memory.only", 2);
  EXPECT_EQ(store->GetInt("memory.only"), 2);
  EXPECT_TRUE(store->Save());
  store = Reopen(store);
  EXPECT_EQ(store->GetInt("kept"), 1);
  EXPECT_FALSE(store->HasKey("memory.only"));
}

// A write error (here: the journal may not grow) makes a save fail. Nothing
// may be lost: the changes stay pending and go out with the next save.
TEST_F(PreferenceStoreTest, FailedSaveKeepsTheChangesForTheNextSave) {
  auto store = OpenStore();
  std::vector<PrefWrite> writes;
  // The listener also receives the outcome of each save as a Flush entry, which is how the test
  // sees the failure from outside.
  store->AddWriteListener([&](const PrefWrite& w) { writes.push_back(w); });
  store->SetInt("gone", 1);
  ASSERT_TRUE(store->Save());
  store->SetInt("cash", 5000);
  // One changed key and one deleted key make the two pending changes that are counted after the
  // failed save.
  store->DeleteKey("gone");

  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it lets the
  // write fail with an error that the store can report.
  auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tight = old;
  // Limits files to the present size of the log, so the next commit cannot extend it. Only the
  // soft limit is lowered, which the process may raise again without special rights.
  tight.rlim_cur = fs::file_size(dir.File("prefs.db-wal"));
  setrlimit(RLIMIT_FSIZE, &tight);
  // The result is kept and checked after the limit and the signal handler are restored, so test
  // output written to a file is not cut off by the same limit.
  const bool saved = store->Save();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);

  EXPECT_FALSE(saved);
  EXPECT_EQ(store->PendingChanges(), 2u);
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back().kind, PrefWriteKind::Flush);
  EXPECT_FALSE(writes.back().flushOk);
  EXPECT_TRUE(log.ContainsSubstring(dir.File("prefs.db") + ": save failed"));

  EXPECT_TRUE(store->Save());
  EXPECT_TRUE(writes.back().flushOk);
  // The session lock has to be released before the rows are read directly from the file.
  store.reset();
  // A row prints as key, type, integer and string: type 0 with 5000 and no text. The absence of
  // "gone" shows that the pending delete went out with the retried save.
  EXPECT_EQ(RawRows(dir.File("prefs.db")), std::vector<std::string>{"'cash'|0|5000|NULL"});
}

// The file is locked for the whole session: a second copy of the game gets
// an in-memory store and an error, and the first one goes on undisturbed.
TEST_F(PreferenceStoreTest, SecondOpenOfALockedFileFallsBackToMemoryAndLeavesTheFileAlone) {
  auto first = OpenStore();
  first->SetInt("cash", 100);
  ASSERT_TRUE(first->Save());
  auto second = OpenStore();
  EXPECT_FALSE(second->IsPersistent());
  EXPECT_TRUE(log.ContainsSubstring(dir.File("prefs.db") + " cannot be used now"));
  // A locked file is in use, not damaged, so it must not be moved from under the first store.
  EXPECT_EQ(second->MovedAsidePath(), "");
  // This value must stay in the second store's memory; the reopened file is expected to hold 100.
  second->SetInt("cash", 1);
  first->SetInt("level", 2);
  EXPECT_TRUE(first->Save());
  second.reset();
  first = Reopen(first);
  EXPECT_EQ(first->GetInt("cash"), 100);
  EXPECT_EQ(first->GetInt("level"), 2);
  first.reset();
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
      << "only prefs.db remains after an orderly close";
}

TEST_F(PreferenceStoreTest, ListenersSeeEveryWriteInOrder) {
  PreferenceStore store;  // in memory: listeners work the same
  std::vector<PrefWrite> seen;
  int id = store.AddWriteListener([&](const PrefWrite& w) { seen.push_back(w); });
  store.SetInt("i", -3);
  store.SetFloat("f", 0.5f);
  store.SetString("s", "No");
  store.DeleteKey("i");
  store.DeleteAll();
  store.Save();
  store.RemoveWriteListener(id);
  store.SetInt("after", 1);

  // Fills only kind and key. Whole entries are compared below, so a value field that does not
  // belong to the kind must still have its default.
  auto write = [](PrefWriteKind kind, std::string key) {
    PrefWrite w;
    w.kind = kind;
    w.key = std::move(key);
    return w;
  };
  std::vector<PrefWrite> expected = {write(PrefWriteKind::Int, "i"), write(PrefWriteKind::Float, "f"),
                                     write(PrefWriteKind::String, "s"), write(PrefWriteKind::Delete, "i"),
                                     write(PrefWriteKind::DeleteAll, ""), write(PrefWriteKind::Flush, "")};
  expected[0].intValue = -3;
  expected[1].floatValue = 0.5f;
  expected[2].stringValue = "No";
  EXPECT_EQ(seen, expected);
}

TEST_F(PreferenceStoreTest, ListenerThatThrowsOrRemovesOthersDuringACallDoesNotDisturbTheStore) {
  PreferenceStore store;
  int secondCalls = 0, thirdCalls = 0;
  // Declared ahead of the first listener, which captures it by reference: the id is known only
  // once the second listener is registered.
  int second = 0;
  store.AddWriteListener([&](const PrefWrite& w) {
    if (w.key == "drop") store.RemoveWriteListener(second);
    if (w.key == "boom") throw std::runtime_error("listener broke");
  });
  second = store.AddWriteListener([&](const PrefWrite&) { ++secondCalls; });
  store.AddWriteListener([&](const PrefWrite&) { ++thirdCalls; });

  store.SetInt("boom", 1);
  EXPECT_EQ(store.GetInt("boom"), 1);
  EXPECT_TRUE(log.ContainsSubstring("listener broke"));
  store.SetInt("drop", 1);  // the second listener is removed before its turn
  store.SetInt("later", 1);
  // The second listener hears "boom" and is gone before its turn at "drop", which makes 1 call.
  // The third hears "boom", "drop" and "later", which makes 3, so neither the exception nor the
  // removal skipped it.
  EXPECT_EQ(secondCalls, 1);
  EXPECT_EQ(thirdCalls, 3);
}

TEST(PlayerPrefsTest, FacadeUsesTheSetStoreAndFallsBackToMemoryWhenItGoes) {
  PlayerPrefs::SetStore(nullptr);
  // The fallback store outlives a single test, so it is emptied here and again at the end to keep
  // values from leaking between tests.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("fallback", 1);
  {
    // Destroyed at the end of the block while still set in the facade, with no SetStore(nullptr)
    // before it. The calls after the block rely on the facade having let go of it.
    PreferenceStore mine;
    PlayerPrefs::SetStore(&mine);
    PlayerPrefs::SetString("modeType", "SniperMode");
    PlayerPrefs::SetFloat("sens", 2.5f);
    EXPECT_EQ(mine.GetString("modeType"), "SniperMode");
    EXPECT_EQ(PlayerPrefs::GetFloat("sens"), 2.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("fallback"));
    EXPECT_EQ(&PlayerPrefs::Store(), &mine);
  }
  // The store is gone: calls land in the in-memory fallback again.
  EXPECT_EQ(PlayerPrefs::GetInt("fallback"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("modeType"));
  PlayerPrefs::DeleteAll();
}

TEST(PreferenceStoreDirTest, DefaultDirFollowsXdgThenHome) {
  struct Case {
    const char* xdg;  // null: unset
    const char* home;
    std::string expected;
  };
  // An absolute XDG path wins. Unset, empty and relative values all fall through to HOME, and with
  // neither variable set the result is an empty string.
  const Case cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg/sniper"},
      {nullptr, "/home/p", "/home/p/.local/share/sniper"},
      {"", "/home/p", "/home/p/.local/share/sniper"},
      {"relative/dir", "/home/p", "/home/p/.local/share/sniper"},
      {nullptr, nullptr, ""},
  };
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied into strings because the pointers from getenv may stop being valid once setenv or
  // unsetenv changes the same variable.
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
  for (const Case& c : cases) {
    set("XDG_DATA_HOME", c.xdg);
    set("HOME", c.home);
    EXPECT_EQ(PreferenceStore::DefaultDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  set("XDG_DATA_HOME", oldXdg ? savedXdg.c_str() : nullptr);
  set("HOME", oldHome ? savedHome.c_str() : nullptr);
}

TEST(PreferenceStoreDirTest, OpenWithoutADirCreatesTheDefaultFolder) {
  TempDir root;
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  std::string saved = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", root.File("data").c_str(), 1);
  auto store = PreferenceStore::Open();
  // Restored before the first check, so the variable is put back whatever the checks find.
  oldXdg ? setenv("XDG_DATA_HOME", saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->FilePath(), root.File("data/sniper/prefs.db"));
  EXPECT_TRUE(fs::exists(root.File("data/sniper/prefs.db")));
}

// A save in a frame of play never copies the log back into the file (a
// checkpoint syncs the disk for milliseconds): the log grows past SQLite's
// usual thousand pages until the store is asked, at a scene change, and
// everything written reads back after a reopen either way.
TEST_F(PreferenceStoreTest, SavesLeaveTheCheckpointToTheSceneChange) {
  auto store = OpenStore();
  ASSERT_TRUE(store->IsPersistent());
  const std::string wal = store->FilePath() + "-wal";
  EXPECT_TRUE(store->CheckpointIfDue()) << "nothing due yet";
  // Each round is a commit of its own, even though only one key changes, so the log gains pages
  // 1500 times while the table stays at one row.
  for (int i = 0; i < 1500; ++i) {
    store->SetInt("cash", i);
    ASSERT_TRUE(store->Save());
  }
  const auto grown = fs::file_size(wal);
  EXPECT_GT(grown, 1100u * 1024u) << "no commit checkpointed: the log was never started again";
  EXPECT_TRUE(store->CheckpointIfDue());
  for (int i = 0; i < 10; ++i) {
    store->SetInt("cash", 2000 + i);
    ASSERT_TRUE(store->Save());
  }
  // SQLite reuses the log from its beginning after a full checkpoint and does not shorten the
  // file, so ten small commits fit inside the old length.
  EXPECT_EQ(fs::file_size(wal), grown) << "after the checkpoint the log is written again from its start";
  store = Reopen(store);
  // The last round has i = 9, hence 2009.
  EXPECT_EQ(store->GetInt("cash"), 2009);
}

}  // namespace
}  // namespace sniper::test
