#pragma once
// A capsule moved only by Move/SimpleMove: it sweeps through the world,
// slides along what it hits, climbs ledges up to stepOffset high and keeps
// skinWidth away from every surface. Other casts hit it and triggers see it;
// dynamic bodies bump into it, but contacts never push it.
#include "platform/physics/Collider.h"

namespace sniper {

struct ColliderRecord;
class PhysicsWorld;

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
inline bool HasFlag(CollisionFlags set, CollisionFlags flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

class CharacterController : public Collider {
 public:
  float height = 2.0f;         // metres, end to end
  float radius = 0.5f;         // metres
  float slopeLimit = 45.0f;    // degrees: steeper ground cannot be walked up
  float stepOffset = 0.3f;     // metres: ledges up to this height are climbed
  float skinWidth = 0.08f;     // metres kept between the capsule and the world
  float minMoveDistance = 0.001f;  // metres: shorter moves are skipped
  bool detectCollisions = true;    // false: casts and bodies pass through it

  // What the last move touched.
  CollisionFlags collisionFlags = CollisionFlags::None;
  bool isGrounded = false;
  Vec3 velocity{0, 0, 0};  // m/s of the last move

  // Moves by `motion` (metres, world space); gravity is the caller's business.
  CollisionFlags Move(const Vec3& motion);
  // Walks at `speed` (m/s, the vertical part ignored) for this frame, falling
  // under gravity; true when grounded afterwards.
  bool SimpleMove(const Vec3& speed);

  bool Geometry(const Vec3& lossyScale, ColliderGeometry& out) const override;
  bool isController() const override { return true; }
  void OnEnable() override;
  static void Reflect(TypeBuilder<CharacterController>& t);

 private:
  // Puts the capsule at the end of a move and reports it.
  void Finish(PhysicsWorld& w, ColliderRecord* rec, const Vec3& start, const Vec3& end, CollisionFlags flags,
              float dt);
  float fallSpeed_ = 0;  // m/s downwards, SimpleMove's own gravity
};

}  // namespace sniper
