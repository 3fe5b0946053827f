/*
 * Gives each Object a slot and generation in a shared table for as long as it lives, and routes
 * destruction to the engine's scheduler. The base constructor takes the id and the base destructor
 * returns it, so the id stays registered while derived destructors run.
 */
#include "platform/core/Object.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace sniper {

ObjectTable::Table& ObjectTable::Get() {
  static Table* t = new Table();  // never destroyed: handles may be read during static teardown
  return *t;
}

ObjectId ObjectTable::Add(Object* obj) {
  Table& t = Get();
  uint32_t index;
  if (t.freeHead != 0) {
    index = t.freeHead;
    // A free slot stores the next free index in place of a pointer, so recycling needs no extra
    // list; 0 ends the chain.
    t.freeHead = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(t.objects[index]));
  } else {
    index = static_cast<uint32_t>(t.objects.size());
    t.objects.push_back(nullptr);
    t.generations.push_back(1);
  }
  t.objects[index] = obj;
  ++t.live;
  return {index, t.generations[index]};
}

void ObjectTable::Release(ObjectId id) {
  Table& t = Get();
  if (id.index == 0 || id.index >= t.generations.size()) return;
  if (t.generations[id.index] != id.generation) return;
  uint32_t& g = t.generations[id.index];
  // The new generation makes old ids for this slot fail the check above, so a repeated release
  // does nothing. Wrapping skips 0.
  if (++g == 0) g = 1;
  t.objects[id.index] = reinterpret_cast<Object*>(static_cast<uintptr_t>(t.freeHead));
  t.freeHead = id.index;
  --t.live;
  ++releases_;
}

size_t ObjectTable::LiveCount() { return Get().live; }

Object::Object() { id_ = ObjectTable::Add(this); }

Object::~Object() { ObjectTable::Release(id_); }

void Object::Destroy(Object* obj, float delay) {
  if (!obj) return;
  Engine::Get().scheduler().DestroyLater(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj) return;
  Scheduler& s = Engine::Get().scheduler();
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    s.QueueDestroy(go);
  } else if (auto* b = dynamic_cast<Behaviour*>(obj)) {
    s.QueueDestroy(b);
  }
  s.RunDestruction(!Engine::Get().inFrame());
}

void Object::DontDestroyOnLoad(Object* obj) {
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go) {
    // A component stands for the object it sits on.
    if (auto* b = dynamic_cast<Behaviour*>(obj)) go = b->gameObject();
  }
  if (!go) return;
  if (go->transform()->parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: '" + go->name() + "'");
    return;
  }
  go->SetScene(GameObject::kDontDestroyScene);
}

// The cast isn't checked: pass only ids that belong to a GameObject.
GameObject* GameObjectFromId(ObjectId id) { return static_cast<GameObject*>(ObjectTable::Lookup(id)); }
ObjectId GameObjectIdOfTransform(const Transform* t) { return t->gameObject()->id(); }
Transform* TransformOfGameObject(GameObject* go) { return go->transform(); }

}  // namespace sniper
