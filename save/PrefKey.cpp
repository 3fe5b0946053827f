/*
 * Routes each typed key to the matching store call by overloading on the value type, which keeps
 * type-specific code out of the template members. Those members are const, even Set and Delete,
 * because a key object holds just a name and a default while the value lives in the store.
 */
#include "save/PrefKey.h"

#include <algorithm>
#include <climits>

#include "platform/store/PlayerPrefs.h"

namespace sniper {

namespace {
// These overloads must stay above the templates: for int and float, a call in a template finds
// only what is declared before it.
int Read(const std::string& key, int absent) { return PlayerPrefs::GetInt(key, absent); }
float Read(const std::string& key, float absent) { return PlayerPrefs::GetFloat(key, absent); }
std::string Read(const std::string& key, const std::string& absent) { return PlayerPrefs::GetString(key, absent); }
void Write(const std::string& key, int value) { PlayerPrefs::SetInt(key, value); }
void Write(const std::string& key, float value) { PlayerPrefs::SetFloat(key, value); }
void Write(const std::string& key, const std::string& value) { PlayerPrefs::SetString(key, value); }
}  // namespace

template <typename T>
T PrefKey<T>::Get() const {
  return Read(key, absent);
}

template <typename T>
T PrefKey<T>::GetOr(const T& otherDefault) const {
  return Read(key, otherDefault);
}

template <typename T>
void PrefKey<T>::Set(const T& value) const {
  Write(key, value);
}

template <typename T>
bool PrefKey<T>::Exists() const {
  return PlayerPrefs::HasKey(key);
}

template <typename T>
void PrefKey<T>::Delete() const {
  PlayerPrefs::DeleteKey(key);
}

int SaturatingAdd(int stored, int change) {
  // The sum of two ints fits in 64 bits, so it is exact before the clamp: 2147483647 + 1 becomes
  // 2147483648 and returns as 2147483647.
  long long sum = static_cast<long long>(stored) + change;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// The member bodies are visible only in this file, so a further value type needs its own Read and
// Write overloads and an instantiation here.
template struct PrefKey<int>;
template struct PrefKey<float>;
template struct PrefKey<std::string>;

}  // namespace sniper
