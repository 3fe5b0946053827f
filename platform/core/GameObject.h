#pragma once
// A scene object: name, tag, layer, active flag, one Transform and its
// components. Created and destroyed through the engine; never on the stack.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace sniper {

struct TypeInfo;

class GameObject final : public Object {
 public:
  // Creates an active object at the root of the active scene.
  static GameObject* Create(const std::string& name = "GameObject");
  ~GameObject() override;

  const std::string& name() const { return *name_; }
  void SetName(const std::string& name);
  const std::string& tag() const { return TagName(tag_); }
  void SetTag(const std::string& tag);
  bool CompareTag(std::string_view t) const { return TagName(tag_) == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Counts layer changes of every object, for caches that read layers.

  bool activeSelf() const { return flags_ & kActiveSelf; }
  bool activeInHierarchy() const { return flags_ & kActiveInHierarchy; }
  void SetActive(bool value);
  bool isPendingDestroy() const { return flags_ & kPendingDestroy; }

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  // Scene the object belongs to; kDontDestroyScene for survivors.
  int sceneHandle() const;
  static constexpr int kDontDestroyScene = 255;

  template <typename T>
  T* AddComponent() {
    T* c = new T();
    AttachComponent(c, TickMaskOf<T>());
    return c;
  }
  // By registered type name; null (and a log line) when unknown.
  Behaviour* AddComponent(const std::string& typeName);

  template <typename T>
  T* GetComponent() const {
    for (Behaviour* c = components_; c; c = c->next_)
      if (T* t = ComponentCast<T>(c)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (Behaviour* c = components_; c; c = c->next_)
      if (T* t = ComponentCast<T>(c)) out.push_back(t);
    return out;
  }
  // Self first, then children depth first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c = transform_.firstChild(); c; c = c->nextSibling())
      if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  Behaviour* GetComponent(const std::string& typeName) const;
  Behaviour* firstComponent() const { return components_; }
  static Behaviour* NextComponent(Behaviour* c) { return c->next_; }

  // Calls the registered method of that name on every component that has it.
  // Returns how many received it.
  int SendMessage(const std::string& method) const;
  int BroadcastMessage(const std::string& method) const;  // self and children

  // Scene-wide lookups over live objects.
  // "/A/B" or "A/B": a path from a root; "Name": the first active object of that name.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // Both read the type index: their cost grows with the components of the
  // matching types, not with the scene. The answer is the one a walk of
  // AllObjects() asking each object for its components would give.
  template <typename T>
  static T* FindObjectOfType(bool includeInactive = false) {
    Behaviour* best = nullptr;
    for (const ComponentIndex::Bucket* b : ComponentIndex::BucketsOf<T>())
      for (Behaviour* c : b->items)
        if (Eligible(c, includeInactive) && (!best || ComesBefore(c, best))) best = c;
    return best ? ComponentCast<T>(best) : nullptr;
  }
  template <typename T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<Behaviour*> found;
    for (const ComponentIndex::Bucket* b : ComponentIndex::BucketsOf<T>())
      for (Behaviour* c : b->items)
        if (Eligible(c, includeInactive)) found.push_back(c);
    std::sort(found.begin(), found.end(), &ComesBefore);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Behaviour* c : found) out.push_back(ComponentCast<T>(c));
    return out;
  }
  static const std::vector<GameObject*>& AllObjects();

  // Earlier in AllObjects(), or on the same object earlier in its list.
  static bool ComesBefore(const Behaviour* a, const Behaviour* b);

  static std::size_t TransformOffset();
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);

  // Path from the scene root, "/"-separated, as scenes and scenarios write it.
  std::string Path() const;

  // Engine internals.
  void AttachComponent(Behaviour* c, uint32_t tickMask);
  void OnParentChanged(bool wasRoot);
  int RootIndex() const;
  void SetRootIndex(int index);
  void SetScene(int handle);
  // Marks the subtree for destruction at the end of the frame.
  void MarkForDestroy();
  void SetActiveDuringLoad(bool value) {
    if (value) flags_ |= kActiveSelf; else flags_ &= ~kActiveSelf;
  }
  // Loader: objects are built staged (inactive), then go live together.
  static GameObject* CreateStaged(const std::string& name, int sceneHandle);
  // Brings staged trees live: under `parent`, or as roots when it is null.
  static void ActivateTrees(const std::vector<GameObject*>& roots, Transform* parent);
  void SetSceneHandleRaw(int handle);
  bool isStaging() const { return flags_ & kStaging; }

 private:
  friend class Scheduler;
  friend class Engine;
  explicit GameObject(const std::string& name);
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (Behaviour* c = components_; c; c = c->next_)
      if (T* t = ComponentCast<T>(c)) out.push_back(t);
    for (Transform* c = transform_.firstChild(); c; c = c->nextSibling())
      c->gameObject()->CollectInChildren<T>(out, includeInactive);
  }
  void UpdateHierarchyActive(bool parentActive);
  static bool Eligible(const Behaviour* c, bool includeInactive) {
    const GameObject* go = c->gameObject();
    return !go->isPendingDestroy() && (includeInactive || go->activeInHierarchy());
  }

  enum : uint8_t {
    kActiveSelf = 1,
    kActiveInHierarchy = 2,
    kPendingDestroy = 4,
    kDestroyed = 8,
    kStaging = 16,  // being built by the loader: not live yet
  };

  static const std::string& TagName(uint16_t id);
  const std::string* name_;  // interned
  uint16_t tag_ = 0;         // index into the tag table; 0 is "Untagged"
  uint8_t layer_ = 0;
  uint8_t flags_ = kActiveSelf;
  uint32_t scene_ : 8 = 0;
  uint32_t registryIndex_ : 24 = 0;  // place in AllObjects()
  Behaviour* components_ = nullptr;
  Transform transform_;
};

template <typename T>
T* Behaviour::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <typename T>
T* Behaviour::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Behaviour::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

// Interned strings for names and tags: many objects share a few names.
const std::string* InternString(std::string_view s);

}  // namespace sniper
