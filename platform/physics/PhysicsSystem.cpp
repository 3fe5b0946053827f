#include "platform/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/CollisionMeshShapes.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace sniper {

namespace {

// Contact points closer than this count as touching (metres).
constexpr float kTouchDistance = 0.01f;
// A record that has not moved for this many full scans leaves the hot list.
constexpr uint64_t kHotScans = 120;
// At most this many contact points are copied into one collision event.
constexpr size_t kMaxContactsPerPair = 8;
// Surface friction of every collider (no physic materials yet).
constexpr float kFriction = 0.6f;
constexpr float kRollingFriction = 0.03f;
// Objects added before the broadphase trees are rebuilt.
constexpr int kOptimizeAfter = 64;

const btTransform kIdentity = btTransform::getIdentity();

btTransform Offset(const Vec3& v) { return btTransform(btQuaternion::getIdentity(), ToBt(v)); }

float DampingOf(float perSecond) {
  // Bullet scales velocity by (1 - d)^dt per step; this makes it e^(-drag·t).
  return perSecond <= 0 ? 0.0f : 1.0f - std::exp(-perSecond);
}

float VolumeOf(const ColliderGeometry& g) {
  switch (g.shape) {
    case ColliderShape::Box: return 8.0f * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
    case ColliderShape::Sphere: return 4.18879f * g.radius * g.radius * g.radius;
    case ColliderShape::Capsule:
      return 3.14159265f * g.radius * g.radius * (2.0f * g.halfHeight) + 4.18879f * g.radius * g.radius * g.radius;
    case ColliderShape::Mesh: return 0.0f;
    case ColliderShape::None: return 0.0f;
  }
  return 0.0f;
}

struct WakeCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (btRigidBody* rb = btRigidBody::upcast(o)) {
      if (!rb->isStaticOrKinematicObject()) rb->activate(true);
    }
    return true;
  }
};

}  // namespace

Pose WorldPose(const Transform* t) {
  const Transform* chain[64];
  int n = 0;
  for (const Transform* p = t; p; p = p->parent()) {
    SNIPER_ASSERT(n < 64, "transform hierarchy deeper than 64");
    chain[n++] = p;
  }
  Pose pose;
  const Transform* root = chain[n - 1];
  pose.position = root->localPosition();
  pose.rotation = root->localRotation();
  pose.scale = root->localScale();
  for (int i = n - 2; i >= 0; --i) {
    const Transform* c = chain[i];
    pose.position = pose.position + pose.rotation * (pose.scale * c->localPosition());
    pose.rotation = pose.rotation * c->localRotation();
    pose.scale = pose.scale * c->localScale();
  }
  return pose;
}

// ---- filter ----------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
  if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
  auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  auto* r0 = static_cast<RecordBase*>(o0->getUserPointer());
  auto* r1 = static_cast<RecordBase*>(o1->getUserPointer());
  if (!r0 || !r1) return true;
  uint8_t f0 = world_.RolesOf(r0), f1 = world_.RolesOf(r1);
  if ((f0 & kRoleStatic) && (f1 & kRoleStatic)) return false;
  // Without a simulated body or a trigger nobody responds and nobody is told.
  if (!((f0 | f1) & (kRoleDynamic | kRoleTrigger))) return false;
  auto bodyOf = [](RecordBase* r) -> BodyRecord* {
    if (r->kind == RecordBase::Kind::Body) return static_cast<BodyRecord*>(r);
    return static_cast<ColliderRecord*>(r)->body;
  };
  BodyRecord* b0 = bodyOf(r0);
  if (b0 && b0 == bodyOf(r1)) return false;
  if (!world_.ignoredPairs.empty()) {
    // Ignored when every collider pair between the two objects is ignored.
    auto collidersOf = [](RecordBase* r, ColliderRecord* const*& begin, size_t& n, ColliderRecord*& single) {
      if (r->kind == RecordBase::Kind::Body) {
        auto* b = static_cast<BodyRecord*>(r);
        begin = b->children.data();
        n = b->children.size();
      } else {
        single = static_cast<ColliderRecord*>(r);
        begin = &single;
        n = 1;
      }
    };
    ColliderRecord* const* a = nullptr;
    ColliderRecord* const* b = nullptr;
    size_t na = 0, nb = 0;
    ColliderRecord *sa = nullptr, *sb = nullptr;
    collidersOf(r0, a, na, sa);
    collidersOf(r1, b, nb, sb);
    bool all = na > 0 && nb > 0;
    for (size_t i = 0; all && i < na; ++i)
      for (size_t k = 0; all && k < nb; ++k) all = world_.IsIgnored(a[i], b[k]);
    if (all) return false;
  }
  return true;
}

// ---- world -----------------------------------------------------------------

namespace {

void LoadLayerSettings(PhysicsWorld& w) {
  Engine* e = Engine::Current();
  if (!e) return;
  const std::string shown = "physics/layers.json";
  std::string file = e->assetsDir() + "/" + shown;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  Json doc;
  std::string error;
  if (!SceneLoader::ReadJsonFile(file, doc, error)) {
    if (error.rfind(file, 0) == 0) error = shown + error.substr(file.size());
    Log::Error(error);
    return;
  }
  auto fail = [&](const std::string& ptr, const std::string& what) { Log::Error(shown + ": " + ptr + ": " + what); };
  if (!doc.is_object()) {
    fail("/", "expected an object with \"layers\" and \"ignoreCollisions\"");
    return;
  }
  for (auto& [key, value] : doc.items()) {
    if (key != "layers" && key != "ignoreCollisions") fail("/" + key, "unknown setting");
  }
  if (doc.contains("layers")) {
    const Json& layers = doc["layers"];
    if (!layers.is_object()) {
      fail("/layers", "expected an object of layer number to name");
    } else {
      for (auto& [key, value] : layers.items()) {
        std::string ptr = "/layers/" + key;
        int layer = -1;
        try {
          size_t used = 0;
          layer = std::stoi(key, &used);
          if (used != key.size()) layer = -1;
        } catch (...) {
          layer = -1;
        }
        if (layer < 0 || layer > 31) {
          fail(ptr, "a layer number must be 0..31");
          continue;
        }
        if (!value.is_string() || value.get<std::string>().empty()) {
          fail(ptr, "a layer name must be a non-empty string");
          continue;
        }
        w.layerNames[static_cast<size_t>(layer)] = value.get<std::string>();
      }
    }
  }
  if (doc.contains("ignoreCollisions")) {
    const Json& pairs = doc["ignoreCollisions"];
    if (!pairs.is_array()) {
      fail("/ignoreCollisions", "expected an array of [layer, layer] pairs");
      return;
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
      std::string ptr = "/ignoreCollisions/" + std::to_string(i);
      const Json& p = pairs[i];
      if (!p.is_array() || p.size() != 2) {
        fail(ptr, "expected [layer, layer]");
        continue;
      }
      int ab[2] = {-1, -1};
      bool ok = true;
      for (size_t k = 0; k < 2; ++k) {
        const Json& v = p[k];
        if (v.is_number_integer()) {
          ab[k] = v.get<int>();
        } else if (v.is_string()) {
          for (size_t l = 0; l < 32; ++l)
            if (w.layerNames[l] == v.get<std::string>()) ab[k] = static_cast<int>(l);
        }
        if (ab[k] < 0 || ab[k] > 31) {
          fail(ptr + "/" + std::to_string(k), "not a layer number 0..31 or a layer name");
          ok = false;
        }
      }
      if (!ok) continue;
      w.collides[static_cast<size_t>(ab[0])] &= ~(1u << ab[1]);
      w.collides[static_cast<size_t>(ab[1])] &= ~(1u << ab[0]);
    }
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
  world.setGravity(ToBt(gravity));
  // Bullet would refresh every object's box each step, which also keeps still
  // objects out of the broadphase's tree of fixed ones; we refresh what we
  // move, and DynamicsWorld leaves Bullet only the simulated bodies.
  world.setForceUpdateAllAabbs(false);
  world.getPairCache()->setOverlapFilterCallback(&filter);
  collides.fill(0xFFFFFFFFu);
  layerNames[0] = "Default";
  layerNames[1] = "TransparentFX";
  layerNames[2] = "Ignore Raycast";
  layerNames[4] = "Water";
  layerNames[5] = "UI";
  LoadLayerSettings(*this);
}

PhysicsWorld::~PhysicsWorld() {
  // Bullet touches every object still in the world when it is torn down, so
  // everything leaves it first.
  for (auto& j : joints) {
    DropJoint(j.get());
    if (j->component) j->component->record_ = nullptr;
  }
  for (auto& c : colliders) {
    if (c->inWorld) world.removeCollisionObject(c->object3d.get());
    c->inWorld = false;
    if (c->component) c->component->record_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->body.get());
    b->inWorld = false;
    if (b->component) b->component->record_ = nullptr;
  }
  joints.clear();
  colliders.clear();
  bodies.clear();
}

uint8_t PhysicsWorld::RolesOf(const RecordBase* r) const {
  if (r->kind == RecordBase::Kind::Body) {
    return static_cast<const BodyRecord*>(r)->kinematic ? 0 : kRoleDynamic;
  }
  auto* c = static_cast<const ColliderRecord*>(r);
  switch (c->mode) {
    case ColliderRecord::Mode::Static: return static_cast<uint8_t>(kRoleStatic | (c->trigger ? kRoleTrigger : 0));
    case ColliderRecord::Mode::Follower: return c->trigger ? kRoleTrigger : 0;
    case ColliderRecord::Mode::Controller: return kRoleController;
    case ColliderRecord::Mode::Child: return 0;
  }
  return 0;
}

int PhysicsWorld::GroupOf(const ColliderRecord* c) const {
  if (c->mode == ColliderRecord::Mode::Controller && !c->detect) return 0;
  return static_cast<int>(1u << c->layer);
}

btCollisionObject* PhysicsWorld::ObjectOf(const ColliderRecord* c) const {
  if (c->mode == ColliderRecord::Mode::Child) return c->body ? c->body->body.get() : nullptr;
  return c->object3d.get();
}

bool PhysicsWorld::IsIgnored(const ColliderRecord* a, const ColliderRecord* b) const {
  if (!a->ignoreCount || !b->ignoreCount) return false;
  return ignoredPairs.count(PairKey(a->id, b->id)) != 0;
}

bool PhysicsWorld::ControllerBlocks(const ColliderRecord* self, const ColliderRecord* other) const {
  if (other == self || other->trigger) return false;
  if (other->mode == ColliderRecord::Mode::Controller && !other->detect) return false;
  if (!(collides[static_cast<size_t>(self->layer)] & (1u << other->layer))) return false;
  return !IsIgnored(self, other);
}

// ---- registration ----------------------------------------------------------

void PhysicsWorld::Unclean(BodyRecord* b) {
  b->clean = false;
  bodyTouched = hotBodyTouched = true;
}

void PhysicsWorld::SetBodyPose(BodyRecord* b, const Pose& p) {
  b->pose = p;
  ++b->poseVersion;
  Unclean(b);
}

void PhysicsWorld::MarkSaveDue(BodyRecord* b) {
  // The save after a move gives the body that move's velocity; the one after
  // that, standing still, a velocity that every later save would repeat.
  b->savesDue = 2;
  if (!b->onSaveList) {
    b->onSaveList = true;
    saveList.push_back(b);
  }
}

void PhysicsWorld::MarkMoved(RecordBase* r) {
  r->movedAt = scanSerial;
  if (!r->hot) {
    r->hot = true;
    hot.push_back(r);
  }
}

void PhysicsWorld::PruneHot() {
  size_t keep = 0;
  for (RecordBase* r : hot) {
    if (scanSerial - r->movedAt > kHotScans) {
      r->hot = false;
    } else {
      hot[keep++] = r;
    }
  }
  hot.resize(keep);
}

namespace {
void Unhot(std::vector<RecordBase*>& hot, RecordBase* r) {
  if (!r->hot) return;
  auto it = std::find(hot.begin(), hot.end(), r);
  if (it != hot.end()) hot.erase(it);
  r->hot = false;
}

template <typename T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T* r) {
  size_t i = r->index;
  if (i + 1 != list.size()) {
    std::swap(list[i], list.back());
    list[i]->index = i;
  }
  list.pop_back();
}
}  // namespace

