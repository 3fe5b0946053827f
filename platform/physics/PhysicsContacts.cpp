/*
 * Turns Bullet's contact manifolds into enter, stay and exit events for pairs of colliders, then
 * tells the components on both sides. CollectContacts gathers the pairs touching now, compares
 * them with `pairs`, the list kept from its previous call, and queues the outcome in `events`.
 * Dispatch empties that queue and calls the OnTrigger* or OnCollision* hooks through SendToSide.
 * Because events carry references and copied points rather than manifolds, handlers run without
 * touching Bullet's contact data. `pairs` must stay sorted by key between calls, since the
 * comparison is a merge of two sorted lists.
 */
#include "platform/physics/PhysicsContacts.h"

#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/CollisionMeshShapes.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/MeshCollider.h"

namespace sniper {

namespace {

// Contact points closer than this count as touching (metres).
constexpr float kTouchDistance = 0.01f;
// At most this many contact points are copied into one collision event.
constexpr size_t kMaxContactsPerPair = 8;

}  // namespace

// remove_if keeps the surviving pairs in their order, so the list stays sorted for the merge in
// CollectContacts. A dropped pair that is found touching again later counts as new and gives an
// Enter.
void PhysicsWorld::DropPairsOf(const ColliderRecord* c) {
  // Unity-like: a collider that leaves the world sends no exit.
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                             [c](const ContactPair& p) { return p.a == c || p.b == c; }),
              pairs.end());
  // Queued events hold references, which read null once the collider is gone.
}

// Works in three passes: collect touching collider pairs, sort them by key, then merge them with
// the previous list to decide each event type.
void PhysicsWorld::CollectContacts() {
  std::vector<ContactPair>& now = scratchPairs;
  now.clear();
  // Maps a pair key to its position in `now`. Positions are stored instead of pointers because
  // push_back may move the elements; they are no longer valid after the sort below.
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
    // Objects without a record cannot be traced to a collider, so they report nothing.
    if (!r0 || !r1) continue;
    uint8_t f0 = RolesOf(r0), f1 = RolesOf(r1);
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Bullet keeps points whose shapes are slightly apart, and the distance is negative when
      // they overlap. A point at 0.005 or -0.02 counts as touching, one at 0.03 does not.
      if (pt.getDistance() > kTouchDistance) continue;
      // Looked up per point, not per manifold: a body can hold several child colliders, so one
      // manifold may contribute to several pairs.
      ColliderRecord* a = ColliderAt(o0, pt.m_index0);
      ColliderRecord* b = ColliderAt(o1, pt.m_index1);
      if (!a || !b || a == b) continue;
      bool trigger = a->trigger || b->trigger;
      bool controller = ((f0 | f1) & kRoleController) != 0;
      // A trigger on either side turns the pair into a trigger pair, even against a controller. A
      // collision needs a non-kinematic body on at least one side and no controller.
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
        // Taken from preStepVelocity because the solver may already have changed the bodies'
        // current velocities. A collider without a body counts as still: with a moving at (0,-5,0)
        // onto such a b, the result is (0,5,0).
        p.relativeVelocity = vb - va;
        now.push_back(std::move(p));
      }
      // Looked up only after the push_back, which could have invalidated an earlier reference.
      // Further points of a known pair are added to the same entry.
      ContactPair& p = now[it->second];
      if (p.collision && p.points.size() < kMaxContactsPerPair) {
        ContactPoint cp;
        bool flipped = p.a != a;  // the pair was first seen the other way round
        Vec3 normal = ToVec(pt.m_normalWorldOnB);  // from b towards a
        cp.point = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        // Points are stored from the side of p.a. If a later manifold lists the same two colliders
        // in reverse, its normal points towards p.b and has to be negated to agree with the
        // earlier points.
        cp.normal = flipped ? -normal : normal;
        cp.separation = pt.getDistance();
        cp.thisCollider = p.refA;
        cp.otherCollider = p.refB;
        p.points.push_back(cp);
      }
    }
  }
  // Manifold order is arbitrary, so the list is sorted to match the key order of `pairs`.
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
    // The points of an ended pair date from the previous list, so an Exit goes out with none.
    if (type != ContactEvent::Type::Exit) e.points = p.points;
    events.push_back(std::move(e));
  };
  size_t i = 0, k = 0;
  // With old keys 3, 7 and new keys 3, 9: 3 is in both and gives Stay, 7 is smaller than 9 and
  // only in the old list so gives Exit, then 9 remains and gives Enter.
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
  // The new list becomes the reference for the next call. The old one lands in scratchPairs, where
  // its storage is reused after the clear at the top.
  pairs.swap(now);
}

namespace {

// Every component of the collider's object and, when its body sits on another
// object, of that one too. Sent to disabled components as well, so that a
// handler can switch its own component back on.
template <typename F>
void SendToSide(Collider* self, Rigidbody* body, const char* hook, F&& call) {
  GameObject* objects[2] = {self->gameObject(), nullptr};
  // The second slot is filled only when the body's object differs, so that a collider beside its
  // own body is not told twice.
  if (body && body->gameObject() != self->gameObject()) objects[1] = body->gameObject();
  std::vector<Ref<Behaviour>> targets;
  for (GameObject* go : objects) {
    if (!go || go->isPendingDestroy() || !go->activeInHierarchy()) continue;
    // The components are listed before any hook runs, since a handler may add or remove some while
    // the chain would still be walked. One added during the calls misses this event.
    targets.clear();
    for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c)) targets.emplace_back(c);
    Ref<GameObject> goRef(go);
    for (Ref<Behaviour>& ref : targets) {
      Behaviour* b = ref.Get();
      GameObject* owner = goRef.Get();
      // Checked again before each call, because the previous handler may have destroyed or
      // deactivated the object or this component.
      if (!b || !owner || owner->isPendingDestroy() || !owner->activeInHierarchy()) continue;
      if (b->flags() & (Behaviour::kDestroyed | Behaviour::kOnDisableDue)) continue;
      Scheduler::Guard(b, hook, [&] { call(b); });
    }
  }
}

// True when a collider should no longer take part in events. Dispatch asks this for both
// colliders, so an event needs two live ends.
bool Gone(Collider* c) {
  return !c || !c->gameObject() || c->gameObject()->isPendingDestroy() ||
         (c->flags() & (Behaviour::kDestroyed | Behaviour::kOnDisableDue));
}

// Builds the event as one side sees it. The event is stored from a's view, so for b the velocity
// and normals change sign and each point's two colliders swap: a relative velocity of (0,5,0) for
// a reads (0,-5,0) for b.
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
  // Swapping the queue out first means that events queued while handlers run wait for the next
  // Dispatch and cannot disturb this loop.
  batch.swap(events);
  for (const ContactEvent& e : batch) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? e.a.Get() : e.b.Get();
      Collider* other = side == 0 ? e.b.Get() : e.a.Get();
      // Evaluated anew for each side: if a's handlers destroy either collider, b is not told. An
      // Exit is dropped in the same way when one collider is gone.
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

}  // namespace sniper
