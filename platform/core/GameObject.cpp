/*
 * Builds scene objects, brings them live and answers lookups over them. Create makes an object
 * that is live at once; CreateStaged keeps it off the root list until ActivateTrees links whole
 * trees and runs their hooks. Next to its own active flag an object caches whether its whole
 * parent chain is active, and UpdateHierarchyActive pushes changes of that cache down the tree,
 * running component hooks on the way. The object registry and the root list live in the Engine, so
 * creation and scene-wide lookups need a current one. Hooks can switch or destroy objects in
 * mid-walk, hence the repeated flag checks.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SmallObjectPool.h"

namespace sniper {

// Equal strings give the same pointer, which SetTag relies on when it compares addresses. Entries
// are not erased, and a rehash of an unordered_set leaves its elements in place, so the pointers
// kept in name_ and in the tag table stay valid as the pool grows.
const std::string* InternString(std::string_view s) {
  static std::unordered_set<std::string> pool;
  auto it = pool.find(std::string(s));
  if (it == pool.end()) it = pool.emplace(s).first;
  return &*it;
}

namespace {
// Entry 0 must stay "Untagged", since a new object starts with tag_ = 0. The table only grows, so
// an id keeps its meaning once given out.
std::vector<const std::string*>& Tags() {
  static auto* tags = new std::vector<const std::string*>{InternString("Untagged")};
  return *tags;
}
}  // namespace

// There is no range check: the id must be 0 or one that SetTag stored.
const std::string& GameObject::TagName(uint16_t id) { return *Tags()[id]; }

GameObject::GameObject(const std::string& name) : name_(InternString(name)) {}

// Same for every object of the type; read off storage of its size, where no
// object lives (the sanitizer's check of the object's type is off for this).
__attribute__((no_sanitize("vptr"))) std::size_t GameObject::TransformOffset() {
  alignas(GameObject) static char probe[sizeof(GameObject)];
  // Worked out on the first call and kept. Only the member's address is taken from the probe; no
  // field is read.
  static const std::size_t offset =
      static_cast<std::size_t>(reinterpret_cast<char*>(&reinterpret_cast<GameObject*>(probe)->transform_) - probe);
  return offset;
}

void* GameObject::operator new(std::size_t size) { return SmallObjectPool::Allocate(size); }
void GameObject::operator delete(void* p, std::size_t size) { SmallObjectPool::Free(p, size); }

// The object owns its components. The next pointer is read before the delete, because the link
// lives inside the component being freed.
GameObject::~GameObject() {
  Behaviour* c = components_;
  while (c) {
    Behaviour* next = c->next_;
    ComponentIndex::Remove(c);  // one added during its object's destruction
    delete c;
    c = next;
  }
}

GameObject* GameObject::Create(const std::string& name) {
  Engine& e = Engine::Get();
  auto* go = new GameObject(name);
  // Both flags can be set directly: the object has no components or children yet, so there are no
  // hooks to run.
  go->flags_ = kActiveSelf | kActiveInHierarchy;
  go->scene_ = static_cast<uint8_t>(e.scenes().GetActiveScene().handle);
  e.RegisterObject(go);
  e.roots().push_back(go);
  return go;
}

GameObject* GameObject::CreateStaged(const std::string& name, int sceneHandle) {
  Engine& e = Engine::Get();
  auto* go = new GameObject(name);
  // Without kActiveInHierarchy, components attached while loading get no Awake, and lookups
  // restricted to active objects pass this one by.
  go->flags_ = kActiveSelf | kStaging;
  go->scene_ = static_cast<uint8_t>(sceneHandle);
  e.RegisterObject(go);
  return go;
}

void GameObject::ActivateTrees(const std::vector<GameObject*>& roots, Transform* parent) {
  Engine& e = Engine::Get();
  // Pass 1: every object of the new trees is live and flagged before any hook
  // runs, so an Awake can find objects of a later root.
  std::vector<GameObject*> stack;
  for (GameObject* r : roots) {
    if (parent) {
      r->transform_.SetParent(parent, false);  // still staged: no hooks yet
    } else {
      e.roots().push_back(r);
    }
    r->flags_ &= ~kStaging;
  }
  // The cached flags are written directly, not through UpdateHierarchyActive, which would run
  // hooks before the later trees are ready. A parent is always settled before its children: under
  // an active root, a child with its own flag off is marked inactive, and so is a grandchild whose
  // own flag is on.
  for (GameObject* r : roots) {
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy() : true;
    stack.clear();
    r->flags_ = static_cast<uint8_t>(parentActive && r->activeSelf() ? (r->flags_ | kActiveInHierarchy)
                                                                     : (r->flags_ & ~kActiveInHierarchy));
    stack.push_back(r);
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      for (Transform* t = g->transform_.firstChild(); t; t = t->nextSibling()) {
        GameObject* c = t->gameObject();
        c->flags_ &= ~kStaging;
        bool on = g->activeInHierarchy() && c->activeSelf();
        c->flags_ = static_cast<uint8_t>(on ? (c->flags_ | kActiveInHierarchy) : (c->flags_ & ~kActiveInHierarchy));
        stack.push_back(c);
      }
    }
  }
  // Pass 2: Awake and OnEnable, object by object in file order.
  Scheduler& s = e.scheduler();
  // Depth first in file order; handles, since a hook may destroy what follows.
  std::vector<Ref<GameObject>> order;
  struct Walk {
    static void Add(GameObject* g, std::vector<Ref<GameObject>>& out) {
      out.emplace_back(g);
      for (Transform* t = g->transform()->firstChild(); t; t = t->nextSibling()) Add(t->gameObject(), out);
    }
  };
  for (GameObject* r : roots) Walk::Add(r, order);
  for (auto& ref : order) {
    GameObject* g = ref.Get();
    // An earlier hook may have destroyed this object (the handle is then null) or switched it off.
    // If it is switched on again later, UpdateHierarchyActive runs the hooks skipped here.
    if (!g || !g->activeInHierarchy()) continue;
    for (Behaviour* c = g->components_; c; c = c->next_) {
      if (!g->activeInHierarchy()) break;
      if (c->flags_ & (Behaviour::kDestroyed | Behaviour::kOnDisableDue)) continue;
      if (!(c->flags_ & Behaviour::kAwoken)) {
        // Set before the call, so that a hook which toggles the object does not lead to a second
        // Awake. kActive below is set ahead of OnEnable for the same reason.
        c->flags_ |= Behaviour::kAwoken;
        Scheduler::Guard(c, "Awake", [c] { c->Awake(); });
      }
      if ((c->flags_ & Behaviour::kEnabled) && !(c->flags_ & Behaviour::kActive) && g->activeInHierarchy()) {
        c->flags_ |= Behaviour::kActive;
        s.OnBecameActive(c);
        Scheduler::Guard(c, "OnEnable", [c] { c->OnEnable(); });
        s.QueueStart(c);
      }
    }
  }
}

void GameObject::SetSceneHandleRaw(int handle) { scene_ = static_cast<uint8_t>(handle); }

// Only the root's scene_ counts; the value in a child may be stale, as SetScene writes to the root
// alone.
int GameObject::sceneHandle() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject()->scene_;
}

void GameObject::SetName(const std::string& name) { name_ = InternString(name); }
void GameObject::SetTag(const std::string& tag) {
  const std::string* s = InternString(tag);
  auto& tags = Tags();
  // Comparing pointers is enough because both sides are interned. The search is linear in the
  // number of distinct tags.
  for (size_t i = 0; i < tags.size(); ++i) {
    if (tags[i] == s) {
      tag_ = static_cast<uint16_t>(i);
      return;
    }
  }
  // The last id that can be given out is 65534, which fits the 16 bits of tag_.
  SNIPER_ASSERT(tags.size() < 65535, "too many distinct tags");
  tags.push_back(s);
  tag_ = static_cast<uint16_t>(tags.size() - 1);
}

void GameObject::SetLayer(int layer) {
  SNIPER_ASSERT(layer >= 0 && layer < 32, "layer must be 0..31");
  if (layer_ == layer) return;
  layer_ = static_cast<uint8_t>(layer);
  transform_.Changed();  // the physics world reads the layer
}

void GameObject::SetActive(bool value) {
  if (activeSelf() == value) return;
  if (value) {
    flags_ |= kActiveSelf;
  } else {
    flags_ &= ~kActiveSelf;
  }
  const Transform* p = transform_.parent();
  // A root has no parent to ask, so it counts as having an active one unless it is still staged.
  UpdateHierarchyActive(p ? p->gameObject()->activeInHierarchy() : !(flags_ & kStaging));
}

void GameObject::UpdateHierarchyActive(bool parentActive) {
  bool now = parentActive && activeSelf() && !(flags_ & (kStaging | kDestroyed));
  // Children depend only on this cached flag and their own, so if it does not change, the whole
  // subtree can be left alone.
  if (now == activeInHierarchy()) return;
  Scheduler& s = Engine::Get().scheduler();
  if (now) {
    flags_ |= kActiveInHierarchy;
    for (Behaviour* c = components_; c; c = c->next_) {
      if (!activeInHierarchy()) break;  // a hook turned us off again
      if (c->flags_ & Behaviour::kDestroyed) continue;
      if (!(c->flags_ & Behaviour::kAwoken)) {
        c->flags_ |= Behaviour::kAwoken;
        Scheduler::Guard(c, "Awake", [c] { c->Awake(); });
      }
      if ((c->flags_ & Behaviour::kEnabled) && !(c->flags_ & Behaviour::kActive) && activeInHierarchy()) {
        c->flags_ |= Behaviour::kActive;
        s.OnBecameActive(c);
        Scheduler::Guard(c, "OnEnable", [c] { c->OnEnable(); });
        s.QueueStart(c);
      }
    }
  } else {
    // Cleared before the hooks, so OnDisable already sees the object as inactive. Routines are
    // stopped for every component, including those that are not active themselves.
    flags_ &= ~kActiveInHierarchy;
    for (Behaviour* c = components_; c; c = c->next_) {
      s.StopRoutines(c, nullptr);
      if (c->flags_ & Behaviour::kActive) {
        c->flags_ &= ~Behaviour::kActive;
        s.OnBecameInactive(c);
        Scheduler::Guard(c, "OnDisable", [c] { c->OnDisable(); });
      }
    }
  }
  // Read again, since a hook may have reversed the change. If OnEnable calls SetActive(false), the
  // nested call clears the flag, the loop above breaks, and the children are told false and stay
  // off.
  bool mine = activeInHierarchy();
  for (Transform* t = transform_.firstChild(); t; t = t->nextSibling()) t->gameObject()->UpdateHierarchyActive(mine);
}

void GameObject::AttachComponent(Behaviour* c, uint32_t tickMask) {
  c->gameObject_ = this;
  ComponentIndex::Add(c);
  c->flags_ |= tickMask;
  // Appending at the tail keeps components in the order added, which is the order of hooks,
  // GetComponent and ComesBefore.
  Behaviour** link = &components_;
  while (*link) link = &(*link)->next_;
  *link = c;
  // On an inactive or staged object no hook runs now; Awake waits until the object first becomes
  // active.
  if (activeInHierarchy()) {
    c->flags_ |= Behaviour::kAwoken;
    Scheduler::Guard(c, "Awake", [c] { c->Awake(); });
    // Awake itself may have disabled the component, switched the object off or destroyed the
    // component, so all three are checked again.
    if ((c->flags_ & Behaviour::kEnabled) && activeInHierarchy() && !(c->flags_ & Behaviour::kDestroyed)) {
      Scheduler& s = Engine::Get().scheduler();
      c->flags_ |= Behaviour::kActive;
      s.OnBecameActive(c);
      Scheduler::Guard(c, "OnEnable", [c] { c->OnEnable(); });
      s.QueueStart(c);
    }
  }
}

Behaviour* GameObject::AddComponent(const std::string& typeName) {
  const TypeInfo* info = TypeRegistry::Find(typeName);
  if (!info || !info->isComponent) {
    Log::Error("AddComponent: unknown component type '" + typeName + "'");
    return nullptr;
  }
  Behaviour* c = info->create();
  AttachComponent(c, info->tickMask);
  return c;
}

Behaviour* GameObject::GetComponent(const std::string& typeName) const {
  for (Behaviour* c = components_; c; c = c->next_) {
    if (c->flags_ & Behaviour::kDestroyed) continue;
    const TypeInfo* info = c->typeInfo();
    if (info && info->IsA(typeName)) return c;
  }
  return nullptr;
}

int GameObject::SendMessage(const std::string& method) const {
  int n = 0;
  // Collect first: a receiver may add or remove components.
  std::vector<Ref<Behaviour>> targets;
  for (Behaviour* c = components_; c; c = c->next_) targets.emplace_back(c);
  for (auto& r : targets) {
    Behaviour* c = r.Get();
    if (c && CallMethod(c, method)) ++n;
  }
  return n;
}

// An inactive object cuts off its whole subtree, whereas SendMessage does not look at the active
// flag. Children are collected after this object's own receivers have run, so changes those make
// to the child list are respected.
int GameObject::BroadcastMessage(const std::string& method) const {
  if (!activeInHierarchy()) return 0;
  int n = SendMessage(method);
  std::vector<Ref<GameObject>> children;
  for (Transform* t = transform_.firstChild(); t; t = t->nextSibling()) children.emplace_back(t->gameObject());
  for (auto& c : children)
    if (GameObject* go = c.Get()) n += go->BroadcastMessage(method);
  return n;
}

const std::vector<GameObject*>& GameObject::AllObjects() { return Engine::Get().objects(); }

// A strict order, as std::sort requires: a component does not come before itself. Registry order
// is not creation order once something was removed: with A, B, C, D at 0 to 3, unregistering B
// moves D to 1, ahead of C.
bool GameObject::ComesBefore(const Behaviour* a, const Behaviour* b) {
  const GameObject* ga = a->gameObject();
  const GameObject* gb = b->gameObject();
  if (ga != gb) return ga->registryIndex_ < gb->registryIndex_;
  for (const Behaviour* c = ga->components_; c; c = c->next_) {
    if (c == a) return c != b;
    if (c == b) return false;
  }
  return false;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine& e = Engine::Get();
  // Any slash makes it a path. "/A/B/C" and "A/B/C" both split into root "A" and rest "B/C"; "/A"
  // leaves the rest empty and means the root itself. If a matching root lacks the path or its
  // target is inactive, the search goes on with the next root of that name.
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view path = nameOrPath;
    if (!path.empty() && path[0] == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (GameObject* r : e.roots()) {
      if (r->isPendingDestroy() || r->name() != rootName) continue;
      Transform* t = rest.empty() ? r->transform() : r->transform()->Find(rest);
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
  }
  for (GameObject* go : e.objects()) {
    if (go->activeInHierarchy() && !go->isPendingDestroy() && go->name() == nameOrPath) return go;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* go : Engine::Get().objects()) {
    if (go->activeInHierarchy() && !go->isPendingDestroy() && go->CompareTag(tag)) return go;
  }
  return nullptr;
}

// Results come in registry order, which removals can change.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : Engine::Get().objects()) {
    if (go->activeInHierarchy() && !go->isPendingDestroy() && go->CompareTag(tag)) out.push_back(go);
  }
  return out;
}

// Names are gathered from the object up to its root, then written in reverse. The leading slash
// makes Find read even a lone root as a path, though Find returns the first active match when
// several objects share it.
std::string GameObject::Path() const {
  std::vector<const std::string*> parts;
  for (const Transform* t = &transform_; t; t = t->parent()) parts.push_back(t->gameObject()->name_);
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    out += '/';
    out += **it;
  }
  return out;
}

void GameObject::OnParentChanged(bool wasRoot) {
  Engine& e = Engine::Get();
  auto& roots = e.roots();
  bool isRoot = transform_.parent() == nullptr;
  // Staged objects are not in the root list; ActivateTrees adds them when they go live.
  if (!(flags_ & kStaging)) {
    if (wasRoot && !isRoot) {
      auto it = std::find(roots.begin(), roots.end(), this);
      if (it != roots.end()) roots.erase(it);
    } else if (!wasRoot && isRoot) {
      roots.push_back(this);
      // While it was a child its own scene_ was ignored and may be stale, so a new root is
      // assigned to the active scene.
      scene_ = static_cast<uint8_t>(e.scenes().GetActiveScene().handle);
    }
  }
  const Transform* p = transform_.parent();
  if (p) {
    UpdateHierarchyActive(p->gameObject()->activeInHierarchy());
  } else {
    UpdateHierarchyActive(!(flags_ & kStaging));
  }
}

int GameObject::RootIndex() const {
  auto& roots = Engine::Get().roots();
  auto it = std::find(roots.begin(), roots.end(), this);
  // An object that is not in the root list also gets 0.
  return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void GameObject::SetRootIndex(int index) {
  auto& roots = Engine::Get().roots();
  auto it = std::find(roots.begin(), roots.end(), this);
  if (it == roots.end()) return;
  roots.erase(it);
  // Clamped after the erase, so the index refers to the list without this object. With roots A, B,
  // C, moving A to 9 leaves B, C, clamps to 2 and gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(roots.size()));
  roots.insert(roots.begin() + index, this);
}

void GameObject::SetScene(int handle) {
  GameObject* root = transform_.root()->gameObject();
  root->scene_ = static_cast<uint8_t>(handle);
}

void GameObject::MarkForDestroy() { Engine::Get().scheduler().QueueDestroy(this); }

}  // namespace sniper
