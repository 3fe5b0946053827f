#pragma once
// The SQLite side of the preference store: one file, one row per key with its
// type, opened in WAL mode. Checks the file at open (readable, integrity,
// schema) and moves a damaged file aside instead of touching it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/PrefWrite.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sniper {

class PrefsDatabase {
 public:
  struct Row {
    std::string key;
    PrefValue value;
  };
  // One pending change: the key and its new value, or null for a removal.
  struct Change {
    const std::string* key;
    const PrefValue* value;
  };

  // Opens or creates the file and reads every well-formed row into `rows`.
  // A damaged file is moved aside (logged) and a fresh one created; a file
  // that may be read but not written is opened read-only; returns null when
  // no file can be used at this path (logged as an error). `problem` says why
  // progress cannot be saved, when it cannot.
  static std::unique_ptr<PrefsDatabase> Open(const std::string& path, std::vector<Row>& rows,
                                             std::string* movedAsideTo = nullptr, std::string* problem = nullptr);
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // One transaction: optionally remove every row, then apply the changes.
  // On failure nothing is applied and `error` says why.
  bool Commit(bool clearAll, const std::vector<Change>& changes, std::string& error);

  // SQLite would copy the write-ahead log back into the file (a checkpoint,
  // a few milliseconds of syncing) inside whichever commit filled it past
  // 1000 pages: a frame of play could pay for it. Here a commit never does,
  // unless the log has grown past kForcedCheckpointPages; the store asks for
  // checkpoints where a long frame is expected (see PreferenceStore::CheckpointIfDue).
  static constexpr int kCheckpointPages = 1000;
  static constexpr int kForcedCheckpointPages = 20000;  // about 20 MB of log
  int walPages() const { return walPages_; }
  // Copies the log into the file; false (and why) when it could not.
  bool Checkpoint(std::string& error);

  const std::string& Path() const { return path_; }
  bool ReadOnly() const { return readOnly_; }

  // The name an unusable file is moved to: <path>.corrupt-YYYYMMDD-HHMMSS,
  // with -1, -2, ... added when that name (or its -wal/-shm) is taken.
  static std::string AsideName(const std::string& path);

 private:
  PrefsDatabase(std::string path, sqlite3* db);

  std::string path_;
  sqlite3* db_ = nullptr;
  bool readOnly_ = false;  // every commit fails
  int walPages_ = 0;       // pages in the write-ahead log after the last commit
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
};

}  // namespace sniper
