#pragma once
// Inside of the physics system: the Bullet world and our records of every
// registered collider, body and joint. Only the physics folder includes this.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/MoveCache.h"
#include "platform/physics/RayTree.h"
#include "platform/physics/Rigidbody.h"

namespace sniper {

class CharacterJoint;
class Joint;
class Transform;
struct BodyRecord;
struct PhysicsWorld;

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// World pose of a transform in one walk up its parents.
struct Pose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
  bool SameAs(const Pose& o) const {
    return position == o.position && rotation == o.rotation && scale == o.scale;
  }
};
Pose WorldPose(const Transform* t);

// Our record behind a Bullet object's user pointer. The records are read on
// every scan: what the scan's first look needs comes first, in few cache lines.
struct RecordBase {
  enum class Kind : uint8_t { Collider, Body };
  explicit RecordBase(Kind k) : kind(k) {}
  Kind kind;
  bool hot = false;  // on the list re-checked by every query
  // The last scan left the world as the record's inputs were then (see
  // ScanBody and ScanCollider); cleared by whatever else changes the record.
  bool clean = false;
  int rayItem = -1;      // the object's place in the ray tree, -1: not in it
  uint64_t movedAt = 0;  // scan serial of the last change seen
  // The transform change counter when scannedPose (in the derived records)
  // was taken: while nothing on the object's chain changes, the pose is read
  // from there instead of walking the chain again.
  uint64_t scannedAt = 0;
};

inline const Pose& CachedWorldPose(uint64_t& scannedAt, Pose& scannedPose, const Transform* t, uint64_t chainStamp) {
  if (chainStamp > scannedAt) {
    scannedPose = WorldPose(t);
    scannedAt = Transform::ChangeCounter();
  }
  return scannedPose;
}

// Roles that decide which pairs need the narrow phase at all.
enum RoleBits : uint8_t {
  kRoleStatic = 1,      // never moves by itself
  kRoleTrigger = 2,     // reports overlaps, no response
  kRoleDynamic = 4,     // simulated body
  kRoleController = 8,  // character controller
};

struct alignas(64) ColliderRecord : RecordBase {
  ColliderRecord() : RecordBase(Kind::Collider) {}
  // The component's shape fields (isTrigger up to Collider::shapeFieldsEnd)
  // as the last clean scan saw them.
  static constexpr size_t kMaxFieldBytes = 192;
  bool FieldsEdited() const { return std::memcmp(fields, snapshot.data(), fieldBytes) != 0; }
  void TakeSnapshot() { std::memcpy(snapshot.data(), fields, fieldBytes); }

  enum class Mode : uint8_t {
    Static,      // its own static object
    Child,       // a child shape of its body's compound
    Follower,    // its own kinematic object that follows its body (triggers, concave meshes)
    Controller,  // a character controller's capsule
  };
  // What the scan's first look reads.
  const Transform* transform = nullptr;  // the object's
  const unsigned char* fields = nullptr;
  BodyRecord* body = nullptr;
  uint64_t bodyPoseSeen = 0;  // the body's poseVersion at the last clean scan
  GameObject* object = nullptr;
  uint32_t fieldBytes = 0;
  int layer = 0;
  Mode mode = Mode::Static;
  bool attached = false;
  bool onBodyObject = false;  // a child shape on its body's own object: its pose follows the body's
  bool controller = false;
  bool meshShaped = false;  // a MeshCollider: the only kind whose shape may be concave
  std::array<unsigned char, kMaxFieldBytes> snapshot{};

  Collider* component = nullptr;
  ObjectId id;
  size_t index = 0;  // in PhysicsWorld::colliders
  bool needsAttach = true;
  uint64_t resolvedAt = 0;  // transform change counter when its body and mode were last worked out
  Pose scannedPose;
  int child = -1;  // index in the body's compound
  bool hasShape = false;
  ColliderGeometry geometry;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object3d;  // standalone modes
  bool inWorld = false;
  // What the world was built from, for change detection. Child: relative to the
  // body's pivot; other modes: world.
  Transform* parent = nullptr;
  Pose pose;
  bool trigger = false;
  bool detect = true;  // controllers only
  int ignoreCount = 0;  // pairs in PhysicsWorld::ignoredPairs
  std::unique_ptr<MoveCache> moveCache;  // controllers only, made by their first move
};

