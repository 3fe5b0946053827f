#include "platform/store/PrefsDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/StdCompat.h"

namespace sniper {

namespace fs = std::filesystem;

namespace {

// Column `type` of the prefs table.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// Bad rows are reported one by one up to this many, then as a count.
constexpr int kMaxBadRowLines = 10;

// How long opening or a commit waits for another process holding the file.
constexpr int kBusyTimeoutMs = 1000;

// One b-tree keyed by name (no rowid table plus index), so a one-key commit
// writes a single page to the journal.
const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, svalue TEXT) "
    "WITHOUT ROWID";
// Small pages: a commit journals whole pages, and rows are small.
const char* kPageSize = "PRAGMA page_size=1024";

enum class OpenResult {
  Ok,
  Unusable,     // the file itself is bad: move it aside and start again
  Unavailable,  // the file may be fine but cannot be used now (locked, I/O, no space): leave it alone
};

bool Exists(const std::string& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

OpenResult Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
      return OpenResult::Unusable;
    default:
      return OpenResult::Unavailable;
  }
}

std::string Message(sqlite3* db, int rc) {
  std::string m = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return m;
}

// Runs `sql`, handing each result row to `row`.
template <typename RowFn>
int Query(sqlite3* db, const char* sql, RowFn&& row) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) row(s);
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* s, int col) {
  const unsigned char* t = sqlite3_column_text(s, col);
  return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, col)) : std::string();
}

// Steps a statement that returns no rows and makes it ready for reuse.
bool Run(sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  return rc == SQLITE_DONE;
}

}  // namespace

PrefsDatabase::PrefsDatabase(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

PrefsDatabase::~PrefsDatabase() {
  for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, remove_, clear_}) sqlite3_finalize(s);
  // The last connection to close checkpoints the WAL into the main file.
  sqlite3_close_v2(db_);
}

namespace {

struct Attempt {
  OpenResult result = OpenResult::Ok;
  std::string why;
};

Attempt Fail(OpenResult r, std::string why) { return {r, std::move(why)}; }

Attempt FailRc(sqlite3* db, int rc, const std::string& during) {
  return Fail(Classify(rc), during + ": " + Message(db, rc));
}

// Reads the rows, skipping (and reporting) the ones this game cannot read.
// They stay in the file untouched unless their key is written again.
Attempt LoadRows(sqlite3* db, const std::string& path, std::vector<PrefsDatabase::Row>& rows) {
  int bad = 0;
  auto report = [&](const std::string& key, const std::string& what) {
    if (++bad <= kMaxBadRowLines) Log::Warning(Str(path, ": key \"", key, "\": ", what, "; ignored"));
  };
  int rc = Query(db, "SELECT key, type, ivalue, svalue FROM prefs", [&](sqlite3_stmt* s) {
    std::string key = ColumnText(s, 0);
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return report(key, "key is not text");
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return report(key, "type is not an integer");
    const bool hasInt = sqlite3_column_type(s, 2) == SQLITE_INTEGER;
    const std::int64_t iv = sqlite3_column_int64(s, 2);
    switch (sqlite3_column_int64(s, 1)) {
      case kTypeInt:
        if (!hasInt || iv < std::numeric_limits<std::int32_t>::min() || iv > std::numeric_limits<std::int32_t>::max())
          return report(key, "int value missing or outside 32 bits");
        rows.push_back({std::move(key), PrefValue(static_cast<std::int32_t>(iv))});
        return;
      case kTypeFloat:
        if (!hasInt || iv < 0 || iv > std::numeric_limits<std::uint32_t>::max())
          return report(key, "float bit pattern missing or outside 32 bits");
        rows.push_back({std::move(key), PrefValue(BitCast<float>(static_cast<std::uint32_t>(iv)))});
        return;
      case kTypeString:
        if (sqlite3_column_type(s, 3) != SQLITE_TEXT) return report(key, "string value missing");
        rows.push_back({std::move(key), PrefValue(ColumnText(s, 3))});
        return;
      default:
        return report(key, Str("unknown type ", sqlite3_column_int64(s, 1)));
    }
  });
  if (bad > kMaxBadRowLines) Log::Warning(Str(path, ": ", bad, " unreadable rows ignored in all"));
  if (rc != SQLITE_OK) return FailRc(db, rc, "reading rows");
  return {};
}

// Accepts an empty database or one holding exactly our table with our
// columns. Reads only: a file that is rejected must stay as it was.
Attempt CheckSchema(sqlite3* db, bool& empty) {
  std::vector<std::string> objects;
  int rc = Query(db, "SELECT type, name FROM sqlite_schema ORDER BY name", [&](sqlite3_stmt* s) {
    objects.push_back(ColumnText(s, 0) + " " + ColumnText(s, 1));
  });
  if (rc != SQLITE_OK) return FailRc(db, rc, "reading the schema");
  empty = objects.empty();
  if (empty) return {};
  // Indexes someone added to our table change nothing we read or write.
  std::erase_if(objects, [](const std::string& o) { return o.rfind("index ", 0) == 0 && o.find("sqlite_autoindex") == std::string::npos; });
  if (objects != std::vector<std::string>{"table prefs"}) {
    std::string list;
    for (auto& o : objects) list += (list.empty() ? "" : ", ") + o;
    return Fail(OpenResult::Unusable, "unexpected schema: " + list);
  }
  struct Col {
    std::string name;
    bool pk;
  };
  std::vector<Col> cols;
  rc = Query(db, "PRAGMA table_info(prefs)",
             [&](sqlite3_stmt* s) { cols.push_back({ColumnText(s, 1), sqlite3_column_int(s, 5) == 1}); });
  if (rc != SQLITE_OK) return FailRc(db, rc, "reading the table layout");
  auto has = [&](const char* name, bool pk) {
    for (auto& c : cols)
      if (c.name == name) return c.pk == pk;
    return false;
  };
  if (!has("key", true) || !has("type", false) || !has("ivalue", false) || !has("svalue", false))
    return Fail(OpenResult::Unusable, "table prefs lacks the columns key (primary key), type, ivalue, svalue");
  return {};
}

}  // namespace