ColliderRecord* PhysicsWorld::AddCollider(Collider* c) {
  auto rec = std::make_unique<ColliderRecord>();
  ColliderRecord* r = rec.get();
  r->component = c;
  r->object = c->gameObject();
  r->transform = r->object->transform();
  r->controller = c->isController();
  r->meshShaped = dynamic_cast<MeshCollider*>(c) != nullptr;
  r->fields = reinterpret_cast<const unsigned char*>(&c->isTrigger);
  const auto* end = static_cast<const unsigned char*>(c->shapeFieldsEnd());
  SNIPER_ASSERT(end > r->fields && static_cast<size_t>(end - r->fields) <= ColliderRecord::kMaxFieldBytes,
                "a collider's shape fields must follow isTrigger and fit the record's copy");
  r->fieldBytes = static_cast<uint32_t>(end - r->fields);
  r->id = c->id();
  r->index = colliders.size();
  colliders.push_back(std::move(rec));
  structureDirty = true;
  MarkMoved(r);
  return r;
}

void PhysicsWorld::RemoveCollider(ColliderRecord* r) {
  Detach(r);
  DropPairsOf(r);
  if (r->ignoreCount) {
    for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();) {
      uint64_t key = *it;
      uint32_t lo = static_cast<uint32_t>(key & 0xFFFFFFFFu), hi = static_cast<uint32_t>(key >> 32);
      if (lo == r->id.index || hi == r->id.index) {
        uint32_t other = lo == r->id.index ? hi : lo;
        for (auto& c : colliders)
          if (c->id.index == other && c.get() != r && c->ignoreCount > 0) --c->ignoreCount;
        it = ignoredPairs.erase(it);
        ++blockersSerial;
      } else {
        ++it;
      }
    }
  }
  Unhot(hot, r);
  SwapRemove(colliders, r);
}

BodyRecord* PhysicsWorld::AddBody(Rigidbody* rb) {
  auto rec = std::make_unique<BodyRecord>();
  BodyRecord* b = rec.get();
  b->component = rb;
  b->object = rb->gameObject();
  b->transform = b->object->transform();
  b->id = rb->id();
  b->index = bodies.size();
  bodies.push_back(std::move(rec));
  Unclean(b);
  bodyByObject[b->object] = b;
  if (addedBodies.size() <= kAddedBodiesListed) addedBodies.push_back(b->object);
  structureDirty = true;
  attachAll = true;
  bodyOrderDirty = true;
  MarkMoved(b);
  return b;
}

void PhysicsWorld::RemoveBody(BodyRecord* b) {
  std::vector<JointRecord*> linked = b->joints;
  for (JointRecord* j : linked) DropJoint(j);
  // Its colliders find another body or become static at the next sync.
  std::vector<ColliderRecord*> attached = b->children;
  attached.insert(attached.end(), b->followers.begin(), b->followers.end());
  for (ColliderRecord* c : attached) {
    Detach(c);
    c->needsAttach = true;
  }
  if (b->inWorld) world.removeRigidBody(b->body.get());
  b->inWorld = false;
  rayTreeRebuild = true;
  if (auto s = std::find(simulated.begin(), simulated.end(), b); s != simulated.end()) simulated.erase(s);
  auto it = bodyByObject.find(b->object);
  if (it != bodyByObject.end() && it->second == b) bodyByObject.erase(it);
  Unhot(hot, b);
  if (b->onSaveList) saveList.erase(std::find(saveList.begin(), saveList.end(), b));
  DropDueVelocity(b);
  bodyOrder.clear();
  bodyOrderDirty = true;
  structureDirty = true;
  attachAll = true;
  SwapRemove(bodies, b);
}

JointRecord* PhysicsWorld::AddJoint(Joint* j) {
  auto rec = std::make_unique<JointRecord>();
  JointRecord* r = rec.get();
  r->component = j;
  r->id = j->id();
  r->index = joints.size();
  r->character = dynamic_cast<CharacterJoint*>(j);
  joints.push_back(std::move(rec));
  structureDirty = true;
  return r;
}

void PhysicsWorld::RemoveJoint(JointRecord* j) {
  DropJoint(j);
  SwapRemove(joints, j);
}

// ---- attachment ------------------------------------------------------------

bool PhysicsWorld::ResolveMayChange(const ColliderRecord* c) {
  // Resolve finds the nearest body up the chain and the mode its shape takes.
  // Both stay as they were unless the chain changed since, a body joined on
  // it, the collider turned trigger or back, or its mesh may have turned
  // concave; otherwise Resolve would change nothing.
  if (c->meshShaped || addedBodies.size() > kAddedBodiesListed) return true;
  if (!c->controller && c->component->isTrigger != c->trigger) return true;
  if (ChainStampOf(c->transform) > c->resolvedAt) return true;
  if (addedBodies.empty()) return false;
  for (const Transform* t = c->transform; t; t = t->parent()) {
    for (const GameObject* added : addedBodies)
      if (t->gameObject() == added) return true;
  }
  return false;
}