struct JointRecord;

struct BodyRecord : RecordBase {
  BodyRecord() : RecordBase(Kind::Body) {}
  // What the scan and every step's look at the fields read come first.
  const Transform* transform = nullptr;  // the object's
  Rigidbody* component = nullptr;
  std::unique_ptr<btRigidBody> body;
  bool kinematic = false;
  bool gravity = true;
  bool inWorld = false;
  bool moveWrite = false;  // a MovePosition/MoveRotation to write back after the step
  bool wroteOnce = false;
  bool shapeDirty = true;
  bool onSaveList = false;
  bool mixedLayers = false;  // children on different layers
  // What the world holds, to see edits of the component's fields.
  float mass = -1;
  float drag = -1, angularDrag = -1;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  Vec3 velocity{0, 0, 0}, angularVelocity{0, 0, 0};
  Vec3 preStepVelocity{0, 0, 0};
  uint64_t poseVersion = 1;  // counts changes of pose, for the child shapes placed relative to it
  Pose scannedPose;
  Pose pose;  // pivot pose (scale unused)
  GameObject* object = nullptr;
  ObjectId id;
  size_t index = 0;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderRecord*> children;
  std::vector<ColliderRecord*> followers;
  std::vector<JointRecord*> joints;
  Vec3 com{0, 0, 0};  // centre of mass in the pivot frame
  Vec3 inertiaUnit{0, 0, 0};  // local inertia for mass 1
  int depth = 0;
  Transform* parent = nullptr;
  // Kinematic: saves of its state Bullet still has to make (its velocity from
  // the last move, then from standing still); 0 when a save would change nothing.
  int savesDue = 0;
  btTransform written;  // last transform written back
  // Kinematic, while nothing is simulated: the velocity of the last save is
  // worked out only when a simulated body could meet it (see SaveKinematicStates).
  bool velocityDue = false;
  float velocityStep = 0;
  btTransform velocityFrom;  // where the last save measured from
};

struct alignas(64) JointRecord {
  // What every step's look at a joint reads, in one cache line.
  Joint* component = nullptr;
  CharacterJoint* character = nullptr;  // the component, when it is one
  std::unique_ptr<btTypedConstraint> constraint;
  ObjectId connectedId;  // what frameB was made for
  std::array<float, 6> settings{};  // limits etc. the constraint was built with
  // Frames in each body's pivot space, fixed when first built.
  bool framesSet = false;
  // Between two kinematic bodies (or one and the world) a constraint does
  // nothing but cost Bullet a look every step: it stays out of the world until
  // a body turns dynamic, which drops and builds it again anyway.
  bool inWorld = false;
  ObjectId id;
  size_t index = 0;
  BodyRecord* a = nullptr;
  BodyRecord* b = nullptr;  // null: the world
  btTransform frameA, frameB;
  uint64_t buildStamp = 0;
};

// One touching collider pair of the last step.
struct ContactPair {
  uint64_t key = 0;
  ColliderRecord* a = nullptr;
  ColliderRecord* b = nullptr;
  Ref<Collider> refA, refB;
  Ref<Rigidbody> bodyA, bodyB;
  bool trigger = false;
  bool collision = false;  // reports OnCollision*
  Vec3 relativeVelocity{0, 0, 0};  // of b relative to a
  std::vector<ContactPoint> points;  // from a's side
};

struct ContactEvent {
  enum class Type : uint8_t { Enter, Stay, Exit } type;
  bool trigger;
  Ref<Collider> a, b;
  Ref<Rigidbody> bodyA, bodyB;
  Vec3 relativeVelocity{0, 0, 0};
  std::vector<ContactPoint> points;
};

class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(PhysicsWorld& w) : world_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  PhysicsWorld& world_;
};

struct PhysicsWorld {
  PhysicsWorld();
  ~PhysicsWorld();

  // ---- Bullet ----
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{*this, &dispatcher, &broadphase, &solver, &config};
  PairFilter filter{*this};

