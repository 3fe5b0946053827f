/*
 * Keeps preferences in a map in memory that answers the reads, and saves changes to a database
 * file on request. Each write updates the map, marks its key as pending where a file is or should
 * have been behind the store, and then tells the listeners. Save and Close hand the pending keys
 * with their current values to one commit. Batches put off saves until the outermost one ends.
 * Without a usable file the store still works for the run, and problem_ tells a failed open from a
 * plain in-memory store.
 */
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsDatabase.h"

namespace sniper {

namespace fs = std::filesystem;

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
  // Last chance to commit: a failure here can only be logged.
  Close();
  // The facade must not keep calling a store that is gone.
  PlayerPrefs::Forget(this);
}

std::string PreferenceStore::DefaultDir() {
  // Relative XDG paths are invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "sniper").string();
  const char* home = std::getenv("HOME");
  if (home && home[0]) return (fs::path(home) / ".local" / "share" / "sniper").string();
  return {};
}

// Never returns null: on failure the caller gets a store that works in memory.
std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& dir) {
  auto store = std::make_unique<PreferenceStore>();
  const std::string folder = dir.empty() ? DefaultDir() : dir;
  if (folder.empty()) {
    Log::Error("Preference store: no data folder (neither XDG_DATA_HOME nor HOME is set); preferences of this run will not be kept");
    // problem_ stays empty here, so changes are not tracked as pending and Save succeeds with
    // nothing to do. The failure below sets it, which makes saves of pending changes fail.
    return store;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) {
    Log::Error(Str("Preference store: cannot use data folder ", folder, " (",
                   ec ? ec.message() : std::string("not a directory"), "); preferences of this run will not be kept"));
    store->problem_ = Str("the data folder ", folder, " cannot be used");
    return store;
  }
  const std::string path = (fs::path(folder) / kFileName).string();
  std::vector<PrefsDatabase::Row> rows;
  store->db_ = PrefsDatabase::Open(path, rows, &store->movedAside_, &store->problem_);
  if (!store->db_) return store;
  store->readOnly_ = store->db_->ReadOnly();
  store->filePath_ = path;
  store->values_.reserve(rows.size());
  // If a key came twice, the later row would win.
  for (auto& r : rows) store->values_.insert_or_assign(std::move(r.key), std::move(r.value));
  return store;
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

// True whatever the stored type, so a key can exist while a getter of another type returns its
// default.
bool PreferenceStore::HasKey(const std::string& key) const { return values_.contains(key); }

std::vector<std::pair<std::string, PrefValue>> PreferenceStore::Entries() const {
  std::vector<std::pair<std::string, PrefValue>> out(values_.begin(), values_.end());
  // The map has no useful order; sorting by key makes the result repeatable.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

void PreferenceStore::Put(const std::string& key, PrefValue value) {
  values_.insert_or_assign(key, std::move(value));
  // Kept as pending also where it can never be saved, so that the end of the
  // run knows progress was lost.
  if (db_ || !problem_.empty()) dirty_.insert(key);
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  Put(key, PrefValue(std::int32_t{value}));
  PrefWrite w;
  w.kind = PrefWriteKind::Int;
  w.key = key;
  w.intValue = value;
  Notify(w);
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
  Put(key, PrefValue(value));
  PrefWrite w;
  w.kind = PrefWriteKind::Float;
  w.key = key;
  w.floatValue = value;
  Notify(w);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  Put(key, PrefValue(value));
  PrefWrite w;
  w.kind = PrefWriteKind::String;
  w.key = key;
  w.stringValue = value;
  Notify(w);
}

void PreferenceStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  // The key stays pending though its value is gone: CommitPending finds no value for it and passes
  // null, which marks a deletion. Listeners are told even if the key did not exist.
  if (db_ || !problem_.empty()) dirty_.insert(key);
  PrefWrite w;
  w.kind = PrefWriteKind::Delete;
  w.key = key;
  Notify(w);
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  // The wipe covers earlier pending keys, so they are dropped. Keys written afterwards become
  // pending again, so a commit with clearAll_ means wipe first, then the changes.
  dirty_.clear();
  if (db_ || !problem_.empty()) clearAll_ = true;
  PrefWrite w;
  w.kind = PrefWriteKind::DeleteAll;
  Notify(w);
}

bool PreferenceStore::CommitPending(std::string& error) {
  if (PendingChanges() == 0) return true;
  if (!db_ || readOnly_) {
    error = problem_.empty() ? "no file" : problem_;
    // Having no file by choice is no failure; having a recorded problem is.
    return problem_.empty();
  }
  std::vector<PrefsDatabase::Change> changes;
  changes.reserve(dirty_.size());
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    // The change points into dirty_ and values_, so neither may be modified until Commit returns.
    changes.push_back({&key, it == values_.end() ? nullptr : &it->second});
  }
  if (!db_->Commit(clearAll_, changes, error)) return false;
  // Reached only after a successful commit; a failed one leaves everything pending for the next
  // attempt.
  dirty_.clear();
  clearAll_ = false;
  return true;
}