void PhysicsWorld::Resolve(ColliderRecord* c) {
  c->needsAttach = false;
  c->resolvedAt = Transform::ChangeCounter();
  Collider* comp = c->component;
  BodyRecord* body = nullptr;
  if (!c->controller) {
    for (Transform* t = c->object->transform(); t; t = t->parent()) {
      auto it = bodyByObject.find(t->gameObject());
      if (it != bodyByObject.end()) {
        body = it->second;
        break;
      }
    }
  }
  ColliderRecord::Mode mode = ColliderRecord::Mode::Static;
  if (c->controller) {
    mode = ColliderRecord::Mode::Controller;
  } else if (body) {
    mode = ColliderRecord::Mode::Child;
    // Only a mesh can be concave; the other shapes need not be asked.
    ColliderGeometry g;
    bool concave = c->meshShaped && comp->Geometry(WorldPose(c->object->transform()).scale, g) &&
                   g.shape == ColliderShape::Mesh && !g.convex;
    if (comp->isTrigger || concave) mode = ColliderRecord::Mode::Follower;
  }
  if (c->attached && c->body == body && c->mode == mode) {
    if (Transform* parent = c->object->transform()->parent(); parent != c->parent) {
      c->parent = parent;
      Unclean(c);
    }
    return;
  }
  Detach(c);
  c->body = body;
  c->mode = mode;
  Attach(c);
}

bool PhysicsWorld::BuildShape(ColliderRecord* c, const Vec3& scale) {
  ++blockersSerial;
  ColliderGeometry g;
  bool ok = c->component->Geometry(scale, g);
  c->geometry = g;
  c->hasShape = false;
  c->shape.reset();
  if (!ok) return false;
  std::unique_ptr<btCollisionShape> shape;
  switch (g.shape) {
    case ColliderShape::Box: {
      btVector3 half(std::max(g.halfExtents.x, 1e-4f), std::max(g.halfExtents.y, 1e-4f),
                     std::max(g.halfExtents.z, 1e-4f));
      auto box = std::make_unique<btBoxShape>(half);
      // The margin sits inside a box; thin boxes need a thinner one.
      float smallest = std::min(half.x(), std::min(half.y(), half.z()));
      box->setMargin(std::min(0.04f, 0.2f * smallest));
      shape = std::move(box);
      break;
    }
    case ColliderShape::Sphere: shape = std::make_unique<btSphereShape>(std::max(g.radius, 1e-4f)); break;
    case ColliderShape::Capsule: {
      float r = std::max(g.radius, 1e-4f), h = 2.0f * std::max(g.halfHeight, 0.0f);
      if (g.axis == 0) {
        shape = std::make_unique<btCapsuleShapeX>(r, h);
      } else if (g.axis == 2) {
        shape = std::make_unique<btCapsuleShapeZ>(r, h);
      } else {
        shape = std::make_unique<btCapsuleShape>(r, h);
      }
      break;
    }
    case ColliderShape::Mesh: {
      if (!g.mesh) return false;
      if (g.convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : g.mesh->vertices) hull->addPoint(ToBt(v * g.meshScale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        shape = std::move(hull);
      } else {
        shape = std::make_unique<btScaledBvhTriangleMeshShape>(g.mesh->shapes().TriangleShape(*g.mesh),
                                                               ToBt(g.meshScale));
      }
      break;
    }
    case ColliderShape::None: return false;
  }
  c->shape = std::move(shape);
  c->hasShape = true;
  return true;
}

Pose PhysicsWorld::RelativePose(const ColliderRecord* c, const Pose& world) const {
  Pose rel;
  rel.scale = world.scale;
  if (c->object == c->body->object) return rel;  // exactly the pivot, with no rounding
  const Pose& pivot = c->body->pose;
  Quat inv = glm::inverse(pivot.rotation);
  rel.position = inv * (world.position - pivot.position);
  rel.rotation = inv * world.rotation;
  return rel;
}

btTransform PhysicsWorld::StandaloneTransform(const ColliderRecord* c, const Pose& world) const {
  // A character stays upright whatever its object's rotation.
  if (c->mode == ColliderRecord::Mode::Controller)
    return btTransform(btQuaternion::getIdentity(), ToBt(world.position + c->geometry.offset));
  return btTransform(ToBt(world.rotation), ToBt(world.position + world.rotation * c->geometry.offset));
}

btTransform PhysicsWorld::ChildTransform(const ColliderRecord* c) const {
  const Pose& rel = c->pose;
  Vec3 centre = rel.position + rel.rotation * c->geometry.offset;
  return btTransform(ToBt(rel.rotation), ToBt(centre - c->body->com));
}

void PhysicsWorld::AddStandalone(ColliderRecord* c) {
  if (!c->hasShape) return;
  ++blockersSerial;
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c->shape.get());
  obj->setUserPointer(static_cast<RecordBase*>(c));
  obj->setFriction(kFriction);
  int flags = 0;
  switch (c->mode) {
    case ColliderRecord::Mode::Static:
      flags = btCollisionObject::CF_STATIC_OBJECT;
      obj->setActivationState(ISLAND_SLEEPING);
      break;
    case ColliderRecord::Mode::Follower:
      flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      obj->setActivationState(DISABLE_DEACTIVATION);
      break;
    case ColliderRecord::Mode::Controller:
      flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT;
      obj->setActivationState(DISABLE_DEACTIVATION);
      break;
    case ColliderRecord::Mode::Child: return;
  }
  if (c->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  obj->setWorldTransform(StandaloneTransform(c, c->pose));
  int group = GroupOf(c);
  world.addCollisionObject(obj.get(), group, group ? static_cast<int>(collides[static_cast<size_t>(c->layer)]) : 0);
  ++addedSinceOptimize;
  rayTreeRebuild = true;
  c->object3d = std::move(obj);
  c->inWorld = true;
}

void PhysicsWorld::RemoveStandalone(ColliderRecord* c) {
  ++blockersSerial;
  if (c->inWorld) world.removeCollisionObject(c->object3d.get());
  rayTreeRebuild = true;
  c->inWorld = false;
  c->object3d.reset();
}

void PhysicsWorld::Attach(ColliderRecord* c) {
  Transform* t = c->object->transform();
  c->resolvedAt = Transform::ChangeCounter();
  c->parent = t->parent();
  c->layer = c->object->layer();
  c->trigger = !c->controller && c->component->isTrigger;
  c->onBodyObject = c->mode == ColliderRecord::Mode::Child && c->object == c->body->object;
  Unclean(c);
  Pose worldPose = WorldPose(t);
  c->pose = c->mode == ColliderRecord::Mode::Child ? RelativePose(c, worldPose) : worldPose;
  BuildShape(c, worldPose.scale);
  switch (c->mode) {
    case ColliderRecord::Mode::Static:
    case ColliderRecord::Mode::Controller: AddStandalone(c); break;
    case ColliderRecord::Mode::Follower:
      AddStandalone(c);
      c->body->followers.push_back(c);
      break;
    case ColliderRecord::Mode::Child:
      c->body->children.push_back(c);
      c->body->shapeDirty = true;
      structureDirty = true;
      break;
  }
  if (c->mode == ColliderRecord::Mode::Static && c->object3d) WakeAround(c->object3d.get());
  c->attached = true;
}

void PhysicsWorld::Detach(ColliderRecord* c) {
  if (!c->attached) return;
  ++blockersSerial;
  BodyRecord* b = c->body;
  switch (c->mode) {
    case ColliderRecord::Mode::Static:
    case ColliderRecord::Mode::Controller:
      if (c->mode == ColliderRecord::Mode::Static && c->object3d) WakeAround(c->object3d.get());
      RemoveStandalone(c);
      break;
    case ColliderRecord::Mode::Follower: {
      RemoveStandalone(c);
      auto it = std::find(b->followers.begin(), b->followers.end(), c);
      if (it != b->followers.end()) b->followers.erase(it);
      break;
    }
    case ColliderRecord::Mode::Child: {
      // The compound must let go of the shape before it is freed; the body is
      // rebuilt properly at the next sync.
      if (b->compound && c->shape) b->compound->removeChildShape(c->shape.get());
      auto it = std::find(b->children.begin(), b->children.end(), c);
      if (it != b->children.end()) b->children.erase(it);
      for (size_t i = 0; i < b->children.size(); ++i) b->children[i]->child = -1;
      b->shapeDirty = true;
      structureDirty = true;
      if (b->body) b->body->activate(true);
      break;
    }
  }
  c->attached = false;
  c->onBodyObject = false;
  Unclean(c);
  c->body = nullptr;
  c->child = -1;
  c->shape.reset();
  c->hasShape = false;
}

// ---- bodies ----------------------------------------------------------------

void PhysicsWorld::RebuildBody(BodyRecord* b) {
  ++blockersSerial;
  if (b->inWorld) RemoveBodyFromWorld(b);
  b->parent = b->object->transform()->parent();
  Pose pivot = WorldPose(b->object->transform());
  SetBodyPose(b, pivot);
  // Old shapes stay alive until the new compound replaces the old one.
  std::vector<std::unique_ptr<btCollisionShape>> old;
  std::vector<ColliderRecord*> shaped, shapeless;
  for (ColliderRecord* c : b->children) {
    Pose worldPose = WorldPose(c->object->transform());
    c->pose = RelativePose(c, worldPose);
    Unclean(c);
    old.push_back(std::move(c->shape));
    BuildShape(c, worldPose.scale);
    (c->hasShape ? shaped : shapeless).push_back(c);
  }
  b->children = shaped;
  b->children.insert(b->children.end(), shapeless.begin(), shapeless.end());

  // Centre of mass: volume-weighted centre of the child shapes.
  Vec3 com{0, 0, 0};
  float volume = 0;
  for (ColliderRecord* c : shaped) {
    Vec3 centre = c->pose.position + c->pose.rotation * c->geometry.offset;
    float v = VolumeOf(c->geometry);
    com += centre * v;
    volume += v;
  }
  if (volume > 1e-12f) {
    com /= volume;
  } else if (!shaped.empty()) {
    com = Vec3(0);
    for (ColliderRecord* c : shaped) com += c->pose.position + c->pose.rotation * c->geometry.offset;
    com /= static_cast<float>(shaped.size());
  }
  b->com = com;

  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = &b->empty;
  btVector3 inertia(0.1f, 0.1f, 0.1f);  // a half-metre ball of unit mass, when there is no shape
  if (!shaped.empty()) {
    compound = std::make_unique<btCompoundShape>(shaped.size() > 8);
    for (size_t i = 0; i < shaped.size(); ++i) {
      shaped[i]->child = static_cast<int>(i);
      compound->addChildShape(ChildTransform(shaped[i]), shaped[i]->shape.get());
    }
    const ColliderRecord* only = shaped.size() == 1 ? shaped[0] : nullptr;
    if (only && only->pose.rotation == Quat(1, 0, 0, 0)) {
      only->shape->calculateLocalInertia(1.0f, inertia);
    } else {
      compound->calculateLocalInertia(1.0f, inertia);
    }
    shape = compound.get();
  }
  inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
  b->inertiaUnit = ToVec(inertia);

  Rigidbody* rb = b->component;
  if (!b->body) {
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass, 1e-7f), nullptr, shape,
                                                  inertia * std::max(rb->mass, 1e-7f));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(static_cast<RecordBase*>(b));
    b->body->setFriction(kFriction);
    // Round shapes would otherwise roll and rock on the ground for ever.
    b->body->setRollingFriction(kRollingFriction);
    b->body->setSpinningFriction(kRollingFriction);
    b->body->setLinearVelocity(ToBt(rb->velocity));
    b->body->setAngularVelocity(ToBt(rb->angularVelocity));
    b->velocity = rb->velocity;
    b->angularVelocity = rb->angularVelocity;
    b->mass = -1;  // flags applied below
  } else {
    b->body->setCollisionShape(shape);
  }
  b->compound = std::move(compound);
  old.clear();

  btTransform t = ToBt(pivot.position, pivot.rotation) * Offset(com);
  b->body->setWorldTransform(t);
  b->body->setInterpolationWorldTransform(t);
  b->written = t;
  b->wroteOnce = false;
  b->mixedLayers = false;
  for (ColliderRecord* c : shaped) b->mixedLayers |= c->layer != shaped[0]->layer;
  ApplyBodyFlags(b);
  AddBodyToWorld(b);
  b->shapeDirty = false;
  UpdateFollowers(b);
}

