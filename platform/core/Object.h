#pragma once
// Base of everything that lives in a scene, and the generation-checked handle
// that refers to it. A handle whose target was destroyed reads as null, so a
// missing reference is an ordinary null test.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Assert.h"

namespace sniper {

class GameObject;
class Transform;

struct ObjectId {
  uint32_t index = 0;  // 0 is never used: the null id
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId id() const { return id_; }

  // Deferred to the end of the frame (or after `delay` scaled seconds).
  static void Destroy(Object* obj, float delay = 0.0f);
  // Frees the handle at once; memory goes at the end of the frame.
  static void DestroyImmediate(Object* obj);
  static void DontDestroyOnLoad(Object* obj);

 protected:
  Object();

 private:
  friend class ObjectTable;
  ObjectId id_;
};

// Slot table behind the handles. Looking up a handle is an index and a compare.
class ObjectTable {
 public:
  static Object* Lookup(ObjectId id) {
    Table& t = Get();
    if (id.index == 0 || id.index >= t.generations.size()) return nullptr;
    return t.generations[id.index] == id.generation ? t.objects[id.index] : nullptr;
  }
  static ObjectId Add(Object* obj);
  static void Release(ObjectId id);  // bumps the generation: every handle reads null
  static size_t LiveCount();
  // Counts releases: while it reads the same, every handle that resolved
  // still resolves to the same object, so a pointer taken from it holds.
  static uint64_t ReleaseCount() { return releases_; }

 private:
  // Two arrays rather than one of records: 12 bytes a slot. A free slot's
  // object entry holds the next free index.
  struct Table {
    std::vector<Object*> objects{nullptr};
    std::vector<uint32_t> generations{1};
    uint32_t freeHead = 0;
    size_t live = 0;
  };
  static Table& Get();
  static inline uint64_t releases_ = 0;
  friend class Object;
};

GameObject* GameObjectFromId(ObjectId id);
ObjectId GameObjectIdOfTransform(const Transform* t);
Transform* TransformOfGameObject(GameObject* go);

// Handle to an object of type T (GameObject, Transform or any component).
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Set(p); }
  Ref& operator=(T* p) {
    Set(p);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    id_ = {};
    return *this;
  }

  T* Get() const {
    if constexpr (std::is_same_v<T, Transform>) {
      GameObject* go = GameObjectFromId(id_);
      return go ? TransformOfGameObject(go) : nullptr;
    } else {
      return static_cast<T*>(ObjectTable::Lookup(id_));
    }
  }
  operator T*() const { return Get(); }
  T* operator->() const {
    T* p = Get();
    SNIPER_ASSERT(p != nullptr, "dereferenced a null or destroyed reference");
    return p;
  }
  ObjectId id() const { return id_; }

 private:
  void Set(T* p) {
    if (!p) {
      id_ = {};
    } else if constexpr (std::is_same_v<T, Transform>) {
      id_ = GameObjectIdOfTransform(p);
    } else {
      id_ = p->id();
    }
  }
  ObjectId id_;
};

}  // namespace sniper
