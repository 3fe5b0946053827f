#pragma once
// Our record of every collider, body and joint the physics world holds: what
// the Bullet objects were built from, to see what changed, and the pieces of
// the Bullet side that belong to each.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MoveCache.h"
#include "platform/physics/Rigidbody.h"

namespace sniper {

class CharacterJoint;
class Joint;
class Transform;
struct BodyRecord;

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

inline btTransform Offset(const Vec3& v) { return btTransform(btQuaternion::getIdentity(), ToBt(v)); }

// Surface friction of every collider (no physic materials yet).
inline constexpr float kFriction = 0.6f;
inline constexpr float kRollingFriction = 0.03f;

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

// Our record behind a Bullet object's user pointer.
struct RecordBase {
  enum class Kind : uint8_t { Collider, Body };
  explicit RecordBase(Kind k) : kind(k) {}
  Kind kind;
  // The last look left the world as the record's inputs were then (see
  // RescanBody and RescanCollider); cleared by whatever else changes the record.
  bool clean = false;
  bool pending = false;  // on the world's list of records to look at again
};

// Roles that decide which pairs need the narrow phase at all.
enum RoleBits : uint8_t {
  kRoleStatic = 1,      // never moves by itself
  kRoleTrigger = 2,     // reports overlaps, no response
  kRoleDynamic = 4,     // simulated body
  kRoleController = 8,  // character controller
};

struct alignas(64) ColliderRecord : RecordBase {
  ColliderRecord() : RecordBase(Kind::Collider) {}
  enum class Mode : uint8_t {
    Static,      // its own static object
    Child,       // a child shape of its body's compound
    Follower,    // its own kinematic object that follows its body (triggers, concave meshes)
    Controller,  // a character controller's capsule
  };
  const Transform* transform = nullptr;  // the object's
  BodyRecord* body = nullptr;
  GameObject* object = nullptr;
  int layer = 0;
  Mode mode = Mode::Static;
  bool attached = false;
  bool controller = false;
  bool meshShaped = false;  // a MeshCollider: the only kind whose shape may be concave
  bool edited = true;       // the component said its shape fields changed (Collider::ShapeChanged)
  bool chainMoved = true;   // its transform or one above changed since its body and mode were worked out

  Collider* component = nullptr;
  ObjectId id;
  size_t index = 0;  // in PhysicsWorld::colliders
  bool needsAttach = true;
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
  size_t order = 0;  // in PhysicsWorld::bodyOrder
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

}  // namespace sniper
