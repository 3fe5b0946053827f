#pragma once
// Which layers collide, their names (from the physics settings asset), and
// the broadphase's filter that keeps pairs nobody needs out of the narrow phase.
#include <btBulletCollisionCommon.h>

namespace sniper {

class PhysicsWorld;

// Reads the layer names and the collision matrix into the world; logs and
// keeps the defaults for a missing or bad settings file.
void LoadLayerSettings(PhysicsWorld& w);

class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(PhysicsWorld& w) : world_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  PhysicsWorld& world_;
};

}  // namespace sniper
