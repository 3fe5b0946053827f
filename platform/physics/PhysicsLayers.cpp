/*
 * Decides which physics objects may meet. LoadLayerSettings reads layer names and ignored layer
 * pairs from a JSON file into the world's tables. PairFilter then turns down pairs in Bullet's
 * broadphase by filter bits, by the roles from RolesOf, by shared body and by ignored collider
 * pairs. ControllerBlocks applies the layer table and the ignored pairs to what stops a character
 * controller, so a change to either rule affects both paths.
 */
#include "platform/physics/PhysicsLayers.h"

#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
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

// Without an engine or a settings file the world's tables stay as they are. A faulty entry is
// logged with its path in the document and skipped, while the remaining entries still apply.
void LoadLayerSettings(PhysicsWorld& w) {
  Engine* e = Engine::Current();
  if (!e) return;
  const std::string shown = "physics/layers.json";
  std::string file = e->assetsDir() + "/" + shown;
  // The error code overload keeps a file system failure from throwing; it then counts as a missing
  // file.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  Json doc;
  std::string error;
  if (!SceneLoader::ReadJsonFile(file, doc, error)) {
    // Replaces the full path at the start of the message with the short one used by the other
    // messages here.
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
  // Names must be read before ignoreCollisions, whose entries may refer to layers by name.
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
          // stoi stops at the first character that does not fit, so "8x" would pass as 8. It
          // consumed 1 of 2 characters, which rejects the key. Text without a number, or one too
          // large, throws and ends as -1 as well.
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
      // -1 marks an unresolved layer, so unknown names and values of other types, such as 3.5,
      // fail the range check below.
      int ab[2] = {-1, -1};
      bool ok = true;
      for (size_t k = 0; k < 2; ++k) {
        const Json& v = p[k];
        if (v.is_number_integer()) {
          ab[k] = v.get<int>();
        } else if (v.is_string()) {
          // The search does not stop at a match, so a name shared by several layers means the
          // highest of them.
          for (size_t l = 0; l < 32; ++l)
            if (w.layerNames[l] == v.get<std::string>()) ab[k] = static_cast<int>(l);
        }
        if (ab[k] < 0 || ab[k] > 31) {
          fail(ptr + "/" + std::to_string(k), "not a layer number 0..31 or a layer name");
          ok = false;
        }
      }
      // Checked after both elements were examined, so that one run reports both mistakes of a
      // pair.
      if (!ok) continue;
      // Cleared in both directions to keep the table symmetric: [8, 9] removes bit 9 from row 8
      // and bit 8 from row 9. ControllerBlocks reads just one row and depends on this.
      w.collides[static_cast<size_t>(ab[0])] &= ~(1u << ab[1]);
      w.collides[static_cast<size_t>(ab[1])] &= ~(1u << ab[0]);
    }
  }
}

// ---- filter ----------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // Each side's mask must accept the other's group. A group of 0, as GroupOf can return, matches
  // no mask.
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
  if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
  auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  auto* r0 = static_cast<RecordBase*>(o0->getUserPointer());
  auto* r1 = static_cast<RecordBase*>(o1->getUserPointer());
  // Objects without a record have no roles to judge, so the filter bits alone decide.
  if (!r0 || !r1) return true;
  uint8_t f0 = world_.RolesOf(r0), f1 = world_.RolesOf(r1);
  // Rejected even if one of the two is a trigger, since this test comes before the trigger role is
  // considered.
  if ((f0 & kRoleStatic) && (f1 & kRoleStatic)) return false;
  // Without a simulated body or a trigger nobody responds and nobody is told.
  if (!((f0 | f1) & (kRoleDynamic | kRoleTrigger))) return false;
  auto bodyOf = [](RecordBase* r) -> BodyRecord* {
    if (r->kind == RecordBase::Kind::Body) return static_cast<BodyRecord*>(r);
    return static_cast<ColliderRecord*>(r)->body;
  };
  BodyRecord* b0 = bodyOf(r0);
  // Parts of one body do not collide with each other. The null test matters: two objects without a
  // body would otherwise look as if they shared one.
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
    // A body offers its child array, a lone collider an array of one. That array is sa or sb
    // itself, so these must outlive the lambda calls.
    ColliderRecord* const* a = nullptr;
    ColliderRecord* const* b = nullptr;
    size_t na = 0, nb = 0;
    ColliderRecord *sa = nullptr, *sb = nullptr;
    collidersOf(r0, a, na, sa);
    collidersOf(r1, b, nb, sb);
    // A body without children starts as not ignored; otherwise the loops would run zero times and
    // reject it. For a body with two children against one collider, both pairs must be ignored, as
    // a single one that is not lets the objects through.
    bool all = na > 0 && nb > 0;
    for (size_t i = 0; all && i < na; ++i)
      for (size_t k = 0; all && k < nb; ++k) all = world_.IsIgnored(a[i], b[k]);
    if (all) return false;
  }
  return true;
}

// ---- roles and rules -------------------------------------------------------

uint8_t PhysicsWorld::RolesOf(const RecordBase* r) const {
  // Roles of a body record depend only on whether it is kinematic; triggers among its children do
  // not show here. A child collider returns 0 below, because its body record answers for it.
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
  // A controller with detect off belongs to no layer, which hides it from filters that test its
  // group.
  if (c->mode == ColliderRecord::Mode::Controller && !c->detect) return 0;
  return static_cast<int>(1u << c->layer);
}

bool PhysicsWorld::IsIgnored(const ColliderRecord* a, const ColliderRecord* b) const {
  // A cheap way out before the set lookup. It relies on ignoreCount being nonzero on both
  // colliders for as long as a pair of theirs is in ignoredPairs.
  if (!a->ignoreCount || !b->ignoreCount) return false;
  return ignoredPairs.count(PairKey(a->id, b->id)) != 0;
}

// Triggers never block, nor do controllers with detect off. Otherwise the other's layer must be
// enabled in self's row of the table and the pair must not be ignored.
bool PhysicsWorld::ControllerBlocks(const ColliderRecord* self, const ColliderRecord* other) const {
  if (other == self || other->trigger) return false;
  if (other->mode == ColliderRecord::Mode::Controller && !other->detect) return false;
  if (!(collides[static_cast<size_t>(self->layer)] & (1u << other->layer))) return false;
  return !IsIgnored(self, other);
}

}  // namespace sniper
