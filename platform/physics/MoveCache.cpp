/*
 * Remembers one controller move together with a snapshot of the objects around it, and repeats the
 * answer only while both still compare equal. Store fixes the region and takes the snapshot; Find
 * gathers the same region again and compares.
 */
#include "platform/physics/MoveCache.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

namespace sniper {

namespace {

bool SameTransform(const btTransform& a, const btTransform& b) {
  // Bit for bit: the old answer stands only for exactly the old world.
  return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] && a.getBasis()[1] == b.getBasis()[1] &&
         a.getBasis()[2] == b.getBasis()[2];
}

}  // namespace

bool MoveCache::Seen::operator==(const Seen& o) const {
  return object == o.object && shape == o.shape && flags == o.flags && group == o.group && mask == o.mask &&
         aabbMin == o.aabbMin && aabbMax == o.aabbMax && SameTransform(transform, o.transform);
}

void MoveCache::Gather(PhysicsWorld& w, const ColliderRecord* self, std::vector<Seen>& out) const {
  struct Collect : btBroadphaseAabbCallback {
    const btCollisionObject* self;
    std::vector<Seen>* out;
    bool process(const btBroadphaseProxy* p) override {
      auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
      // The controller itself is left out of the snapshot. Returning true keeps the walk going.
      if (o == self) return true;
      Seen s;
      s.object = o;
      s.shape = o->getCollisionShape();
      s.transform = o->getWorldTransform();
      s.aabbMin = p->m_aabbMin;
      s.aabbMax = p->m_aabbMax;
      s.flags = o->getCollisionFlags();
      s.group = p->m_collisionFilterGroup;
      s.mask = p->m_collisionFilterMask;
      out->push_back(s);
      return true;
    }
  } collect;
  collect.self = self->object3d.get();
  collect.out = &out;
  out.clear();
  w.broadphase.aabbTest(regionMin_, regionMax_, collect);
  // The broadphase's trees change shape as things settle: order by object.
  std::sort(out.begin(), out.end(), [](const Seen& a, const Seen& b) { return a.object < b.object; });
}

bool MoveCache::Find(PhysicsWorld& w, const ColliderRecord* self, const Request& r, Result& out) {
  // `valid_` comes first because the region and request mean nothing before a Store.
  if (!valid_ || !(r == request_)) return false;
  Gather(w, self, scratch_);
  // A mismatch leaves the entry valid, so it can match again if the surroundings return to the
  // same state. `out` is untouched.
  if (scratch_ != seen_) return false;
  out = result_;
  return true;
}

void MoveCache::Store(PhysicsWorld& w, const ColliderRecord* self, const Request& r, float reach,
                      const Result& result) {
  btVector3 mn, mx;
  // The box is taken without rotation. With a reach of 0.5, a box from x = 1 to 2 gives a region
  // from 0.5 to 2.5.
  r.shape->getAabb(btTransform(btQuaternion::getIdentity(), ToBt(r.start + r.offset)), mn, mx);
  const btVector3 grow(reach, reach, reach);
  regionMin_ = mn - grow;
  regionMax_ = mx + grow;
  request_ = r;
  result_ = result;
  // Gather reads the region, so it must be set by now. The world must not have changed since the
  // move was worked out.
  Gather(w, self, seen_);
  valid_ = true;
}

}  // namespace sniper
