#pragma once
// The preference store: string keys to 32-bit ints, 32-bit floats and
// strings. Every value lives in memory; writes are also recorded as pending
// changes and reach the file in one transaction at Save() or at an orderly
// close. A store without a file (the default constructor) never persists.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/store/PrefWrite.h"

namespace sniper {

class PrefsDatabase;

class PreferenceStore {
 public:
  using WriteListener = std::function<void(const PrefWrite&)>;

  static constexpr const char* kFileName = "prefs.db";

  // In-memory store.
  PreferenceStore();
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Opens (creating as needed) <dir>/prefs.db; an empty dir means DefaultDir().
  // Never fails: a damaged file is moved aside and a fresh one started, a
  // read-only one is read and kept in memory from then on, and when no file
  // can be used at all the store is in-memory (all logged, and SaveProblem()
  // says why progress cannot be saved).
  static std::unique_ptr<PreferenceStore> Open(const std::string& dir = "");
  // $XDG_DATA_HOME/sniper, else $HOME/.local/share/sniper; empty if neither is set.
  static std::string DefaultDir();

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  // Every key with its value, sorted by key (a replay's starting save data).
  std::vector<std::pair<std::string, PrefValue>> Entries() const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Commits the pending changes durably. Returns false (logged) when the
  // commit failed; the changes then stay pending for the next Save.
  bool Save();
  // Copies the write-ahead log into the file when it has grown past a
  // thousand pages. A commit no longer does this itself (it would stall the
  // frame that saves): call it where a long frame is expected, such as a
  // scene change. True when nothing was due or it worked.
  bool CheckpointIfDue();

  // Saves and closes the file; the store then keeps working in memory only.
  // False when changes of this run could not be saved (logged, and why in
  // `error` when given).
  bool Close(std::string* error = nullptr);

  // Writes between BeginBatch and the matching EndBatch reach the file in one
  // commit: Save() inside a batch is held back, and the outermost EndBatch
  // saves once if any Save was asked for. A process killed at any point of
  // the batch leaves the file with all of it or none. Use PrefsTransaction.
  void BeginBatch();
  bool EndBatch();
  bool InBatch() const { return batchDepth_ > 0; }

  // Why changes of this run cannot reach the file (read-only, unreadable or
  // unusable file or folder), or empty when they can or no file was asked for.
  const std::string& SaveProblem() const { return problem_; }
  bool IsReadOnly() const { return db_ && readOnly_; }

  int AddWriteListener(WriteListener listener);
  void RemoveWriteListener(int id);

  bool IsPersistent() const { return db_ != nullptr && !readOnly_; }
  // The database file, or empty for an in-memory store.
  const std::string& FilePath() const { return filePath_; }
  // Where an unusable file was moved at open, or empty.
  const std::string& MovedAsidePath() const { return movedAside_; }
  std::size_t PendingChanges() const { return dirty_.size() + (clearAll_ ? 1 : 0); }
  std::size_t Count() const { return values_.size(); }

 private:
  void Put(const std::string& key, PrefValue value);
  bool CommitPending(std::string& error);
  void Notify(const PrefWrite& write);

  std::unordered_map<std::string, PrefValue> values_;
  std::unordered_set<std::string> dirty_;  // keys whose row must be written or removed
  bool clearAll_ = false;                  // every row goes before the dirty keys are written
  std::unique_ptr<PrefsDatabase> db_;
  std::string filePath_;
  std::string movedAside_;
  std::string problem_;
  bool readOnly_ = false;
  int batchDepth_ = 0;
  bool saveWanted_ = false;  // a Save() was held back by the batch
  struct Listener {
    int id;
    WriteListener fn;
  };
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace sniper