void PhysicsWorld::ApplyBodyFlags(BodyRecord* b) {
  ++blockersSerial;
  DropDueVelocity(b);  // the flags set its velocity
  Rigidbody* rb = b->component;
  btRigidBody* body = b->body.get();
  float mass = std::max(rb->mass, 1e-7f);
  int flags = body->getCollisionFlags();
  if (rb->isKinematic) {
    MarkSaveDue(b);
    body->setMassProps(0, btVector3(0, 0, 0));
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    body->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setMassProps(mass, ToBt(b->inertiaUnit) * mass);
    if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
    body->activate(true);
    // Fast small bodies (shells, grenades) would tunnel through thin walls.
    btVector3 mn, mx;
    body->getCollisionShape()->getAabb(kIdentity, mn, mx);
    btVector3 size = mx - mn;
    float smallest = std::max(0.0f, std::min(size.x(), std::min(size.y(), size.z())));
    if (smallest > 0) {
      body->setCcdMotionThreshold(0.5f * smallest);
      body->setCcdSweptSphereRadius(0.4f * smallest);
    }
  }
  body->updateInertiaTensor();
  if (!rb->isKinematic && rb->useGravity) {
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(ToBt(gravity));
  } else {
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
  }
  body->setDamping(DampingOf(rb->drag), DampingOf(rb->angularDrag));
  auto axis = [&](RigidbodyConstraints f) { return HasFlag(rb->constraints, f) ? 0.0f : 1.0f; };
  body->setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX), axis(RigidbodyConstraints::FreezePositionY),
                                  axis(RigidbodyConstraints::FreezePositionZ)));
  body->setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                   axis(RigidbodyConstraints::FreezeRotationY),
                                   axis(RigidbodyConstraints::FreezeRotationZ)));
  body->setSleepingThresholds(0.5f, 0.6f);
  b->mass = rb->mass;
  b->kinematic = rb->isKinematic;
  b->gravity = rb->useGravity;
  b->drag = rb->drag;
  b->angularDrag = rb->angularDrag;
  b->constraints = rb->constraints;
}

void PhysicsWorld::AddBodyToWorld(BodyRecord* b) {
  ++blockersSerial;
  int group = 0, mask = 0;
  for (ColliderRecord* c : b->children) {
    if (!c->hasShape) continue;
    group |= static_cast<int>(1u << c->layer);
    mask |= static_cast<int>(collides[static_cast<size_t>(c->layer)]);
  }
  world.addRigidBody(b->body.get(), group, mask);
  ++addedSinceOptimize;
  rayTreeRebuild = true;
  b->inWorld = true;
  if (b->kinematic) {
    MarkSaveDue(b);
  } else {
    simulated.push_back(b);
  }
}

void PhysicsWorld::RemoveBodyFromWorld(BodyRecord* b) {
  ++blockersSerial;
  if (b->velocityDue) {  // it may come back with the velocity it has
    WorkOutDueVelocity(b);
    velocitiesDue.erase(std::find(velocitiesDue.begin(), velocitiesDue.end(), b));
  }
  std::vector<JointRecord*> linked = b->joints;
  for (JointRecord* j : linked) DropJoint(j);
  if (b->inWorld) world.removeRigidBody(b->body.get());
  b->inWorld = false;
  rayTreeRebuild = true;
  structureDirty = true;  // the joints come back at the next sync
  auto it = std::find(simulated.begin(), simulated.end(), b);
  if (it != simulated.end()) simulated.erase(it);
}

void PhysicsWorld::UpdateFollowers(BodyRecord* b) {
  for (ColliderRecord* f : b->followers) {
    f->pose = WorldPose(f->object->transform());
    Unclean(f);
    if (!f->object3d) continue;
    f->object3d->setWorldTransform(StandaloneTransform(f, f->pose));
    if (f->inWorld) UpdateAabb(f->object3d.get());
  }
}

void PhysicsWorld::SortBodies() {
  bodyOrder.clear();
  for (auto& b : bodies) {
    int depth = 0;
    for (Transform* t = b->object->transform()->parent(); t; t = t->parent()) ++depth;
    b->depth = depth;
    bodyOrder.push_back(b.get());
  }
  std::stable_sort(bodyOrder.begin(), bodyOrder.end(),
                   [](const BodyRecord* x, const BodyRecord* y) { return x->depth < y->depth; });
  bodyOrderDirty = false;
}

void PhysicsWorld::RefreshFilter(btCollisionObject* o) {
  ++blockersSerial;
  btBroadphaseProxy* proxy = o->getBroadphaseHandle();
  if (!proxy) return;
  auto* r = static_cast<RecordBase*>(o->getUserPointer());
  int group = 0, mask = 0;
  if (r->kind == RecordBase::Kind::Body) {
    auto* b = static_cast<BodyRecord*>(r);
    b->mixedLayers = false;
    for (ColliderRecord* c : b->children) {
      if (!c->hasShape) continue;
      group |= static_cast<int>(1u << c->layer);
      mask |= static_cast<int>(collides[static_cast<size_t>(c->layer)]);
      b->mixedLayers |= c->layer != b->children[0]->layer;
    }
  } else {
    auto* c = static_cast<ColliderRecord*>(r);
    group = GroupOf(c);
    mask = group ? static_cast<int>(collides[static_cast<size_t>(c->layer)]) : 0;
  }
  proxy->m_collisionFilterGroup = group;
  proxy->m_collisionFilterMask = mask;
  // A new proxy makes the broadphase pair everything again under the new rules.
  world.refreshBroadphaseProxy(o);
  rayTreeRebuild = true;
  if (btRigidBody* rb = btRigidBody::upcast(o)) {
    if (!rb->isStaticOrKinematicObject()) rb->activate(true);
  }
}