namespace {

Attempt TryOpen(const std::string& path, sqlite3*& out, std::vector<PrefsDatabase::Row>& rows, bool readOnly) {
  rows.clear();
  // SQLite throws away a journal that has no database next to it; that file
  // is the player's data, so it goes aside instead.
  std::error_code ec;
  const auto walSize = fs::file_size(path + "-wal", ec);
  if (!ec && walSize > 0) {
    const bool noDb = !Exists(path) || (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0);
    if (noDb) return Fail(OpenResult::Unusable, "a journal without its database");
  }
  if (Exists(path) && !fs::is_regular_file(path, ec)) return Fail(OpenResult::Unusable, "not a regular file");
  sqlite3* db = nullptr;
  // Read-only with no journal to replay, the file is opened as immutable:
  // SQLite then needs no lock or shared-memory file beside it, which a
  // read-only folder could not hold.
  std::string name = path;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (readOnly) {
    flags = SQLITE_OPEN_READONLY;
    const auto wal = fs::file_size(path + "-wal", ec);
    if (ec || wal == 0) {
      name = "file:";
      for (char c : path) {
        if (c == '%' || c == '?' || c == '#') name += Str('%', "0123456789ABCDEF"[(c >> 4) & 15], "0123456789ABCDEF"[c & 15]);
        else name += c;
      }
      name += "?immutable=1";
      flags |= SQLITE_OPEN_URI;
    }
  }
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  auto fail = [&](Attempt a) {
    sqlite3_close_v2(db);
    rows.clear();
    return a;
  };
  if (rc != SQLITE_OK) {
    Attempt a = FailRc(db, rc, "opening");
    // Nothing there means the folder is the trouble, not a file of ours.
    if (!Exists(path)) a.result = OpenResult::Unavailable;
    return fail(a);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Until the checks pass, closing must leave the files exactly as found:
  // no checkpoint into the database, no removal of the journal.
  auto keepFilesAsTheyAre = [&](int on) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on, nullptr);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &on);
  };
  keepFilesAsTheyAre(1);
  // The game is the only user of its file. Holding the lock for the whole
  // session keeps the WAL index in process memory (no shared-memory file and
  // no lock calls per commit, about half the cost of a commit) and makes a
  // second running copy of the game fall back to memory instead of mixing
  // its writes into ours.
  rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(FailRc(db, rc, "setting the locking mode"));

  // Nothing is written before the file has passed every check. The first
  // read shows whether this is a database at all.
  std::string check;
  rc = Query(db, "PRAGMA integrity_check", [&](sqlite3_stmt* s) {
    if (check.size() < 400) check += (check.empty() ? "" : "; ") + ColumnText(s, 0);
  });
  if (rc != SQLITE_OK) return fail(FailRc(db, rc, "reading the file"));
  if (check != "ok") return fail(Fail(OpenResult::Unusable, "integrity check failed: " + check));
  bool empty = false;
  Attempt a = CheckSchema(db, empty);
  if (a.result != OpenResult::Ok) return fail(a);
  if (readOnly || sqlite3_db_readonly(db, "main") == 1) {
    // Read as it is, journal included, and never written.
    if (!readOnly) return fail(Fail(OpenResult::Unavailable, "the file cannot be written"));
    a = LoadRows(db, path, rows);
    if (a.result != OpenResult::Ok) return fail(a);
    out = db;
    return {};
  }
  keepFilesAsTheyAre(0);

  if (empty) {
    rc = sqlite3_exec(db, kPageSize, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(FailRc(db, rc, "setting the page size"));
  }
  std::string mode;
  rc = Query(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
  if (rc != SQLITE_OK) return fail(FailRc(db, rc, "setting the journal mode"));
  // In WAL mode a commit with synchronous=NORMAL has reached the OS when it
  // returns, so it survives the process being killed; a power cut may roll
  // back the last commits but never corrupts the file. Where WAL is not
  // available (some network file systems) the rollback journal with a full
  // sync keeps the same promise.
  const char* sync = mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL";
  rc = sqlite3_exec(db, sync, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(FailRc(db, rc, "setting the sync mode"));

  if (empty) {
    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(FailRc(db, rc, "creating the table"));
  }
  a = LoadRows(db, path, rows);
  if (a.result != OpenResult::Ok) return fail(a);
  out = db;
  return {};
}

// Moves the file and its WAL companions to `aside`. The companions go first:
// a stale WAL left next to a fresh database could be replayed into it.
bool MoveAside(const std::string& path, const std::string& aside, std::string& error) {
  std::vector<std::pair<std::string, std::string>> moved;
  for (const char* suffix : {"-wal", "-shm", ""}) {
    std::string from = path + suffix, to = aside + suffix;
    if (!Exists(from)) continue;
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
      error = Str("cannot move ", from, " to ", to, ": ", ec.message());
      for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        std::error_code ignored;
        fs::rename(it->second, it->first, ignored);
      }
      return false;
    }
    moved.emplace_back(from, to);
  }
  return true;
}

}  // namespace

