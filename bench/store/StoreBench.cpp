// Preference store costs: flushed writes (set + Save each) against raw
// prepared SQLite statements doing the same commits on the same kind of
// file, reads against a prepared SELECT, and opening a filled store.
//
// What a frame may be blocked by (no more than 4 ms):
// - BM_SaveBurst: 50 set + Save pairs in one frame, as a purchase or a reward
//   that writes cash, an unlock and a dozen upgrade keys does, one after the
//   other, each flushed.
// - BM_CheckpointCommit: 5,000 commits of a long session, the slowest and the
//   median. SQLite on its own copies the write-ahead log back into the file
//   (a checkpoint) inside the commit that fills it past 1000 pages; the store
//   leaves that to CheckpointIfDue at a scene change, measured by
//   BM_StoreCheckpoint. The baseline is SQLite's own: a raw file set up as
//   the store's with its automatic checkpoint left on (BM_RawCheckpointCommit),
//   and a checkpoint of a thousand pages asked for by hand (BM_RawCheckpoint).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// One iteration is 1000 writes, so a result in milliseconds reads directly as microseconds per
// write: 12 ms means 12 us each.
constexpr int kWritesPerRun = 1000;
constexpr int kKeys = 200;

// Owns a temporary directory for one benchmark. Declare it before the store or database that uses
// it: locals are destroyed in reverse, so the files are closed before the directory is removed.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (fs::temp_directory_path() / "sniper-bench-XXXXXX").string();
    // mkdtemp fills in the X's inside tmpl itself, so tmpl then holds the real name; on failure
    // path is empty.
    path = mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~ScratchDir() {
    // The error_code overload keeps a failed clean-up from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string path;
};

// Built once, so no timed loop pays for making strings, and kept for the whole run, which the
// SQLITE_STATIC bindings below rely on. Key 10 is "upgradeId3_3_10".
const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (int i = 0; i < kKeys; ++i) k.push_back("upgradeId3_" + std::to_string(i % 7) + "_" + std::to_string(i));
    return k;
  }();
  return keys;
}

void BM_StoreFlushedWrites(benchmark::State& state) {
  ScratchDir dir;
  auto store = sniper::PreferenceStore::Open(dir.path);
  if (!store->IsPersistent()) return state.SkipWithError("store did not open");
  // n keeps counting across iterations, so each of the 200 keys is written five times per
  // iteration, with a new value every time.
  int n = 0;
  for (auto _ : state) {
    for (int i = 0; i < kWritesPerRun; ++i, ++n) {
      store->SetInt(Keys()[n % kKeys], n);
      if (!store->Save()) return state.SkipWithError("save failed");
    }
  }
}
BENCHMARK(BM_StoreFlushedWrites)->Unit(benchmark::kMillisecond);

// The same file set-up as the store (page size, exclusive lock, WAL,
// synchronous=NORMAL, same table), one autocommit upsert per write.
struct RawDb {
  explicit RawDb(const std::string& path) {
    sqlite3_open(path.c_str(), &db);
    // The page size comes first because SQLite cannot change it once the database is in WAL mode.
    sqlite3_exec(db,
                 "PRAGMA page_size=1024; PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                 "ivalue INTEGER, svalue TEXT) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    // The key is the primary key, so a repeated write replaces its row and the table stays at 200
    // rows.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, ivalue, svalue) VALUES(?1, 0, ?2, NULL)", -1,
                       &upsert, nullptr);
    sqlite3_prepare_v2(db, "SELECT type, ivalue FROM prefs WHERE key = ?1", -1, &select, nullptr);
  }
  ~RawDb() {
    // Statements go before the connection: sqlite3_close refuses to close while any are still
    // open.
    sqlite3_finalize(upsert);
    sqlite3_finalize(select);
    sqlite3_close(db);
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;
};

void BM_RawFlushedWrites(benchmark::State& state) {
  ScratchDir dir;
  RawDb raw(dir.path + "/prefs.db");
  int n = 0;
  for (auto _ : state) {
    for (int i = 0; i < kWritesPerRun; ++i, ++n) {
      const std::string& key = Keys()[n % kKeys];
      sqlite3_bind_text(raw.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(raw.upsert, 2, n);
      if (sqlite3_step(raw.upsert) != SQLITE_DONE) return state.SkipWithError(sqlite3_errmsg(raw.db));
      // A statement must be reset before it can be bound again for the next key.
      sqlite3_reset(raw.upsert);
    }
  }
}
BENCHMARK(BM_RawFlushedWrites)->Unit(benchmark::kMillisecond);

void BM_StoreGetInt(benchmark::State& state) {
  ScratchDir dir;
  {
    // The inner block ends the filler's life before the second open, so the two do not hold the
    // directory together and the reads go to a freshly opened store.
    auto filler = sniper::PreferenceStore::Open(dir.path);
    for (int i = 0; i < kKeys; ++i) filler->SetInt(Keys()[i], i);
  }
  auto store = sniper::PreferenceStore::Open(dir.path);
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(Keys()[n++ % kKeys], -1));
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kNanosecond);