void PhysicsWorld::RefreshAllFilters() {
  for (auto& c : colliders)
    if (c->inWorld) RefreshFilter(c->object3d.get());
  for (auto& b : bodies)
    if (b->inWorld) RefreshFilter(b->body.get());
}

void PhysicsWorld::WakeAround(const btCollisionObject* o) {
  btVector3 mn, mx;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
  WakeCallback cb;
  broadphase.aabbTest(mn - btVector3(0.05f, 0.05f, 0.05f), mx + btVector3(0.05f, 0.05f, 0.05f), cb);
}

// ---- joints ----------------------------------------------------------------

namespace {

std::array<float, 6> JointSettings(const JointRecord* r) {
  const Joint* j = r->component;
  std::array<float, 6> s{};
  s[0] = j->enableCollision ? 1.0f : 0.0f;
  if (const CharacterJoint* cj = r->character) {
    s[1] = cj->lowTwistLimit.limit;
    s[2] = cj->highTwistLimit.limit;
    s[3] = cj->swing1Limit.limit;
    s[4] = cj->swing2Limit.limit;
  }
  return s;
}

btMatrix3x3 JointBasis(const Vec3& axisWorld, const Vec3& swingWorld) {
  Vec3 x = glm::length(axisWorld) > 1e-6f ? glm::normalize(axisWorld) : Vec3(1, 0, 0);
  Vec3 y = swingWorld - x * glm::dot(swingWorld, x);
  if (glm::length(y) < 1e-4f) {
    y = std::fabs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    y = y - x * glm::dot(y, x);
  }
  y = glm::normalize(y);
  Vec3 z = glm::cross(x, y);
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

}  // namespace

void PhysicsWorld::DropJoint(JointRecord* j) {
  if (j->constraint) {
    if (j->inWorld) world.removeConstraint(j->constraint.get());
    j->inWorld = false;
    j->constraint.reset();
  }
  for (BodyRecord* b : {j->a, j->b}) {
    if (!b) continue;
    auto it = std::find(b->joints.begin(), b->joints.end(), j);
    if (it != b->joints.end()) b->joints.erase(it);
  }
  j->a = j->b = nullptr;
  structureDirty = true;
}

void PhysicsWorld::BuildJoints() {
  for (auto& j : joints) {
    if (j->constraint) {
      // Changed fields rebuild the constraint; the frames stay as first made
      // unless the connected body changed.
      Joint* jc = j->component;
      if (jc->connectedBody.id() != j->connectedId) j->framesSet = false;
      if (!j->framesSet || JointSettings(j.get()) != j->settings) DropJoint(j.get());
    }
    if (!j->constraint) BuildJoint(j.get());
  }
}

void PhysicsWorld::BuildJoint(JointRecord* j) {
  Joint* jc = j->component;
  Rigidbody* own = jc->GetComponent<Rigidbody>();
  auto* a = own ? static_cast<BodyRecord*>(own->record_) : nullptr;
  if (!a || !a->body || !a->inWorld) return;
  Rigidbody* other = jc->connectedBody.Get();
  BodyRecord* b = nullptr;
  if (other) {
    b = static_cast<BodyRecord*>(other->record_);
    if (!b || !b->body || !b->inWorld || b == a) return;  // waits for the other body
  }
  if (!j->framesSet || jc->connectedBody.id() != j->connectedId) {
    Transform* t = a->object->transform();
    Vec3 anchorWorld = t->TransformPoint(jc->anchor);
    Quat rot = t->rotation();
    Vec3 swing = Vec3(0, 1, 0);
    if (CharacterJoint* cj = j->character) swing = cj->swingAxis;
    btTransform frameWorld(JointBasis(rot * jc->axis, rot * swing), ToBt(anchorWorld));
    j->frameA = ToBt(a->pose.position, a->pose.rotation).inverse() * frameWorld;
    j->frameB = b ? ToBt(b->pose.position, b->pose.rotation).inverse() * frameWorld : frameWorld;
    j->framesSet = true;
    j->connectedId = jc->connectedBody.id();
  }
  btTransform frameA = Offset(a->com).inverse() * j->frameA;
  btTransform frameB = b ? Offset(b->com).inverse() * j->frameB : j->frameB;
  btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
  j->settings = JointSettings(j);
  if (CharacterJoint* cj = j->character) {
    // Bullet's twist range is symmetric: turn B's frame to the middle of ours.
    float low = std::min(cj->lowTwistLimit.limit, cj->highTwistLimit.limit);
    float high = std::max(cj->lowTwistLimit.limit, cj->highTwistLimit.limit);
    float mid = 0.5f * (low + high) * Mathf::Deg2Rad;
    float halfTwist = std::clamp(0.5f * (high - low), 0.0f, 180.0f) * Mathf::Deg2Rad;
    frameB.setBasis(frameB.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), mid)));
    auto cone = std::make_unique<btConeTwistConstraint>(*a->body, bodyB, frameA, frameB);
    float swing1 = std::clamp(cj->swing1Limit.limit, 0.0f, 177.0f) * Mathf::Deg2Rad;
    float swing2 = std::clamp(cj->swing2Limit.limit, 0.0f, 177.0f) * Mathf::Deg2Rad;
    // Bullet swings about z first, then y; ours about the swing axis (y) first.
    cone->setLimit(swing2, swing1, halfTwist);
    j->constraint = std::move(cone);
  } else {
    j->constraint = std::make_unique<btFixedConstraint>(*a->body, bodyB, frameA, frameB);
  }
  j->inWorld = !a->kinematic || (b && !b->kinematic);
  if (j->inWorld) world.addConstraint(j->constraint.get(), !jc->enableCollision);
  j->a = a;
  j->b = b;
  a->joints.push_back(j);
  if (b) b->joints.push_back(j);
}

// ---- sync ------------------------------------------------------------------

void PhysicsWorld::SyncStructure() {
  for (int round = 0; round < 4 && structureDirty; ++round) {
    structureDirty = false;
    if (bodyOrderDirty) SortBodies();
    for (auto& b : bodies)
      if (!b->body) b->shapeDirty = true;
    // Bodies first, so that their pivots are known to the colliders joining them.
    for (BodyRecord* b : bodyOrder)
      if (!b->body) SetBodyPose(b, WorldPose(b->object->transform()));
    bool all = attachAll;
    attachAll = false;
    for (size_t i = 0; i < colliders.size(); ++i) {
      ColliderRecord* c = colliders[i].get();
      if (c->needsAttach || !c->attached || (all && ResolveMayChange(c))) Resolve(c);
    }
    if (all) addedBodies.clear();
    for (BodyRecord* b : bodyOrder)
      if (b->shapeDirty) RebuildBody(b);
    BuildJoints();
  }
  OptimizeTrees();
}

void PhysicsWorld::OptimizeTrees() {
  // A scene's worth of objects inserted one by one (or moving into the tree of
  // still ones a few steps later) leaves lopsided trees; rebuilt from the top
  // they make every cast cheaper.
  int fixedLeaves = broadphase.m_sets[1].m_leaves;
  if (addedSinceOptimize >= kOptimizeAfter || std::abs(fixedLeaves - fixedLeavesAtOptimize) >= kOptimizeAfter) {
    broadphase.optimize();
    addedSinceOptimize = 0;
    fixedLeavesAtOptimize = fixedLeaves;
  }
}

void PhysicsWorld::ScanBody(BodyRecord* b) {
  uint64_t stamp = ChainStampOf(b->transform);
  // Nothing on its chain has changed since the last scan and nothing else
  // has touched the record: that scan's answer still holds.
  if (b->clean && stamp <= b->scannedAt) return;
  RescanBody(b, stamp);
}

void PhysicsWorld::RescanBody(BodyRecord* b, uint64_t stamp) {
  const Transform* t = b->transform;
  b->clean = true;
  if (t->parent() != b->parent) {
    // Reparented: the order of write-back and who owns which collider may change.
    b->parent = t->parent();
    bodyOrderDirty = true;
    attachAll = true;
    structureDirty = true;
  }
  const Pose& p = CachedWorldPose(b->scannedAt, b->scannedPose, t, stamp);
  if (p.position == b->pose.position && p.rotation == b->pose.rotation) return;
  b->pose = p;
  ++b->poseVersion;
  MarkMoved(b);
  if (!b->body) return;
  btTransform bt = ToBt(p.position, p.rotation) * Offset(b->com);
  b->body->setWorldTransform(bt);
  if (!b->kinematic) {
    // Placed, not pushed: a kinematic body gets its velocity from the move instead.
    b->body->setInterpolationWorldTransform(bt);
    b->body->activate(true);
  } else {
    MarkSaveDue(b);
  }
  b->written = bt;
  if (b->inWorld) UpdateAabb(b->body.get());
  UpdateFollowers(b);
}