std::string PrefsDatabase::AsideName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".corrupt-" + stamp;
  auto taken = [](const std::string& p) { return Exists(p) || Exists(p + "-wal") || Exists(p + "-shm"); };
  std::string name = base;
  for (int n = 1; taken(name); ++n) name = Str(base, "-", n);
  return name;
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::Open(const std::string& path, std::vector<Row>& rows,
                                                   std::string* movedAsideTo, std::string* problem) {
  sqlite3* db = nullptr;
  // A file we may not read or write is the player's, whole: it is left where
  // it is, never taken for a damaged one. Read-only, it is read as it stands.
  std::error_code ec;
  const bool regular = fs::is_regular_file(path, ec);
  if (regular && ::access(path.c_str(), R_OK) != 0) {
    const std::string why = Str(path, " cannot be read (", std::strerror(errno), ")");
    Log::Error(Str("Preference store ", why, "; progress is not shown and cannot be saved this run"));
    if (problem) *problem = why;
    return nullptr;
  }
  const std::string folder = fs::path(path).parent_path().string();
  const bool readOnly =
      regular && (::access(path.c_str(), W_OK) != 0 || ::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0);
  Attempt a = TryOpen(path, db, rows, readOnly);
  if (a.result == OpenResult::Ok && readOnly) {
    const std::string why = Str(path, " is read-only");
    Log::Error(Str("Preference store ", why, ": progress is shown but cannot be saved"));
    if (problem) *problem = why;
    std::unique_ptr<PrefsDatabase> store(new PrefsDatabase(path, db));
    store->readOnly_ = true;
    return store;
  }
  if (a.result == OpenResult::Unavailable) {
    Log::Error(Str("Preference store ", path, " cannot be used now (", a.why,
                   "); preferences of this run will not be kept"));
    if (problem) *problem = Str(path, " cannot be used now (", a.why, ")");
    return nullptr;
  }
  if (a.result == OpenResult::Unusable) {
    std::string aside = AsideName(path), error;
    if (!MoveAside(path, aside, error)) {
      Log::Error(Str("Preference store ", path, " is unusable (", a.why, ") and ", error,
                     "; preferences of this run will not be kept"));
      if (problem) *problem = Str(path, " is unusable (", a.why, ") and ", error);
      return nullptr;
    }
    Log::Warning(Str("Preference store ", path, " is unusable (", a.why, "); moved it to ", aside,
                     " and started with empty preferences"));
    if (movedAsideTo) *movedAsideTo = aside;
    a = TryOpen(path, db, rows, false);
    if (a.result != OpenResult::Ok) {
      Log::Error(Str("Preference store ", path, " cannot be created (", a.why,
                     "); preferences of this run will not be kept"));
      if (problem) *problem = Str(path, " cannot be created (", a.why, ")");
      return nullptr;
    }
  }
  std::unique_ptr<PrefsDatabase> store(new PrefsDatabase(path, db));
  // Our own hook after each commit in WAL mode: it replaces SQLite's
  // automatic checkpoint, and tells how long the log is.
  sqlite3_wal_hook(
      db,
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<PrefsDatabase*>(self)->walPages_ = pages;
        return SQLITE_OK;
      },
      store.get());
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&store->begin_, "BEGIN IMMEDIATE"},
      {&store->commit_, "COMMIT"},
      {&store->rollback_, "ROLLBACK"},
      {&store->upsert_, "INSERT OR REPLACE INTO prefs(key, type, ivalue, svalue) VALUES(?1, ?2, ?3, ?4)"},
      {&store->remove_, "DELETE FROM prefs WHERE key = ?1"},
      {&store->clear_, "DELETE FROM prefs"},
  };
  for (auto& s : statements) {
    int rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) {
      Log::Error(Str("Preference store ", path, ": cannot prepare \"", s.sql, "\": ", sqlite3_errmsg(db),
                     "; preferences of this run will not be kept"));
      rows.clear();
      return nullptr;
    }
  }
  return store;
}

