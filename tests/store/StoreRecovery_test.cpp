/*
 * Puts damaged, foreign or partly unreadable files where the store expects its database, opens the
 * store and checks what becomes of them. A file that cannot be used as a whole is renamed with its
 * journal, byte for byte, and an empty store takes its place; single bad rows are skipped and left
 * in the file. The bad files are made by a table of small functions, which lets one test run the
 * same sequence on each: make, record the bytes, open, compare, then save and open again. A data
 * folder that cannot be used is the last case and ends in memory only.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "platform/store/PreferenceStore.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

namespace fs = std::filesystem;

// The layout the store accepts as its own, for files that are made here directly through SQLite.
// WITHOUT ROWID is part of it: a table with the same column names but with a rowid is among the
// bad files below.
const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, svalue TEXT) "
    "WITHOUT ROWID;";

// A store file in WAL mode with enough rows to span many pages and its last
// commit still in the journal, then one page in the middle of the database
// overwritten: the header and schema still read fine, and neither file may
// change when it is moved aside (no checkpoint, no journal removal).
void WriteDamagedStore(const TempDir& dir) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("prefs.db").c_str(), &db), SQLITE_OK);
  std::string sql = std::string("PRAGMA journal_mode=WAL;") + kSchema + "BEGIN;";
  // The strings alone come to 3000 * 100 = 300,000 bytes, well over the 40 * 4096 = 163,840 that
  // is asserted further down.
  for (int i = 0; i < 3000; ++i)
    sql += "INSERT INTO prefs VALUES('key" + std::to_string(i) + "', 2, NULL, '" + std::string(100, 'v') + "');";
  // The checkpoint moves the rows into the database and empties the log, so the row inserted
  // afterwards exists in the log alone.
  sql += "COMMIT; PRAGMA wal_checkpoint(TRUNCATE); INSERT INTO prefs VALUES('last', 0, 1, NULL);";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  int on = 1;
  // Closing the last connection normally checkpoints the log and deletes it. This setting stops
  // the checkpoint and the file control below keeps the log on disk; both are needed for the last
  // row to stay there.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &on);
  sqlite3_close(db);
  ASSERT_GT(fs::file_size(dir.File("prefs.db-wal")), 0u);
  const auto size = fs::file_size(dir.File("prefs.db"));
  ASSERT_GT(size, 40u * 4096u);
  std::fstream f(dir.File("prefs.db"), std::ios::in | std::ios::out | std::ios::binary);
  // Rounds down to a page boundary near the middle. With 100 pages the offset is 50 * 4096 =
  // 204,800, far from the header and schema at the start.
  f.seekp(static_cast<std::streamoff>((size / 4096 / 2) * 4096));
  f << std::string(4096, '\xab');
}

struct BadFile {
  const char* name;
  std::function<void(const TempDir&)> make;
};

const std::vector<BadFile>& BadFiles() {
  static const std::vector<BadFile> files = {
      {"text instead of a database",
       [](const TempDir& d) {
         d.Write("prefs.db", std::string(50, '\n') + "cash=5000\nthis is not a database\n");
         // A journal beside the bad file checks that both are moved together and keep matching
         // names.
         d.Write("prefs.db-wal", "leftover journal bytes");
       }},
      {"database truncated inside its header", [](const TempDir& d) { d.Write("prefs.db", "SQLite format 3"); }},
      {"journal without its database",
       [](const TempDir& d) {
         // SQLite takes a file of zero bytes for a new, empty database, so only the journal next
         // to it shows that something was there before.
         d.Write("prefs.db", "");
         d.Write("prefs.db-wal", "journal bytes of a lost database");
       }},
      {"database of something else",
       [](const TempDir& d) { RawExec(d.File("prefs.db"), "CREATE TABLE scores(name TEXT, points INTEGER);"); }},
      {"prefs table with other columns",
       [](const TempDir& d) {
         RawExec(d.File("prefs.db"), "CREATE TABLE prefs(name TEXT, value TEXT); INSERT INTO prefs VALUES('a','b');");
       }},
      {"prefs table with a rowid and an index",
       [](const TempDir& d) {
         // Without the WITHOUT ROWID clause SQLite keeps a hidden rowid and builds an index of its
         // own for the text key. Matching column names are thus not enough to be accepted.
         RawExec(d.File("prefs.db"),
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER, ivalue INTEGER, svalue TEXT);");
       }},
      {"our table plus a foreign one",
       [](const TempDir& d) { RawExec(d.File("prefs.db"), std::string(kSchema) + "CREATE TABLE extra(x);"); }},
      {"damaged page", WriteDamagedStore},
  };
  return files;
}

class StoreRecoveryTest : public ::testing::Test {
 protected:
  TempDir dir;
  LogRecorder log;
};

TEST_F(StoreRecoveryTest, UnusableFileIsMovedAsideUntouchedAndTheGameStartsEmpty) {
  // Eight digits, six digits and an optional counter, which is added when the plain name is
  // already taken.
  const std::regex asideName(R"(.*/prefs\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.name);
    TempDir caseDir;
    bad.make(caseDir);
    // An ASSERT inside a helper returns only from that helper, so the test has to stop here itself
    // if the bad file could not be made.
    if (HasFatalFailure()) return;
    // Both files are read before the store opens, since afterwards prefs.db is a new database
    // under the same name.
    const std::string original = ReadFile(caseDir.File("prefs.db"));
    const bool hadWal = fs::exists(caseDir.File("prefs.db-wal"));
    const std::string originalWal = ReadFile(caseDir.File("prefs.db-wal"));
    // Drops lines from earlier rounds; exactly one line is expected from the open that follows.
    log.Clear();

    auto store = PreferenceStore::Open(caseDir.path());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->Count(), 0u);
    const std::string aside = store->MovedAsidePath();
    EXPECT_TRUE(std::regex_match(aside, asideName)) << aside;
    EXPECT_TRUE(ReadFile(aside) == original) << "the moved file differs from the original";
    EXPECT_EQ(fs::exists(aside + "-wal"), hadWal);
    if (hadWal) {
      EXPECT_TRUE(ReadFile(aside + "-wal") == originalWal);
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find(caseDir.File("prefs.db") + " is unusable"), std::string::npos);
    EXPECT_NE(log.lines()[0].text.find("moved it to " + aside), std::string::npos) << log.lines()[0].text;

    // The fresh file works and is not taken for corrupt next time.
    store->SetInt("cash", 5000);
    store->Save();
    // Releases the lock, so that the second open reads the file and does not fall back to memory.
    store.reset();
    log.Clear();
    store = PreferenceStore::Open(caseDir.path());
    EXPECT_EQ(store->GetInt("cash"), 5000);
    EXPECT_EQ(store->MovedAsidePath(), "");
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST_F(StoreRecoveryTest, SecondBadFileInTheSameSecondDoesNotOverwriteTheFirst) {
  dir.Write("prefs.db", "first bad file");
  // The temporary store is destroyed at the end of this statement, which closes the fresh prefs.db
  // before the next line overwrites it with the second bad file.
  const std::string first = PreferenceStore::Open(dir.path())->MovedAsidePath();
  dir.Write("prefs.db", "second bad file");
  const std::string second = PreferenceStore::Open(dir.path())->MovedAsidePath();
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadFile(first), "first bad file");
  EXPECT_EQ(ReadFile(second), "second bad file");
}

