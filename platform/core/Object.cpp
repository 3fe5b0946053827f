#include "platform/core/Object.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace sniper {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is the null id
  return slots;
}

namespace {
uint32_t& FreeHead() {
  static uint32_t head = 0;
  return head;
}
size_t& Live() {
  static size_t live = 0;
  return live;
}
}  // namespace

ObjectId ObjectTable::Add(Object* obj) {
  auto& slots = Slots();
  uint32_t index;
  if (FreeHead() != 0) {
    index = FreeHead();
    FreeHead() = slots[index].nextFree;
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  Slot& s = slots[index];
  s.object = obj;
  s.nextFree = 0;
  ++Live();
  return {index, s.generation};
}

void ObjectTable::Release(ObjectId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size()) return;
  Slot& s = slots[id.index];
  if (s.generation != id.generation) return;
  s.object = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  s.nextFree = FreeHead();
  FreeHead() = id.index;
  --Live();
}

size_t ObjectTable::LiveCount() { return Live(); }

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
    if (auto* b = dynamic_cast<Behaviour*>(obj)) go = b->gameObject();
  }
  if (!go) return;
  if (go->transform()->parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: '" + go->name() + "'");
    return;
  }
  go->SetScene(GameObject::kDontDestroyScene);
}

GameObject* GameObjectFromId(ObjectId id) { return static_cast<GameObject*>(ObjectTable::Lookup(id)); }
ObjectId GameObjectIdOfTransform(const Transform* t) { return t->gameObject()->id(); }
Transform* TransformOfGameObject(GameObject* go) { return go->transform(); }

}  // namespace sniper