bool PrefsDatabase::Commit(bool clearAll, const std::vector<Change>& changes, std::string& error) {
  if (readOnly_) {
    error = "the file is read-only";
    return false;
  }
  auto failed = [&](const char* during) {
    error = Str(during, ": ", sqlite3_errmsg(db_));
    if (!sqlite3_get_autocommit(db_)) Run(rollback_);
    return false;
  };
  // A lone change is one statement, atomic by itself: no explicit
  // transaction, which is most of the cost of the common save-after-set.
  const bool single = !clearAll && changes.size() == 1;
  if (!single && !Run(begin_)) return failed("begin");
  if (clearAll && !Run(clear_)) return failed("delete all");
  for (const Change& c : changes) {
    const std::string& key = *c.key;
    if (!c.value) {
      sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (!Run(remove_)) return failed("delete");
      continue;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (auto* i = std::get_if<std::int32_t>(c.value)) {
      sqlite3_bind_int(upsert_, 2, kTypeInt);
      sqlite3_bind_int64(upsert_, 3, *i);
      sqlite3_bind_null(upsert_, 4);
    } else if (auto* f = std::get_if<float>(c.value)) {
      // The bit pattern, not a REAL: SQLite turns NaN into NULL, and this way
      // every float (NaN payloads, -0, infinities) reads back exactly.
      sqlite3_bind_int(upsert_, 2, kTypeFloat);
      sqlite3_bind_int64(upsert_, 3, BitCast<std::uint32_t>(*f));
      sqlite3_bind_null(upsert_, 4);
    } else {
      const std::string& s = std::get<std::string>(*c.value);
      sqlite3_bind_int(upsert_, 2, kTypeString);
      sqlite3_bind_null(upsert_, 3);
      sqlite3_bind_text(upsert_, 4, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    if (!Run(upsert_)) return failed("write");
  }
  if (!single && !Run(commit_)) return failed("commit");
  if (walPages_ >= kForcedCheckpointPages) {
    std::string why;
    if (!Checkpoint(why)) Log::Warning(Str("Preference store ", path_, ": checkpoint failed (", why, ")"));
  }
  return true;
}

bool PrefsDatabase::Checkpoint(std::string& error) {
  if (readOnly_) return true;
  int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  walPages_ = 0;  // the next commit starts the log again
  return true;
}

}  // namespace sniper