bool PreferenceStore::Save() {
  // Inside a batch true means only that the save is noted: nothing is written yet and no Flush is
  // sent.
  if (batchDepth_ > 0) {
    saveWanted_ = true;
    return true;
  }
  std::string error;
  const bool ok = CommitPending(error);
  // A store that can never save was reported once, at open.
  if (!ok && problem_.empty())
    Log::Error(Str("Preference store ", filePath_, ": save failed (", error, "); ", PendingChanges(),
                   " changes kept for the next save"));
  // Flush is sent after a failure too, and when nothing was pending.
  PrefWrite w;
  w.kind = PrefWriteKind::Flush;
  w.flushOk = ok;
  Notify(w);
  return ok;
}

bool PreferenceStore::CheckpointIfDue() {
  // A checkpoint that is not due, or not possible, counts as success.
  if (!db_ || readOnly_ || db_->walPages() < PrefsDatabase::kCheckpointPages) return true;
  std::string error;
  if (db_->Checkpoint(error)) return true;
  Log::Warning(Str("Preference store ", filePath_, ": checkpoint failed (", error, ")"));
  return false;
}

bool PreferenceStore::Close(std::string* why) {
  // An open batch must not hold back the final commit. CommitPending is called directly, so
  // listeners get no Flush from closing.
  batchDepth_ = 0;
  saveWanted_ = false;
  std::string error;
  const bool ok = CommitPending(error);
  if (!ok) {
    Log::Error(Str("Preference store ", filePath_.empty() ? problem_ : filePath_, ": closing without saving ",
                   PendingChanges(), " changes (", error, ")"));
    if (why) *why = error;
  }
  // Pending changes are dropped even after a failure, so a second Close, such as the destructor's,
  // finds nothing to do and succeeds. The values stay readable.
  dirty_.clear();
  clearAll_ = false;
  db_.reset();
  problem_.clear();  // from here on a plain in-memory store
  readOnly_ = false;
  return ok;
}

void PreferenceStore::BeginBatch() { ++batchDepth_; }

bool PreferenceStore::EndBatch() {
  // An EndBatch without its BeginBatch is ignored, so the depth cannot go negative.
  if (batchDepth_ == 0) return true;
  // With two nested batches and three saves inside, the first EndBatch returns here and the second
  // saves once.
  if (--batchDepth_ > 0 || !saveWanted_) return true;
  saveWanted_ = false;
  return Save();
}

int PreferenceStore::AddWriteListener(WriteListener listener) {
  // Ids are not reused, so Notify cannot mistake a new listener for one removed during its walk.
  int id = nextListenerId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void PreferenceStore::RemoveWriteListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void PreferenceStore::Notify(const PrefWrite& write) {
  if (listeners_.empty()) return;
  // Listeners may add or remove listeners while being called: walk the ids
  // known now, skip the ones removed meanwhile, and call a copy.
  std::vector<int> ids;
  ids.reserve(listeners_.size());
  for (const Listener& l : listeners_) ids.push_back(l.id);
  for (int id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end()) continue;
    // A listener that removes itself would otherwise destroy the function while it runs.
    WriteListener fn = it->fn;
    try {
      // The change is already in the map, so a throwing listener must neither fail the write nor
      // keep the remaining listeners from hearing of it. A listener that writes starts a nested
      // Notify, which finishes before this walk goes on.
      fn(write);
    } catch (const std::exception& e) {
      Log::Error(Str("Preference write listener failed on ", PrefWriteKindName(write.kind), " \"", write.key,
                     "\": ", e.what()));
    }
  }
}

}  // namespace sniper
