#pragma once
// Every attached component, listed by its concrete type, so that a lookup by
// type (FindObjectOfType and friends) reads the few components of the types
// that match instead of walking every object of the scene. Which concrete
// types match a queried type is found once per pair, from a listed instance
// through ComponentCast, and remembered.
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "platform/core/ComponentCast.h"

namespace sniper {

class Behaviour;

class ComponentIndex {
 public:
  struct Bucket {
    const std::type_info* type = nullptr;
    std::vector<Behaviour*> items;  // in no particular order
  };

  // At attach, and when the component is destroyed (before it is freed).
  static void Add(Behaviour* c);
  static void Remove(Behaviour* c);

  // The buckets whose concrete type is a T.
  template <typename T>
  static const std::vector<Bucket*>& BucketsOf() {
    static Matches cache;
    State& s = Get();
    if (cache.seenTypes != s.buckets.size() || cache.seenRefills != s.refills) Refresh(cache, &IsA<T>);
    return cache.yes;
  }

  static size_t BucketCount() { return Get().buckets.size(); }

 private:
  struct Matches {
    size_t seenTypes = 0;      // buckets up to here were looked at
    uint64_t seenRefills = 0;  // State::refills when last refreshed
    std::vector<Bucket*> yes;
    std::vector<uint32_t> unknown;  // empty when looked at: no instance to ask
  };
  struct State {
    std::vector<Bucket*> buckets;  // never freed: types do not go away
    uint64_t refills = 0;          // times an empty bucket got an item
  };
  template <typename T>
  static bool IsA(Behaviour* c) {
    return ComponentCast<T>(c) != nullptr;
  }
  static void Refresh(Matches& m, bool (*isA)(Behaviour*));
  static Bucket* BucketFor(const std::type_info& type);
  static State& Get();
};

}  // namespace sniper
