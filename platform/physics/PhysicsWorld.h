#pragma once
// Inside of the physics system: the Bullet world and our records of every
// registered collider, body and joint. Only the physics folder includes this.
// Its definitions are spread by job: PhysicsWorld.cpp (making and tearing
// down), PhysicsLayers (filters and rules), PhysicsRecords (registration),
// PhysicsAttachment, PhysicsBodies and PhysicsJoints (the Bullet side of the
// records), PhysicsSync (bringing the world up to date), PhysicsStep,
// PhysicsContacts, and Physics.cpp (what queries read).
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collision.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/PhysicsContacts.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsRecords.h"

namespace sniper {

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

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

  void SetGravity(const Vec3& g);
  uint64_t stepCount() const { return steps; }
  const std::vector<std::unique_ptr<ColliderRecord>>& colliderRecords() const { return colliders; }

  // ---- registration ----
  ColliderRecord* AddCollider(Collider* c);
  void RemoveCollider(ColliderRecord* r);
  BodyRecord* AddBody(Rigidbody* b);
  void RemoveBody(BodyRecord* r);
  JointRecord* AddJoint(Joint* j);
  void RemoveJoint(JointRecord* r);

  // ---- keeping the world up to date, stepping it, telling the components ----
  // Brings the world up to date with every change made before.
  void Sync();
  void Step(float dt);
  void Dispatch();
  // A pose that can reach Bullet: every number finite, the position within
  // kMaxPoseCoordinate of the origin and the scale within kMaxPoseScale.
  static constexpr float kMaxPoseCoordinate = 1.0e7f;  // metres
  static constexpr float kMaxPoseScale = 1.0e6f;
  static bool PoseFits(const Pose& p);
  static bool Fits(const Vec3& v, float bound);
  // `pose` when it fits; otherwise `lastGood`, and the object is named in the
  // log (once): what a transform holds at run time never breaks the world.
  const Pose& Guarded(const GameObject* object, const Pose& pose, const Pose& lastGood);
  // Names the object once: `what` about it (a pose, a velocity) was not used.
  void ReportUnfit(const GameObject* object, const char* what, const Vec3& value);
  std::unordered_set<uint64_t> unfitReported;  // object ids already named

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

  void UpdateAabb(btCollisionObject* o) { world.updateSingleAabb(o); }
  btTransform StandaloneTransform(const ColliderRecord* c, const Pose& world) const;
  void RefreshFilter(btCollisionObject* o);
  void RefreshAllFilters();
  btCollisionObject* ObjectOf(const ColliderRecord* c) const;
  // A controller's cache of its last move, kept by the world: the records
  // the world looks at again drop the caches whose region their boxes meet,
  // and a changed rule (ignored pairs, layer collisions) drops them all.
  MoveCache& MoveCacheOf(ColliderRecord* controller);
  void DropMoveCaches();

  static uint64_t PairKey(ObjectId a, ObjectId b) {
    uint64_t x = a.index, y = b.index;
    return x < y ? (x << 32) | y : (y << 32) | x;
  }

 private:
  friend class DynamicsWorld;  // Bullet's per-step chores
  friend class PairFilter;     // the roles of the records it pairs

  // ---- records ----
  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<JointRecord>> joints;
  std::unordered_map<const GameObject*, BodyRecord*> bodyByObject;
  bool structureDirty = false;
  int addedSinceOptimize = 0;     // objects added since the last structure sync
  int fixedLeavesAtOptimize = 0;  // still objects' tree at the last look
  int owedPasses = 0;             // leaf reinsertions owed to the trees (see TuneTrees)
  bool attachAll = false;  // every collider's body and mode may have changed (see ResolveMayChange)
  // Objects of bodies added since then: the colliders below them may belong
  // to them now. Past a few, every collider is looked at again.
  static constexpr size_t kAddedBodiesListed = 8;
  std::vector<const GameObject*> addedBodies;
  bool bodyOrderDirty = true;
  std::vector<BodyRecord*> bodyOrder;  // parents before children

  // ---- change tracking ----
  // The records on each watched transform: the transforms' one list of what
  // changed (see Transform::Watch) names the records to look at again.
  struct Watched {
    BodyRecord* body = nullptr;
    std::vector<ColliderRecord*> colliders;
  };
  std::unordered_map<const Transform*, Watched> watched;
  std::vector<Transform*> changed;  // taken from the transforms' list
  std::vector<BodyRecord*> pendingBodies;
  std::vector<ColliderRecord*> pendingColliders;
  std::vector<BodyRecord*> scanBodies;  // the pending ones being looked at
  std::vector<ColliderRecord*> scanColliders;
  std::vector<ColliderRecord*> cachingMoves;  // controllers with a MoveCache
  void DropMoveCachesMeeting(const btCollisionObject* o);
  uint64_t steps = 0;
  void Watch(const Transform* t, BodyRecord* b);
  void Watch(const Transform* t, ColliderRecord* c);
  void Unwatch(const Transform* t, const RecordBase* r);
  // Onto the list of records to look at again; Unclean also says the record
  // no longer matches what the world holds.
  void Pend(BodyRecord* b);
  void Pend(ColliderRecord* c);
  void Unpend(RecordBase* r);
  void Unclean(BodyRecord* b) {
    b->clean = false;
    Pend(b);
  }
  void Unclean(ColliderRecord* c) {
    c->clean = false;
    Pend(c);
  }
  void TakeChanges();
  void ScanPending();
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

  // ---- contacts ----
  std::vector<ContactPair> pairs;  // sorted by key
  std::vector<ContactPair> scratchPairs;
  std::vector<ContactEvent> events;

  // ---- sync ----
  void SyncStructure();
  void OptimizeTrees();
  void TuneTrees();
  void RescanBody(BodyRecord* b);
  void RescanCollider(ColliderRecord* c);
  void Resolve(ColliderRecord* c);
  bool ResolveMayChange(const ColliderRecord* c);
  void Attach(ColliderRecord* c);
  void Detach(ColliderRecord* c);
  bool BuildShape(ColliderRecord* c, const Vec3& scale);
  void AddStandalone(ColliderRecord* c);
  void RemoveStandalone(ColliderRecord* c);
  Pose RelativePose(const ColliderRecord* c, const Pose& world) const;  // to the body's pivot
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
  void WakeAround(const btCollisionObject* o);
  int GroupOf(const ColliderRecord* c) const;
  uint8_t RolesOf(const RecordBase* r) const;

  // ---- stepping ----
  void ApplyBodyFields(BodyRecord* b, float dt);
  void WriteBack();
  void CollectContacts();
  void DropPairsOf(const ColliderRecord* c);

};

}  // namespace sniper