void PhysicsWorld::ScanCollider(ColliderRecord* c, bool noMoves, bool noLayers) {
  if (!c->attached) return;
  const bool edited = c->FieldsEdited();
  // The scan reads the chain's transforms, the shape fields, the layer and,
  // for a child placed relative to its body, the body's pose: with none of
  // them changed since a scan that left the record clean it would change
  // nothing. With no transform or layer changed anywhere since the last full
  // scan, which left every clean record within its stamp, those reads are spared.
  if (c->clean && !edited && (noLayers || c->object->layer() == c->layer) &&
      (c->mode != ColliderRecord::Mode::Child || c->onBodyObject || c->bodyPoseSeen == c->body->poseVersion)) {
    if (noMoves) return;
    const uint64_t stamp = ChainStampOf(c->transform);
    if (stamp <= c->scannedAt) return;
    RescanCollider(c, stamp, edited);
    return;
  }
  RescanCollider(c, ChainStampOf(c->transform), edited);
}

void PhysicsWorld::RescanCollider(ColliderRecord* c, uint64_t stamp, bool edited) {
  const Transform* t = c->transform;
  const bool wasClean = c->clean;
  c->clean = false;
  Collider* comp = c->component;
  if (t->parent() != c->parent) {
    c->needsAttach = true;
    structureDirty = true;
    bodyOrderDirty = true;
    return;
  }
  bool trigger = !c->controller && comp->isTrigger;
  if (trigger != c->trigger) {
    // May move between a body's compound and a follower of its own.
    c->needsAttach = true;
    Detach(c);
    structureDirty = true;
    return;
  }
  if (c->controller) {
    bool detect = static_cast<CharacterController*>(comp)->detectCollisions;
    if (detect != c->detect) {
      c->detect = detect;
      if (c->inWorld) RefreshFilter(c->object3d.get());
    }
  }
  // A shape on its body's own object has the body's world pose, found by the
  // body's scan just before.
  BodyRecord* owner = c->onBodyObject ? c->body : nullptr;
  if (owner && owner->scannedAt >= stamp && stamp > c->scannedAt) {
    c->scannedPose = owner->scannedPose;
    c->scannedAt = owner->scannedAt;
  }
  const Pose& worldPose = CachedWorldPose(c->scannedAt, c->scannedPose, t, stamp);
  Pose pose = c->mode == ColliderRecord::Mode::Child ? RelativePose(c, worldPose) : worldPose;
  auto clean = [&] {
    c->TakeSnapshot();
    if (c->body) c->bodyPoseSeen = c->body->poseVersion;
    c->clean = true;
  };
  // A clean record's shape was built from the fields it copied, at the scale
  // of its pose: with both the same, so is the shape.
  bool same = wasClean && !edited && pose.scale == c->pose.scale;
  ColliderGeometry g;
  bool ok = c->hasShape;
  if (!same) {
    ok = comp->Geometry(pose.scale, g);
    same = ok == c->hasShape && (!ok || g == c->geometry);
  }
  if (!same) {
    MarkMoved(c);
    if (c->mode == ColliderRecord::Mode::Child) {
      c->pose = pose;
      c->body->shapeDirty = true;
      structureDirty = true;
    } else if (c->body && (g.shape == ColliderShape::Mesh && !g.convex) !=
                              (c->geometry.shape == ColliderShape::Mesh && !c->geometry.convex)) {
      Detach(c);
      c->needsAttach = true;
      structureDirty = true;
    } else {
      if (c->mode == ColliderRecord::Mode::Static && c->object3d) WakeAround(c->object3d.get());
      RemoveStandalone(c);
      c->pose = pose;
      c->layer = c->object->layer();  // the new object joins with the layer it has now
      BuildShape(c, pose.scale);
      AddStandalone(c);
      if (c->mode == ColliderRecord::Mode::Static && c->object3d) WakeAround(c->object3d.get());
      clean();
      return;
    }
    c->layer = c->object->layer();
    return;
  }
  int layer = c->object->layer();
  if (layer != c->layer) {
    c->layer = layer;
    if (btCollisionObject* o = ObjectOf(c)) RefreshFilter(o);
    MarkMoved(c);
  }
  clean();
  if (pose.SameAs(c->pose)) return;
  c->pose = pose;
  MarkMoved(c);
  if (c->mode == ColliderRecord::Mode::Child) {
    BodyRecord* b = c->body;
    if (b->compound && c->child >= 0) {
      b->compound->updateChildTransform(c->child, ChildTransform(c), true);
      ++blockersSerial;
      if (b->inWorld) UpdateAabb(b->body.get());
      if (!b->kinematic) b->body->activate(true);
    }
    return;
  }
  if (!c->object3d) return;
  if (c->mode == ColliderRecord::Mode::Static) WakeAround(c->object3d.get());
  c->object3d->setWorldTransform(StandaloneTransform(c, c->pose));
  if (c->inWorld) UpdateAabb(c->object3d.get());
  if (c->mode == ColliderRecord::Mode::Static) WakeAround(c->object3d.get());
}

void PhysicsWorld::Sync(bool full) {
  const TimeState& time = Time::State();
  bool newPhase = time.frameCount != scanFrame || steps != scanStep || time.inFixedStep != scanInFixed;
  if (structureDirty) SyncStructure();
  const uint64_t counter = Transform::ChangeCounter();
  if (full || newPhase) {
    ++scanSerial;
    scanFrame = time.frameCount;
    scanStep = steps;
    scanInFixed = time.inFixedStep;
    if (bodyOrderDirty) SortBodies();
    // No transform changed and no body record was touched since every body
    // was last scanned: none can have moved.
    if (bodyTouched || counter != bodiesScannedAt) {
      bodyTouched = hotBodyTouched = false;
      for (BodyRecord* b : bodyOrder) ScanBody(b);
      bodiesScannedAt = hotBodiesScannedAt = counter;
    }
    const uint64_t layers = GameObject::LayerChangeCounter();
    const bool noMoves = counter == collidersScannedAt, noLayers = layers == layersScannedAt;
    for (size_t i = 0; i < colliders.size(); ++i) ScanCollider(colliders[i].get(), noMoves, noLayers);
    collidersScannedAt = Transform::ChangeCounter();
    layersScannedAt = layers;
    PruneHot();
  } else if (!hot.empty()) {
    // Bodies first: children of a body are placed relative to its pivot. The
    // hot bodies are those of the last scan and new ones, which count as touched.
    if (hotBodyTouched || counter != hotBodiesScannedAt) {
      hotBodyTouched = false;
      for (size_t i = 0; i < hot.size(); ++i)
        if (hot[i]->kind == RecordBase::Kind::Body) ScanBody(static_cast<BodyRecord*>(hot[i]));
      hotBodiesScannedAt = counter;
    }
    for (size_t i = 0; i < hot.size(); ++i)
      if (hot[i]->kind == RecordBase::Kind::Collider) ScanCollider(static_cast<ColliderRecord*>(hot[i]), false, false);
  }
  if (structureDirty) SyncStructure();
}

// ---- Bullet's per-step chores ----------------------------------------------

void PhysicsWorld::SaveKinematicStates(float dt) {
  // Bullet saves every kinematic body's state and works out its velocity
  // since the last save; a body that has not moved since the save after its
  // last move would get exactly the velocity it has. That velocity depends on
  // the step's length too: a new length takes Bullet's loop over them all.
  // Only the solver reads a kinematic body's velocity, for the simulated
  // bodies it pushes: while there are none, a save keeps what it measured
  // from, and the velocity is worked out, the same, once there is one.
  const bool everyBody = dt != savedStep;
  const bool defer = simulated.empty() && !everyBody;
  if (!defer && !velocitiesDue.empty()) WorkOutDueVelocities();
  if (everyBody) {
    savedStep = dt;
    world.SaveEveryKinematicState(dt);
  }
  size_t keep = 0;
  for (BodyRecord* b : saveList) {
    btRigidBody* body = b->body.get();
    if (b->inWorld && body && body->isKinematicObject()) {
      if (body->getActivationState() == ISLAND_SLEEPING) {
        saveList[keep++] = b;  // Bullet leaves it until it wakes
        continue;
      }
      if (defer) {
        if (dt != 0) {
          b->velocityFrom = body->getInterpolationWorldTransform();
          b->velocityStep = dt;
          body->setInterpolationWorldTransform(body->getWorldTransform());
          if (!b->velocityDue) {
            b->velocityDue = true;
            velocitiesDue.push_back(b);
          }
        }
      } else if (!everyBody) {
        body->saveKinematicState(dt);
      }
    }
    if (--b->savesDue > 0) {
      saveList[keep++] = b;
    } else {
      b->onSaveList = false;
    }
  }
  saveList.resize(keep);
}