  // ---- settings ----
  Vec3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  std::array<uint32_t, 32> collides;  // bit b of collides[a]: layers a and b collide
  std::array<std::string, 32> layerNames;
  std::unordered_set<uint64_t> ignoredPairs;  // collider id pairs

  // ---- records ----
  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<JointRecord>> joints;
  std::unordered_map<const GameObject*, BodyRecord*> bodyByObject;
  bool structureDirty = false;
  int addedSinceOptimize = 0;
  int fixedLeavesAtOptimize = 0;
  bool attachAll = false;  // every collider's body and mode may have changed (see ResolveMayChange)
  // Objects of bodies added since then: the colliders below them may belong
  // to them now. Past a few, every collider is looked at again.
  static constexpr size_t kAddedBodiesListed = 8;
  std::vector<const GameObject*> addedBodies;
  bool bodyOrderDirty = true;
  std::vector<BodyRecord*> bodyOrder;  // parents before children

  // ---- change detection ----
  // Counts edits of what may block a sweep other than moves: objects joining
  // or leaving the world, new shapes, changed filters, flags or ignore rules.
  // Moves show in the objects' own poses and boxes (see MoveCache).
  uint64_t blockersSerial = 0;
  uint64_t scanSerial = 1;
  int64_t scanFrame = -1;
  uint64_t scanStep = ~0ull;
  bool scanInFixed = false;
  std::vector<RecordBase*> hot;
  uint64_t steps = 0;
  // The transform change counter after the last scan of every body and of the
  // hot ones, and whether a body record was changed by something else since:
  // with neither, no body can have moved.
  uint64_t bodiesScannedAt = 0, hotBodiesScannedAt = 0;
  // The transform and layer change counters after the last scan of every
  // collider: while both hold, no clean collider's chain or layer has changed.
  uint64_t collidersScannedAt = ~0ull, layersScannedAt = ~0ull;
  bool bodyTouched = true, hotBodyTouched = true;
  // Transform::ChainStamp, keeping the parent's part while no transform
  // changes: records often sit beside their siblings (a soldier's parts, a
  // house's walls), and walking to the root for each costs much of a scan.
  uint64_t ChainStampOf(const Transform* t) {
    const Transform* p = t->parent();
    if (!p) return t->Stamp();
    const uint64_t counter = Transform::ChangeCounter();
    if (p != lastParent || counter != lastParentAt) {
      lastParent = p;
      lastParentAt = counter;
      lastParentChain = p->ChainStamp();
    }
    return std::max(t->Stamp(), lastParentChain);
  }
  const Transform* lastParent = nullptr;
  uint64_t lastParentAt = ~0ull, lastParentChain = 0;
  void Unclean(BodyRecord* b);
  void Unclean(ColliderRecord* c) { c->clean = false; }
  void SetBodyPose(BodyRecord* b, const Pose& p);

  // ---- Bullet's per-step chores (see DynamicsWorld) ----
  std::vector<BodyRecord*> simulated;  // bodies in the world that are not kinematic
  std::vector<BodyRecord*> saveList;   // kinematic bodies with savesDue > 0
  float savedStep = -1;                // the step length of the last saves
  void SaveKinematicStates(float dt);
  std::vector<BodyRecord*> velocitiesDue;  // kinematic bodies with velocityDue
  void WorkOutDueVelocity(BodyRecord* b);
  void WorkOutDueVelocities();
  void DropDueVelocity(BodyRecord* b);
  void UpdateSimulatedAabbs();
  void MarkSaveDue(BodyRecord* b);

  // ---- rays ----
  RayTree rayTree;
  bool rayTreeRebuild = true;  // objects joined or left the world
  bool rayTreeRefit = false;   // objects moved
  std::vector<int> rayMoved;   // items of the ray tree whose boxes changed since its last refit
  bool rayMovedAll = false;    // too many to list
  const RayTree& RayTreeForQuery();
  void RayItemMoved(const btCollisionObject* o) {
    const auto* r = static_cast<const RecordBase*>(o->getUserPointer());
    if (!r || r->rayItem < 0 || rayMovedAll) return;
    if (rayMoved.size() >= rayTree.items().size()) {
      rayMovedAll = true;
      rayMoved.clear();
    } else {
      rayMoved.push_back(r->rayItem);
    }
  }
  // Bullet's updateSingleAabb, also telling the ray tree.
  void UpdateAabb(btCollisionObject* o) {
    world.updateSingleAabb(o);
    rayTreeRefit = true;
    RayItemMoved(o);
  }

