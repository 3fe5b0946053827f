#pragma once
// A character controller's last move and what the world held around it. A
// controller standing still asks for the same move in the same world frame
// after frame (gravity pressing it to the floor); while nothing within reach
// of that move has changed, its answer is the last one, to the bit. What it
// met is compared each time (bodies the step moved show there); what the
// world rebuilds or refilters reaches it from the world's one list of
// changes (PhysicsWorld::MoveCacheOf), and a changed rule drops it.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/CharacterController.h"

namespace sniper {

struct ColliderRecord;
class PhysicsWorld;

class MoveCache {
 public:
  // Everything of the controller's own that the move reads.
  struct Request {
    Vec3 start{0};   // the transform's position
    Vec3 motion{0};
    float skin = 0, walkable = 0, stepOffset = 0;
    Vec3 offset{0};  // the capsule's centre from the pivot
    float radius = 0, halfHeight = 0;
    int layer = 0;
    const btCollisionShape* shape = nullptr;
    bool operator==(const Request&) const = default;
  };
  struct Result {
    Vec3 end{0};
    CollisionFlags flags = CollisionFlags::None;
  };

  // The last result, when the request is the same and the world around it is
  // as it was.
  bool Find(PhysicsWorld& w, const ColliderRecord* self, const Request& r, Result& out);
  // Keeps a result worked out from scratch. `reach` is how far from the
  // capsule's box at the start the move looked.
  void Store(PhysicsWorld& w, const ColliderRecord* self, const Request& r, float reach, const Result& result);
  void Clear() { valid_ = false; }
  // Clear, when a box meets the region the kept move looked at.
  void DropIfMeets(const btVector3& mn, const btVector3& mx) {
    if (valid_ && mn.x() <= regionMax_.x() && mx.x() >= regionMin_.x() && mn.y() <= regionMax_.y() &&
        mx.y() >= regionMin_.y() && mn.z() <= regionMax_.z() && mx.z() >= regionMin_.z())
      valid_ = false;
  }

 private:
  // One object whose box meets the region, as it was.
  struct Seen {
    const btCollisionObject* object = nullptr;
    const btCollisionShape* shape = nullptr;
    btTransform transform;
    btVector3 aabbMin, aabbMax;
    int flags = 0, group = 0, mask = 0;
    bool operator==(const Seen& o) const;
  };
  void Gather(PhysicsWorld& w, const ColliderRecord* self, std::vector<Seen>& out) const;

  bool valid_ = false;
  Request request_;
  Result result_;
  btVector3 regionMin_, regionMax_;
  std::vector<Seen> seen_, scratch_;
};

}  // namespace sniper