TEST_F(StoreRecoveryTest, StoreFileThatIsAFolderIsMovedAsideWithItsContents) {
  // The path makes prefs.db a folder, so it has to be moved as a whole for the file inside to turn
  // up under the new name.
  dir.Write("prefs.db/inside.txt", "keep me");
  auto store = PreferenceStore::Open(dir.path());
  ASSERT_TRUE(store->IsPersistent());
  EXPECT_EQ(ReadFile(store->MovedAsidePath() + "/inside.txt"), "keep me");
  store->SetInt("a", 1);
  EXPECT_TRUE(store->Save());
}

// Rows this game cannot read are reported by file and key and skipped; they
// stay in the file, since they might still mean something to the player.
TEST_F(StoreRecoveryTest, UnreadableRowsAreReportedSkippedAndKeptInTheFile) {
  // Each bad row breaks one rule: an unknown type 9, an integer of 2^40 that does not fit 32 bits,
  // a string with no text, float bits below zero, and 2.5, which an INTEGER column keeps as a real
  // number because converting it would lose the fraction.
  RawExec(dir.File("prefs.db"), std::string(kSchema) +
                                    "INSERT INTO prefs VALUES('good', 0, 7, NULL);"
                                    "INSERT INTO prefs VALUES('unknownType', 9, 1, NULL);"
                                    "INSERT INTO prefs VALUES('wideInt', 0, 1099511627776, NULL);"
                                    "INSERT INTO prefs VALUES('nullString', 2, NULL, NULL);"
                                    "INSERT INTO prefs VALUES('negativeFloatBits', 1, -5, NULL);"
                                    "INSERT INTO prefs VALUES('realInt', 0, 2.5, NULL);");
  const auto before = RawRows(dir.File("prefs.db"));
  auto store = PreferenceStore::Open(dir.path());
  EXPECT_EQ(store->MovedAsidePath(), "");
  EXPECT_EQ(store->GetInt("good"), 7);
  EXPECT_EQ(store->Count(), 1u);
  for (const char* key : {"unknownType", "wideInt", "nullString", "negativeFloatBits", "realInt"}) {
    EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_TRUE(log.ContainsSubstring(dir.File("prefs.db") + ": key \"" + key + "\": ")) << key;
  }
  // Forces a real write at close; without it, unchanged rows would prove little about what saving
  // does to them.
  store->SetInt("other", 1);
  store.reset();
  auto after = RawRows(dir.File("prefs.db"));
  // Takes out the one row added above, so what is left must equal the rows from before, bad ones
  // included.
  std::erase(after, "'other'|0|1|NULL");
  EXPECT_EQ(after, before);
}

TEST_F(StoreRecoveryTest, DataFolderThatCannotBeUsedGivesAnInMemoryStoreAndAnError) {
  dir.Write("not-a-folder", "x");
  auto store = PreferenceStore::Open(dir.File("not-a-folder"));
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(log.ContainsSubstring("cannot use data folder " + dir.File("not-a-folder")));
  store->SetInt("a", 1);
  EXPECT_EQ(store->GetInt("a"), 1);
  // Kept in memory, but a save is not claimed where none can happen.
  EXPECT_FALSE(store->Save());
  EXPECT_NE(store->SaveProblem(), "");
  // The value set above could not be written anywhere, so closing has to report failure as well.
  EXPECT_FALSE(store->Close());
  EXPECT_EQ(ReadFile(dir.File("not-a-folder")), "x");
}

}  // namespace
}  // namespace sniper::test