  // ---- contacts ----
  std::vector<ContactPair> pairs;  // sorted by key
  std::vector<ContactPair> scratchPairs;
  std::vector<ContactEvent> events;

  // ---- registration ----
  ColliderRecord* AddCollider(Collider* c);
  void RemoveCollider(ColliderRecord* r);
  BodyRecord* AddBody(Rigidbody* b);
  void RemoveBody(BodyRecord* r);
  JointRecord* AddJoint(Joint* j);
  void RemoveJoint(JointRecord* r);

  // ---- sync ----
  void SyncStructure();
  void OptimizeTrees();
  void Sync(bool full);
  // The first look, cheap and inline in the scan's loops; the rest when something may have changed.
  void ScanBody(BodyRecord* b);
  void ScanCollider(ColliderRecord* c, bool noMoves, bool noLayers);
  void RescanBody(BodyRecord* b, uint64_t chainStamp);
  void RescanCollider(ColliderRecord* c, uint64_t chainStamp, bool edited);
  void MarkMoved(RecordBase* r);
  void PruneHot();
  void Resolve(ColliderRecord* c);
  bool ResolveMayChange(const ColliderRecord* c);
  void Attach(ColliderRecord* c);
  void Detach(ColliderRecord* c);
  bool BuildShape(ColliderRecord* c, const Vec3& scale);
  void AddStandalone(ColliderRecord* c);
  void RemoveStandalone(ColliderRecord* c);
  Pose RelativePose(const ColliderRecord* c, const Pose& world) const;  // to the body's pivot
  btTransform StandaloneTransform(const ColliderRecord* c, const Pose& world) const;
  btTransform ChildTransform(const ColliderRecord* c) const;
  void RebuildBody(BodyRecord* b);
  void AddBodyToWorld(BodyRecord* b);
  void RemoveBodyFromWorld(BodyRecord* b);
  void ApplyBodyFlags(BodyRecord* b);
  void UpdateFollowers(BodyRecord* b);
  void SortBodies();
  void BuildJoints();
  void BuildJoint(JointRecord* j);
  void DropJoint(JointRecord* j);
  void RefreshFilter(btCollisionObject* o);
  void RefreshAllFilters();
  void WakeAround(const btCollisionObject* o);
  int GroupOf(const ColliderRecord* c) const;
  uint8_t RolesOf(const RecordBase* r) const;
  btCollisionObject* ObjectOf(const ColliderRecord* c) const;

  // ---- stepping ----
  void Step(float dt);
  void ApplyBodyFields(BodyRecord* b, float dt);
  void WriteBack();
  void CollectContacts();
  void DropPairsOf(const ColliderRecord* c);
  void Dispatch();

  // ---- queries ----
  // The collider behind a hit on `o` (child: compound child index or -1).
  ColliderRecord* ColliderAt(const btCollisionObject* o, int child) const;
  void FillHit(const btCollisionObject* o, int child, const btVector3& point, const btVector3& normal,
               float distance, RaycastHit& hit) const;
  bool hitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  }
  // Segment for a ray of that length, clipped to the world's bounds. False when nothing can be hit.
  bool RaySegment(const Vec3& origin, const Vec3& direction, float maxDistance, btVector3& from, btVector3& to,
                  float& length) const;
  bool IsIgnored(const ColliderRecord* a, const ColliderRecord* b) const;
  // Whether a controller's capsule stops at this collider.
  bool ControllerBlocks(const ColliderRecord* self, const ColliderRecord* other) const;

  static uint64_t PairKey(ObjectId a, ObjectId b) {
    uint64_t x = a.index, y = b.index;
    return x < y ? (x << 32) | y : (y << 32) | x;
  }
};

}  // namespace sniper