void BM_RawGetInt(benchmark::State& state) {
  ScratchDir dir;
  RawDb raw(dir.path + "/prefs.db");
  for (int i = 0; i < kKeys; ++i) {
    sqlite3_bind_text(raw.upsert, 1, Keys()[i].data(), static_cast<int>(Keys()[i].size()), SQLITE_STATIC);
    sqlite3_bind_int(raw.upsert, 2, i);
    sqlite3_step(raw.upsert);
    sqlite3_reset(raw.upsert);
  }
  int n = 0;
  for (auto _ : state) {
    const std::string& key = Keys()[n++ % kKeys];
    sqlite3_bind_text(raw.select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int value = -1;
    // A missing row or a type other than 0 leaves -1, the same fallback the store's benchmark
    // passes to GetInt.
    if (sqlite3_step(raw.select) == SQLITE_ROW && sqlite3_column_int(raw.select, 0) == 0)
      value = sqlite3_column_int(raw.select, 1);
    sqlite3_reset(raw.select);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_RawGetInt)->Unit(benchmark::kNanosecond);

void BM_SaveBurst(benchmark::State& state) {
  ScratchDir dir;
  auto store = sniper::PreferenceStore::Open(dir.path);
  if (!store->IsPersistent()) return state.SkipWithError("store did not open");
  int n = 0;
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i, ++n) {
      store->SetInt(Keys()[n % kKeys], n);
      if (!store->Save()) return state.SkipWithError("save failed");
    }
  }
}
BENCHMARK(BM_SaveBurst)->Unit(benchmark::kMicrosecond);

void BM_CheckpointCommit(benchmark::State& state) {
  ScratchDir dir;
  auto store = sniper::PreferenceStore::Open(dir.path);
  if (!store->IsPersistent()) return state.SkipWithError("store did not open");
  std::vector<double> ms;
  ms.reserve(20000);
  int n = 0;
  for (auto _ : state) {
    store->SetInt(Keys()[n % kKeys], n);
    ++n;
    const auto t0 = std::chrono::steady_clock::now();
    if (!store->Save()) return state.SkipWithError("save failed");
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_CheckpointCommit)->Unit(benchmark::kMicrosecond)->Iterations(5000);

void BM_RawCheckpointCommit(benchmark::State& state) {
  ScratchDir dir;
  RawDb raw(dir.path + "/prefs.db");
  std::vector<double> ms;
  ms.reserve(20000);
  int n = 0;
  for (auto _ : state) {
    const std::string& key = Keys()[n % kKeys];
    sqlite3_bind_text(raw.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(raw.upsert, 2, n++);
    const auto t0 = std::chrono::steady_clock::now();
    sqlite3_step(raw.upsert);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    sqlite3_reset(raw.upsert);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_RawCheckpointCommit)->Unit(benchmark::kMicrosecond)->Iterations(5000);

void BM_StoreCheckpoint(benchmark::State& state) {
  ScratchDir dir;
  auto store = sniper::PreferenceStore::Open(dir.path);
  if (!store->IsPersistent()) return state.SkipWithError("store did not open");
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 1000; ++i, ++n) {
      store->SetInt(Keys()[n % kKeys], n);
      store->Save();
    }
    state.ResumeTiming();
    if (!store->CheckpointIfDue()) return state.SkipWithError("checkpoint failed");
  }
}
BENCHMARK(BM_StoreCheckpoint)->Unit(benchmark::kMicrosecond)->Iterations(5);

void BM_RawCheckpoint(benchmark::State& state) {
  ScratchDir dir;
  RawDb raw(dir.path + "/prefs.db");
  sqlite3_exec(raw.db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 1000; ++i, ++n) {
      const std::string& key = Keys()[n % kKeys];
      sqlite3_bind_text(raw.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(raw.upsert, 2, n);
      sqlite3_step(raw.upsert);
      sqlite3_reset(raw.upsert);
    }
    state.ResumeTiming();
    sqlite3_exec(raw.db, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
  }
}
BENCHMARK(BM_RawCheckpoint)->Unit(benchmark::kMicrosecond)->Iterations(5);

// Opening reads and checks the whole file, so it is measured with a store
// of the size the game reaches (a few hundred keys).
void BM_StoreOpen(benchmark::State& state) {
  ScratchDir dir;
  {
    auto filler = sniper::PreferenceStore::Open(dir.path);
    for (int i = 0; i < state.range(0); ++i) filler->SetString("key" + std::to_string(i), "Unlocked");
  }
  // The opened store is a temporary that goes at the end of the statement, so each pass covers
  // letting go of it as well as opening it.
  for (auto _ : state) benchmark::DoNotOptimize(sniper::PreferenceStore::Open(dir.path)->Count());
}
BENCHMARK(BM_StoreOpen)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