void PhysicsWorld::WorkOutDueVelocity(BodyRecord* b) {
  if (!b->velocityDue) return;
  b->velocityDue = false;
  btRigidBody* body = b->body.get();
  // What btRigidBody::saveKinematicState would have set at that save.
  btVector3 linear, angular;
  btTransformUtil::calculateVelocity(b->velocityFrom, body->getInterpolationWorldTransform(), b->velocityStep, linear,
                                     angular);
  body->setLinearVelocity(linear);
  body->setAngularVelocity(angular);
  body->setInterpolationLinearVelocity(linear);
  body->setInterpolationAngularVelocity(angular);
}

void PhysicsWorld::WorkOutDueVelocities() {
  for (BodyRecord* b : velocitiesDue) WorkOutDueVelocity(b);
  velocitiesDue.clear();
}

void PhysicsWorld::DropDueVelocity(BodyRecord* b) {
  if (!b->velocityDue) return;
  b->velocityDue = false;
  velocitiesDue.erase(std::find(velocitiesDue.begin(), velocitiesDue.end(), b));
}

void PhysicsWorld::UpdateSimulatedAabbs() {
  // Only simulated bodies move inside a step; we refresh the boxes of the
  // rest as we move them. In Bullet's order, so that the broadphase meets
  // them as it would in its own loop.
  std::sort(simulated.begin(), simulated.end(), [](const BodyRecord* x, const BodyRecord* y) {
    return x->body->getWorldArrayIndex() < y->body->getWorldArrayIndex();
  });
  for (BodyRecord* b : simulated) {
    btRigidBody* body = b->body.get();
    if (!body->isActive()) continue;
    world.updateSingleAabb(body);
    RayItemMoved(body);
  }
}

// ---- stepping --------------------------------------------------------------

void PhysicsWorld::ApplyBodyFields(BodyRecord* b, float dt) {
  Rigidbody* rb = b->component;
  btRigidBody* body = b->body.get();
  if (!body) return;
  if (rb->isKinematic != b->kinematic) {
    bool in = b->inWorld;
    if (in) RemoveBodyFromWorld(b);
    ApplyBodyFlags(b);
    if (!b->kinematic) {
      body->setLinearVelocity(ToBt(rb->velocity));
      body->setAngularVelocity(ToBt(rb->angularVelocity));
      b->velocity = rb->velocity;
      b->angularVelocity = rb->angularVelocity;
    }
    if (in) AddBodyToWorld(b);
    UpdateFollowers(b);
  } else if (rb->mass != b->mass || rb->useGravity != b->gravity || rb->drag != b->drag ||
             rb->angularDrag != b->angularDrag || rb->constraints != b->constraints) {
    ApplyBodyFlags(b);
  }
  if (!b->kinematic) {
    if (rb->velocity != b->velocity) {
      body->setLinearVelocity(ToBt(rb->velocity));
      body->activate(true);
    }
    if (rb->angularVelocity != b->angularVelocity) {
      body->setAngularVelocity(ToBt(rb->angularVelocity));
      body->activate(true);
    }
  }
  if (rb->moveToPosition_ || rb->moveToRotation_) {
    Vec3 p = rb->moveToPosition_ ? rb->targetPosition_ : b->pose.position;
    Quat q = rb->moveToRotation_ ? glm::normalize(rb->targetRotation_) : b->pose.rotation;
    rb->moveToPosition_ = rb->moveToRotation_ = false;
    btTransform t = ToBt(p, q) * Offset(b->com);
    body->setWorldTransform(t);
    if (!b->kinematic) {
      body->setInterpolationWorldTransform(t);
      body->activate(true);
    }
    b->wroteOnce = false;  // written back to the transform after the step
    b->moveWrite = true;
    if (b->kinematic) MarkSaveDue(b);
    if (b->inWorld) UpdateAabb(body);
  }
  Rigidbody::Pending& f = rb->pending_;
  if (f.any) {
    if (!b->kinematic) {
      float mass = std::max(rb->mass, 1e-7f);
      body->activate(true);
      body->applyCentralForce(ToBt(f.force + f.acceleration * mass));
      body->applyTorque(ToBt(f.torque));
      body->applyCentralImpulse(ToBt(f.impulse));
      body->applyTorqueImpulse(ToBt(f.angularImpulse));
      btVector3 v = body->getLinearVelocity() + ToBt(f.deltaV) * body->getLinearFactor();
      btVector3 w = body->getAngularVelocity() + ToBt(f.deltaW + f.angularAcceleration * dt) * body->getAngularFactor();
      body->setLinearVelocity(v);
      body->setAngularVelocity(w);
    }
    f = Rigidbody::Pending{};
  }
  switch (rb->sleepRequest_) {
    case Rigidbody::SleepRequest::Sleep:
      if (!b->kinematic) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
      }
      break;
    case Rigidbody::SleepRequest::Wake: body->activate(true); break;
    case Rigidbody::SleepRequest::None: break;
  }
  rb->sleepRequest_ = Rigidbody::SleepRequest::None;
  b->preStepVelocity = b->kinematic ? Vec3(0) : ToVec(body->getLinearVelocity());
}

void PhysicsWorld::WriteBack() {
  for (BodyRecord* b : bodyOrder) {
    if (!b->body || !b->inWorld) continue;
    btRigidBody* body = b->body.get();
    const btTransform& t = body->getWorldTransform();
    // A kinematic body follows its transform; only MovePosition/MoveRotation write it.
    bool moved = b->kinematic ? b->moveWrite : (!b->wroteOnce || !(t == b->written));
    b->moveWrite = false;
    if (moved) {
      b->written = t;
      b->wroteOnce = true;
      btTransform pivot = t * Offset(-b->com);
      Transform* tr = b->object->transform();
      tr->SetPositionAndRotation(ToVec(pivot.getOrigin()), glm::normalize(ToQuat(pivot.getRotation())));
      SetBodyPose(b, WorldPose(tr));  // what the transform really holds, so the next scan sees no change
      UpdateFollowers(b);
    }
    if (b->kinematic) continue;
    Rigidbody* rb = b->component;
    btVector3 w = body->getAngularVelocity();
    float maxW = std::max(rb->maxAngularVelocity, 0.0f);
    if (w.length2() > maxW * maxW) {
      w *= maxW / w.length();
      body->setAngularVelocity(w);
    }
    rb->velocity = ToVec(body->getLinearVelocity());
    rb->angularVelocity = ToVec(w);
    b->velocity = rb->velocity;
    b->angularVelocity = rb->angularVelocity;
  }
}

void PhysicsWorld::Step(float dt) {
  Sync(true);
  BuildJoints();
  for (BodyRecord* b : bodyOrder) ApplyBodyFields(b, dt);
  if (structureDirty) SyncStructure();
  world.stepSimulation(dt, 0, dt);
  ++steps;
  rayTreeRefit = true;
  OptimizeTrees();
  WriteBack();
  CollectContacts();
}

// ---- rays ------------------------------------------------------------------

const RayTree& PhysicsWorld::RayTreeForQuery() {
  // Refitting keeps the shape of the tree; after many refits of moving
  // objects it is worth building again.
  constexpr int kRefitsBeforeRebuild = 50;
  if (rayTreeRebuild || (rayTreeRefit && rayTree.refitsSinceBuild() >= kRefitsBeforeRebuild)) {
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    rayTree.Build(objects);
    for (int i = 0; i < objects.size(); ++i) {
      if (auto* r = static_cast<RecordBase*>(objects[i]->getUserPointer())) r->rayItem = -1;
    }
    const std::vector<RayTree::Item>& items = rayTree.items();
    for (size_t i = 0; i < items.size(); ++i) {
      if (auto* r = static_cast<RecordBase*>(items[i].object->getUserPointer())) r->rayItem = static_cast<int>(i);
    }
    rayTreeRebuild = rayTreeRefit = false;
  } else if (rayTreeRefit) {
    if (rayMovedAll) {
      rayTree.Refit();
    } else {
      rayTree.Refit(rayMoved);
    }
    rayTreeRefit = false;
  }
  rayMoved.clear();
  rayMovedAll = false;
  return rayTree;
}

// ---- contacts --------------------------------------------------------------

ColliderRecord* PhysicsWorld::ColliderAt(const btCollisionObject* o, int child) const {
  auto* r = static_cast<RecordBase*>(o->getUserPointer());
  if (!r) return nullptr;
  if (r->kind == RecordBase::Kind::Collider) return static_cast<ColliderRecord*>(r);
  auto* b = static_cast<BodyRecord*>(r);
  if (child >= 0 && static_cast<size_t>(child) < b->children.size()) return b->children[static_cast<size_t>(child)];
  return b->children.empty() ? nullptr : b->children[0];
}

void PhysicsWorld::DropPairsOf(const ColliderRecord* c) {
  // Unity-like: a collider that leaves the world sends no exit.
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                             [c](const ContactPair& p) { return p.a == c || p.b == c; }),
              pairs.end());
  // Queued events hold references, which read null once the collider is gone.
}

