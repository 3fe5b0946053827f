/*
 * Answers ray, sphere sweep and overlap queries against the physics world, and edits which
 * colliders and layers may touch. A query first calls Ready, which brings the world up to date;
 * rays and sweeps then pass through RaySegment, which rejects unusable input. Raw hits are turned
 * into components by ColliderAt and FillHit. The queries that return every hit gather them in
 * per-thread scratch vectors, sort them and keep one per collider. Edits to the contact rules also
 * drop the cached controller moves, which were worked out under the old rules.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayCaster.h"

namespace sniper {

// ---- what a query reads ----------------------------------------------------

ColliderRecord* PhysicsWorld::ColliderAt(const btCollisionObject* o, int child) const {
  // The user pointer leads to a collider's or a body's record, told apart by `kind`. Objects
  // without one give null.
  auto* r = static_cast<RecordBase*>(o->getUserPointer());
  if (!r) return nullptr;
  if (r->kind == RecordBase::Kind::Collider) return static_cast<ColliderRecord*>(r);
  auto* b = static_cast<BodyRecord*>(r);
  // `children` is indexed like the parts of the body's compound shape. With three children, child
  // 1 gives the second; -1 or an index past the end falls back to the first.
  if (child >= 0 && static_cast<size_t>(child) < b->children.size()) return b->children[static_cast<size_t>(child)];
  return b->children.empty() ? nullptr : b->children[0];
}


namespace {

// Beyond this a ray is clipped to the world's bounds: a segment of "infinite"
// length would leave no float precision for the hit point.
constexpr float kFarDistance = 10000.0f;

// For a compound shape Bullet reports the child's index in m_triangleIndex. For a lone mesh the
// field holds a triangle number, which ColliderAt ignores because the object maps straight to its
// collider.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// One hit as Bullet reports it. `fraction` runs from 0 at the start of the sweep to 1 at its end,
// and `object` is borrowed from the world, so a record must not outlive the query.
struct RawHit {
  float fraction;
  const btCollisionObject* object;
  int child;
  btVector3 normal;
  btVector3 point;  // sweeps only
};

// Works in two modes: with `all` set it stores every accepted hit, otherwise it keeps only the
// nearest. `nearest.object` stays null when nothing was hit.
struct Sweep final : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  std::vector<RawHit>* all;  // null: nearest only
  RawHit nearest{1.0f, nullptr, -1, btVector3(0, 0, 0), btVector3(0, 0, 0)};
  Sweep(QueryFilter f, std::vector<RawHit>* out) : filter(f), all(out) {}
  // Replaces Bullet's own group and mask test. It judges a whole object; AcceptChild then judges
  // the single collider, since one body can hold several.
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int c = ChildOf(r.m_localShapeInfo);
    // Returning the current fraction leaves the search range alone, so a rejected hit does not
    // hide what lies behind it.
    if (!filter.AcceptChild(r.m_hitCollisionObject, c)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RawHit h{r.m_hitFraction, r.m_hitCollisionObject, c, n, r.m_hitPointLocal};
    if (all) {
      all->push_back(h);
      // The limit stays at its starting value here; lowering it would make Bullet skip the farther
      // hits that this mode needs.
      return m_closestHitFraction;
    }
    nearest = h;
    // Narrows the search: after a hit at 0.4, Bullet drops anything farther than 0.4, so the last
    // hit stored is the nearest.
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Gathers the colliders that touch a probe object. Bullet calls back once per contact point, so
// the same collider can turn up repeatedly and is stored once.
struct Overlaps final : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* probe;
  PhysicsWorld& world;
  std::vector<ColliderRecord*> found;
  Overlaps(QueryFilter f, const btCollisionObject* p, PhysicsWorld& w) : filter(f), probe(p), world(w) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy); }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // The probe may be on either side of the pair. The child index must come from the same side as
    // the other object, or the wrong collider of a body would be named.
    bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* o = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    int child = probeFirst ? i1 : i0;
    if (!filter.AcceptChild(o, child)) return 0;
    ColliderRecord* c = world.ColliderAt(o, child);
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

// Syncing before the state is handed out lets a query see changes made since the last step.
PhysicsWorld& Ready() {
  PhysicsSystem& ps = PhysicsSystem::Get();
  ps.SyncForQuery();
  return ps.state();
}

// Sorted nearest first, one hit per collider (a mesh may be crossed many times).
void Collect(PhysicsWorld& w, std::vector<RawHit>& raw, const btVector3& from, const btVector3& to, float length,
             bool sweep, std::vector<RaycastHit>& out) {
  out.clear();
  // Sorting first makes the first record of each collider its nearest. Hits A 0.7, B 0.2, A 0.3
  // come out as B 0.2, A 0.3.
  std::sort(raw.begin(), raw.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
  std::vector<const ColliderRecord*> seen;
  seen.reserve(raw.size());
  for (const RawHit& h : raw) {
    const ColliderRecord* c = w.ColliderAt(h.object, h.child);
    // Duplicates are judged by collider, not by Bullet object, so two colliders of one body give
    // two hits.
    if (!c || std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
    seen.push_back(c);
    // A sweep touches away from its centre line, so the contact point is used; interpolating would
    // give the position of the sphere's centre.
    btVector3 point = sweep ? h.point : from.lerp(to, h.fraction);
    out.emplace_back();
    // The fraction becomes metres here: 0.25 of an 8 m sweep is 2 m.
    w.FillHit(h.object, h.child, point, h.normal, h.fraction * length, out.back());
  }
}

// The same sorting and thinning for ray records, which already carry a distance in metres. `dir`
// must be a unit vector, or the hit points would be misplaced.
void CollectRays(PhysicsWorld& w, std::vector<RayHitRecord>& raw, const btVector3& from, const btVector3& dir,
                 std::vector<RaycastHit>& out) {
  out.clear();
  std::sort(raw.begin(), raw.end(),
            [](const RayHitRecord& a, const RayHitRecord& b) { return a.distance < b.distance; });
  std::vector<const ColliderRecord*> seen;
  seen.reserve(raw.size());
  for (const RayHitRecord& h : raw) {
    const ColliderRecord* c = w.ColliderAt(h.object, h.child);
    if (!c || std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
    seen.push_back(c);
    out.emplace_back();
    w.FillHit(h.object, h.child, from + dir * h.distance, h.normal, h.distance, out.back());
  }
}

// Reused between queries to save allocations. Each call empties the one vector of this thread, so
// a result must be consumed before the next call.
std::vector<RayHitRecord>& RayScratch() {
  static thread_local std::vector<RayHitRecord> raw;
  raw.clear();
  return raw;
}

// The counterpart for sweeps, under the same rule.
std::vector<RawHit>& Scratch() {
  static thread_local std::vector<RawHit> raw;
  raw.clear();
  return raw;
}

}  // namespace

// ---- helpers of the world used by queries --------------------------------

bool PhysicsWorld::RaySegment(const Vec3& origin, const Vec3& direction, float maxDistance, btVector3& from,
                              btVector3& to, float& length) const {
  float len2 = glm::dot(direction, direction);
  // Written as negated comparisons so that NaN is refused too. The limit applies to the squared
  // length, so directions of about 1e-6 or shorter are rejected.
  if (!(len2 > 1e-12f) || !(maxDistance > 0)) return false;
  Vec3 d = direction / std::sqrt(len2);
  float distance = maxDistance;
  // Infinity lands here as well.
  if (!(distance < kFarDistance)) {
    btVector3 mn, mx;
    broadphase.getBroadphaseAabb(mn, mx);
    btVector3 o = ToBt(origin);
    // Picks the farther bound on each axis, which gives the corner of the world's box farthest
    // from the origin; nothing in the box is farther away. With x from -10 to 50, an origin at 0
    // picks 50 and one at 45 picks -10.
    btVector3 far((o.x() - mn.x() > mx.x() - o.x()) ? mn.x() : mx.x(), (o.y() - mn.y() > mx.y() - o.y()) ? mn.y() : mx.y(),
                  (o.z() - mn.z() > mx.z() - o.z()) ? mn.z() : mx.z());
    // The extra metre keeps the end beyond the farthest corner. A finite `maxDistance` that is
    // shorter still wins.
    distance = std::min(distance, (far - o).length() + 1.0f);
  }
  from = ToBt(origin);
  to = ToBt(origin + d * distance);
  length = distance;
  return true;
}

// Fills every field from one raw hit. A collider that belongs to a body reports the body's
// transform, not its own, while `collider` still names the part that was hit.
void PhysicsWorld::FillHit(const btCollisionObject* o, int child, const btVector3& point, const btVector3& normal,
                           float distance, RaycastHit& hit) const {
  ColliderRecord* c = ColliderAt(o, child);
  hit.point = ToVec(point);
  btScalar n2 = normal.length2();
  // A zero normal stays zero instead of being divided by its length.
  hit.normal = n2 > 0 ? ToVec(normal / std::sqrt(n2)) : Vec3(0);
  hit.distance = distance;
  hit.collider = c ? c->component : nullptr;
  BodyRecord* b = c ? c->body : nullptr;
  hit.rigidbody = b ? b->component : nullptr;
  if (b) {
    hit.transform = b->object->transform();
  } else if (c) {
    hit.transform = c->object->transform();
  } else {
    hit.transform = nullptr;
  }
}

// ---- rays ------------------------------------------------------------------

namespace {
// Shared by the RaycastAll overloads. `out` is cleared before the input is checked, so an unusable
// ray leaves it empty and returns 0.
int CastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, QueryTriggerInteraction q,
            std::vector<RaycastHit>& out) {
  out.clear();
  PhysicsWorld& w = Ready();
  btVector3 from, to;
  float length;
  if (!w.RaySegment(origin, direction, maxDistance, from, to, length)) return 0;
  // RaySegment only succeeds with a length above zero, so the division is defined and `dir` is a
  // unit vector.
  btVector3 dir = (to - from) / length;
  std::vector<RayHitRecord>& raw = RayScratch();
  RayCaster(w, from, dir, length, QueryFilter{layerMask, w.hitsTriggers(q)}).All(raw);
  CollectRays(w, raw, from, dir, out);
  return static_cast<int>(out.size());
}
}  // namespace

// `hit` is written only when the result is true; on a miss it keeps its old contents.
bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  PhysicsWorld& w = Ready();
  btVector3 from, to;
  float length;
  if (!w.RaySegment(origin, direction, maxDistance, from, to, length)) return false;
  btVector3 dir = (to - from) / length;
  RayHitRecord h;
  if (!RayCaster(w, from, dir, length, QueryFilter{layerMask, w.hitsTriggers(q)}).Closest(h)) return false;
  w.FillHit(h.object, h.child, from + dir * h.distance, h.normal, h.distance, hit);
  return true;
}

// Runs the same search but skips FillHit, as only the yes or no is wanted.
bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  PhysicsWorld& w = Ready();
  btVector3 from, to;
  float length;
  if (!w.RaySegment(origin, direction, maxDistance, from, to, length)) return false;
  RayHitRecord h;
  return RayCaster(w, from, (to - from) / length, length, QueryFilter{layerMask, w.hitsTriggers(q)}).Closest(h);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance, int layerMask,
                        QueryTriggerInteraction q) {
  return CastAll(ray.origin, ray.direction, maxDistance, layerMask, q, results);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
  std::vector<RaycastHit> out;
  CastAll(ray.origin, ray.direction, maxDistance, layerMask, q, out);
  return out;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
  std::vector<RaycastHit> out;
  CastAll(origin, direction, maxDistance, layerMask, q, out);
  return out;
}

// The direction need not be unit length because RaySegment normalises it; the distance limit ends
// the ray at `end`. Equal points give a zero direction and so return false.
bool Physics::Linecast(const Vec3& start, const Vec3& end, int layerMask, QueryTriggerInteraction q) {
  return Raycast(start, end - start, glm::length(end - start), layerMask, q);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction q) {
  return Raycast(start, end - start, hit, glm::length(end - start), layerMask, q);
}

// ---- sphere sweeps ---------------------------------------------------------

namespace {

// Common to the sphere casts. With `all` set, every hit goes there and `hit` is ignored; with both
// null, only the yes or no is returned. When the ray is unusable it returns before touching
// either.
bool SweepSphere(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction q, RaycastHit* hit, std::vector<RaycastHit>* all) {
  PhysicsWorld& w = Ready();
  btVector3 from, to;
  float length;
  if (!w.RaySegment(origin, direction, maxDistance, from, to, length)) return false;
  // A zero or negative radius becomes a tiny sphere, so the sweep still has a shape.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
  QueryFilter filter{layerMask, w.hitsTriggers(q)};
  if (all) {
    std::vector<RawHit>& raw = Scratch();
    Sweep cb(filter, &raw);
    w.world.convexSweepTest(&sphere, a, b, cb);
    Collect(w, raw, from, to, length, true, *all);
    return !all->empty();
  }
  Sweep cb(filter, nullptr);
  w.world.convexSweepTest(&sphere, a, b, cb);
  if (!cb.nearest.object) return false;
  // `hit.distance` is how far the sphere's centre travelled, while `hit.point` is where it
  // touched.
  if (hit) w.FillHit(cb.nearest.object, cb.nearest.child, cb.nearest.point, cb.nearest.normal,
                     cb.nearest.fraction * length, *hit);
  return true;
}

}  // namespace

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction q) {
  return SweepSphere(origin, radius, direction, maxDistance, layerMask, q, &hit, nullptr);
}

bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  return SweepSphere(ray.origin, radius, ray.direction, maxDistance, layerMask, q, nullptr, nullptr);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
  return SweepSphere(ray.origin, radius, ray.direction, maxDistance, layerMask, q, &hit, nullptr);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction q) {
  std::vector<RaycastHit> out;
  SweepSphere(origin, radius, direction, maxDistance, layerMask, q, nullptr, &out);
  return out;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QueryTriggerInteraction q) {
  return SphereCastAll(ray.origin, radius, ray.direction, maxDistance, layerMask, q);
}

// ---- overlaps --------------------------------------------------------------

namespace {
std::vector<ColliderRecord*> OverlapRecords(const Vec3& position, float radius, int layerMask,
                                            QueryTriggerInteraction q) {
  PhysicsWorld& w = Ready();
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe lives on the stack and is never added to the world; contactTest only needs its shape
  // and transform for the duration of the call.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
  Overlaps cb(QueryFilter{layerMask, w.hitsTriggers(q)}, &probe, w);
  w.world.contactTest(&probe, cb);
  // `found` is a member of a local object, so it would be copied on return without the explicit
  // move.
  return std::move(cb.found);
}
}  // namespace

// The colliders come in the order Bullet found them, not sorted by distance.
std::vector<Collider*> Physics::OverlapSphere(const Vec3& position, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  for (ColliderRecord* c : OverlapRecords(position, radius, layerMask, q)) out.push_back(c->component);
  return out;
}

bool Physics::CheckSphere(const Vec3& position, float radius, int layerMask, QueryTriggerInteraction q) {
  return !OverlapRecords(position, radius, layerMask, q).empty();
}

// ---- contact rules ---------------------------------------------------------

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b || a == b) return;
  // The sync must come before the records are read, since it can register colliders that are still
  // waiting.
  PhysicsWorld& w = Ready();
  auto* ra = static_cast<ColliderRecord*>(a->record_);
  auto* rb = static_cast<ColliderRecord*>(b->record_);
  if (!ra || !rb) {
    Log::Warning("Physics.IgnoreCollision: both colliders must be enabled and active ('" +
                 a->gameObject()->name() + "', '" + b->gameObject()->name() + "')");
    return;
  }
  uint64_t key = PhysicsWorld::PairKey(ra->id, rb->id);
  btCollisionObject* oa = w.ObjectOf(ra);
  btCollisionObject* ob = w.ObjectOf(rb);
  if (ignore) {
    // An already ignored pair ends here, so each pair counts once in `ignoreCount` on both sides.
    if (!w.ignoredPairs.insert(key).second) return;
    w.DropMoveCaches();
    ++ra->ignoreCount;
    ++rb->ignoreCount;
    // Two colliders of the same body share one object and have no pair to remove. Otherwise the
    // pair goes only if the filter now refuses the objects as a whole; other colliders of the two
    // bodies may still need it.
    if (oa && ob && oa != ob && oa->getBroadphaseHandle() && ob->getBroadphaseHandle() &&
        !w.filter.needBroadphaseCollision(oa->getBroadphaseHandle(), ob->getBroadphaseHandle())) {
      // Bullet consults the filter when a pair is created, so one that already exists must be
      // taken out by hand.
      w.world.getPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle(),
                                                    &w.dispatcher);
    }
  } else {
    // Nothing to undo when the pair was not ignored; returning here keeps the counts from dropping
    // below their true value.
    if (!w.ignoredPairs.erase(key)) return;
    w.DropMoveCaches();
    --ra->ignoreCount;
    --rb->ignoreCount;
    // A fresh proxy is paired again with everything it overlaps.
    if (oa && oa->getBroadphaseHandle()) w.RefreshFilter(oa);
  }
}

bool Physics::GetIgnoreCollision(Collider* a, Collider* b) {
  if (!a || !b) return false;
  // Looks the system up without syncing. If there is none, no pair can be ignored and the answer
  // is false.
  PhysicsSystem* ps = PhysicsSystem::Find();
  return ps && ps->state().ignoredPairs.count(PhysicsWorld::PairKey(a->id(), b->id())) != 0;
}

namespace {
// Guards both the index into `collides` and the shift, which would be undefined for 32 or more.
bool ValidLayer(int layer, const char* what) {
  if (layer >= 0 && layer < 32) return true;
  Log::Error(std::string(what) + ": layer " + std::to_string(layer) + " is not 0..31");
  return false;
}
}  // namespace

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1, "Physics.IgnoreLayerCollision") || !ValidLayer(layer2, "Physics.IgnoreLayerCollision"))
    return;
  PhysicsWorld& w = Ready();
  auto& c = w.collides;
  w.DropMoveCaches();
  // The old rows are kept so that the costly refresh below runs only on a real change.
  uint32_t before1 = c[static_cast<size_t>(layer1)], before2 = c[static_cast<size_t>(layer2)];
  if (ignore) {
    // Both rows are written to keep the table symmetric: for layers 3 and 5, row 3 loses bit 5 and
    // row 5 loses bit 3. When the layers are equal, the same bit is written twice.
    c[static_cast<size_t>(layer1)] &= ~(1u << layer2);
    c[static_cast<size_t>(layer2)] &= ~(1u << layer1);
  } else {
    c[static_cast<size_t>(layer1)] |= 1u << layer2;
    c[static_cast<size_t>(layer2)] |= 1u << layer1;
  }
  if (before1 != c[static_cast<size_t>(layer1)] || before2 != c[static_cast<size_t>(layer2)]) w.RefreshAllFilters();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (!ValidLayer(layer1, "Physics.GetIgnoreLayerCollision") ||
      !ValidLayer(layer2, "Physics.GetIgnoreLayerCollision"))
    return false;
  // A set bit means the layers collide, hence the negation. One row is enough because
  // IgnoreLayerCollision writes both. An invalid layer has already returned false, the same answer
  // as for layers that collide.
  return !(PhysicsSystem::Get().state().collides[static_cast<size_t>(layer1)] & (1u << layer2));
}

// ---- settings --------------------------------------------------------------

Vec3 Physics::gravity() { return PhysicsSystem::Get().state().gravity; }

void Physics::SetGravity(const Vec3& g) {
  // Goes through the world's setter instead of assigning the field that gravity() reads.
  PhysicsSystem::Get().state().SetGravity(g);
}

// Read and set without Ready, as the flag does not depend on where the colliders are.
bool Physics::queriesHitTriggers() { return PhysicsSystem::Get().state().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsSystem::Get().state().queriesHitTriggers = value; }
void Physics::SyncTransforms() { PhysicsSystem::Get().SyncAll(); }

}  // namespace sniper
