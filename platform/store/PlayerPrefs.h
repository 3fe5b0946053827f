#pragma once
// The game's view of the preference store: string keys to 32-bit ints,
// 32-bit floats and strings. Reading a key stored with another type returns
// the default. Set* writes are visible at once and reach disk at the next
// Save() (a durable commit) or an orderly shutdown.
#include <string>

namespace sniper {

class PreferenceStore;

class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();

  // The store behind the static calls. With none set, an in-memory store is
  // used so that code and tests without a data folder still work.
  static void SetStore(PreferenceStore* store);
  static PreferenceStore& Store();

 private:
  friend class PreferenceStore;
  // Called by a store as it goes away, so the facade never calls a dead one.
  static void Forget(PreferenceStore* store);
};

}  // namespace sniper