void PhysicsWorld::CollectContacts() {
  std::vector<ContactPair>& now = scratchPairs;
  now.clear();
  std::unordered_map<uint64_t, size_t> index;
  int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // Points of a pair that no longer needs collision (jointed bodies) go stale.
    if (!dispatcher.needsCollision(o0, o1)) continue;
    auto* r0 = static_cast<RecordBase*>(o0->getUserPointer());
    auto* r1 = static_cast<RecordBase*>(o1->getUserPointer());
    if (!r0 || !r1) continue;
    uint8_t f0 = RolesOf(r0), f1 = RolesOf(r1);
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > kTouchDistance) continue;
      ColliderRecord* a = ColliderAt(o0, pt.m_index0);
      ColliderRecord* b = ColliderAt(o1, pt.m_index1);
      if (!a || !b || a == b) continue;
      bool trigger = a->trigger || b->trigger;
      bool controller = ((f0 | f1) & kRoleController) != 0;
      bool collision = !trigger && !controller && ((f0 | f1) & kRoleDynamic);
      if (!trigger && !collision) continue;
      uint64_t key = PairKey(a->id, b->id);
      auto [it, added] = index.try_emplace(key, now.size());
      if (added) {
        ContactPair p;
        p.key = key;
        p.a = a;
        p.b = b;
        p.refA = a->component;
        p.refB = b->component;
        if (a->body) p.bodyA = a->body->component;
        if (b->body) p.bodyB = b->body->component;
        p.trigger = trigger;
        p.collision = collision;
        Vec3 va = a->body ? a->body->preStepVelocity : Vec3(0);
        Vec3 vb = b->body ? b->body->preStepVelocity : Vec3(0);
        p.relativeVelocity = vb - va;
        now.push_back(std::move(p));
      }
      ContactPair& p = now[it->second];
      if (p.collision && p.points.size() < kMaxContactsPerPair) {
        ContactPoint cp;
        bool flipped = p.a != a;  // the pair was first seen the other way round
        Vec3 normal = ToVec(pt.m_normalWorldOnB);  // from b towards a
        cp.point = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.normal = flipped ? -normal : normal;
        cp.separation = pt.getDistance();
        cp.thisCollider = p.refA;
        cp.otherCollider = p.refB;
        p.points.push_back(cp);
      }
    }
  }
  std::sort(now.begin(), now.end(), [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; });
  auto push = [this](ContactEvent::Type type, const ContactPair& p) {
    ContactEvent e;
    e.type = type;
    e.trigger = p.trigger;
    e.a = p.refA;
    e.b = p.refB;
    e.bodyA = p.bodyA;
    e.bodyB = p.bodyB;
    e.relativeVelocity = p.relativeVelocity;
    if (type != ContactEvent::Type::Exit) e.points = p.points;
    events.push_back(std::move(e));
  };
  size_t i = 0, k = 0;
  while (i < now.size() || k < pairs.size()) {
    if (k == pairs.size() || (i < now.size() && now[i].key < pairs[k].key)) {
      push(ContactEvent::Type::Enter, now[i++]);
    } else if (i == now.size() || pairs[k].key < now[i].key) {
      push(ContactEvent::Type::Exit, pairs[k++]);
    } else {
      push(ContactEvent::Type::Stay, now[i++]);
      ++k;
    }
  }
  pairs.swap(now);
}

namespace {

// Every component of the collider's object and, when its body sits on another
// object, of that one too. Sent to disabled components as well, so that a
// handler can switch its own component back on.
template <typename F>
void SendToSide(Collider* self, Rigidbody* body, const char* hook, F&& call) {
  GameObject* objects[2] = {self->gameObject(), nullptr};
  if (body && body->gameObject() != self->gameObject()) objects[1] = body->gameObject();
  std::vector<Ref<Behaviour>> targets;
  for (GameObject* go : objects) {
    if (!go || go->isPendingDestroy() || !go->activeInHierarchy()) continue;
    targets.clear();
    for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c)) targets.emplace_back(c);
    Ref<GameObject> goRef(go);
    for (Ref<Behaviour>& ref : targets) {
      Behaviour* b = ref.Get();
      GameObject* owner = goRef.Get();
      if (!b || !owner || owner->isPendingDestroy() || !owner->activeInHierarchy()) continue;
      if (b->flags() & (Behaviour::kDestroyed | Behaviour::kOnDisableDue)) continue;
      Scheduler::Guard(b, hook, [&] { call(b); });
    }
  }
}

bool Gone(Collider* c) {
  return !c || !c->gameObject() || c->gameObject()->isPendingDestroy() ||
         (c->flags() & (Behaviour::kDestroyed | Behaviour::kOnDisableDue));
}

Collision MakeCollision(const ContactEvent& e, bool forA) {
  Collision col;
  Collider* other = forA ? e.b.Get() : e.a.Get();
  col.collider = other;
  col.rigidbody = forA ? e.bodyB : e.bodyA;
  if (other) {
    col.gameObject = other->gameObject();
    col.gameObjectId = other->gameObject()->id();
  }
  col.relativeVelocity = forA ? e.relativeVelocity : -e.relativeVelocity;
  col.contacts = e.points;
  if (!forA) {
    for (ContactPoint& p : col.contacts) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
  }
  return col;
}

}  // namespace

void PhysicsWorld::Dispatch() {
  if (events.empty()) return;
  std::vector<ContactEvent> batch;
  batch.swap(events);
  for (const ContactEvent& e : batch) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? e.a.Get() : e.b.Get();
      Collider* other = side == 0 ? e.b.Get() : e.a.Get();
      if (Gone(self) || Gone(other)) break;
      Rigidbody* body = side == 0 ? e.bodyA.Get() : e.bodyB.Get();
      if (e.trigger) {
        switch (e.type) {
          case ContactEvent::Type::Enter:
            SendToSide(self, body, "OnTriggerEnter", [other](Behaviour* b) { b->OnTriggerEnter(other); });
            break;
          case ContactEvent::Type::Stay:
            SendToSide(self, body, "OnTriggerStay", [other](Behaviour* b) { b->OnTriggerStay(other); });
            break;
          case ContactEvent::Type::Exit:
            SendToSide(self, body, "OnTriggerExit", [other](Behaviour* b) { b->OnTriggerExit(other); });
            break;
        }
      } else {
        Collision col = MakeCollision(e, side == 0);
        switch (e.type) {
          case ContactEvent::Type::Enter:
            SendToSide(self, body, "OnCollisionEnter", [&col](Behaviour* b) { b->OnCollisionEnter(col); });
            break;
          case ContactEvent::Type::Stay:
            SendToSide(self, body, "OnCollisionStay", [&col](Behaviour* b) { b->OnCollisionStay(col); });
            break;
          case ContactEvent::Type::Exit:
            SendToSide(self, body, "OnCollisionExit", [&col](Behaviour* b) { b->OnCollisionExit(col); });
            break;
        }
      }
    }
  }
}

// ---- the system ------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : state_(std::make_unique<PhysicsWorld>()) {}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Find() {
  const Engine* e = Engine::Current();
  return e ? e->GetSystem<PhysicsSystem>() : nullptr;
}

PhysicsSystem& PhysicsSystem::Get() {
  if (PhysicsSystem* s = Find()) return *s;
  return *Engine::Get().AddSystem<PhysicsSystem>();
}

void PhysicsSystem::FixedStep(float dt) { state_->Step(dt); }
void PhysicsSystem::AfterFixedStep() { state_->Dispatch(); }
void PhysicsSystem::OnSceneUnloading(int) {
  // The scene's objects leave through OnDisable; queued events about them
  // read null references and are skipped.
}
void PhysicsSystem::SyncForQuery() { state_->Sync(false); }
void PhysicsSystem::SyncAll() { state_->Sync(true); }
btDiscreteDynamicsWorld* PhysicsSystem::world() { return &state_->world; }
uint64_t PhysicsSystem::stepCount() const { return state_->steps; }

void PhysicsSystem::Add(Collider* c) {
  if (!c->record_) c->record_ = state_->AddCollider(c);
}
void PhysicsSystem::Remove(Collider* c) {
  if (!c->record_) return;
  state_->RemoveCollider(static_cast<ColliderRecord*>(c->record_));
  c->record_ = nullptr;
}
void PhysicsSystem::Add(Rigidbody* b) {
  if (!b->record_) b->record_ = state_->AddBody(b);
}
void PhysicsSystem::Remove(Rigidbody* b) {
  if (!b->record_) return;
  state_->RemoveBody(static_cast<BodyRecord*>(b->record_));
  b->record_ = nullptr;
}
void PhysicsSystem::Add(Joint* j) {
  if (!j->record_) j->record_ = state_->AddJoint(j);
}
void PhysicsSystem::Remove(Joint* j) {
  if (!j->record_) return;
  state_->RemoveJoint(static_cast<JointRecord*>(j->record_));
  j->record_ = nullptr;
}

}  // namespace sniper
