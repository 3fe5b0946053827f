#pragma once
// One stored value: its key text, its type and the value read when the key is
// absent. Every read goes to the preference store; nothing is cached. Set()
// writes without flushing; the caller decides whether the write must be
// durable at once (PlayerPrefs::Save()).
#include <string>

namespace sniper {

template <typename T>
struct PrefKey {
  std::string key;
  T absent{};

  T Get() const;
  // The same key read with another default, for the few keys that two
  // screens read with different defaults.
  T GetOr(const T& otherDefault) const;
  void Set(const T& value) const;
  bool Exists() const;
  void Delete() const;
};

using IntKey = PrefKey<int>;
using FloatKey = PrefKey<float>;
using StringKey = PrefKey<std::string>;

// Sum of a stored 32-bit value and a change; saturates at the int limits
// instead of overflowing (a hand-edited store may hold values near them).
int SaturatingAdd(int stored, int change);

extern template struct PrefKey<int>;
extern template struct PrefKey<float>;
extern template struct PrefKey<std::string>;

}  // namespace sniper
