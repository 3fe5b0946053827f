/*
 * Exercises Transform through small hierarchies built by the engine fixture: angle and axis
 * conventions, local to world conversion, reparenting and sibling order. The later tests turn to
 * change tracking, where a stamp, a kept world pose and a list of watched transforms must agree
 * with edits made higher up the parent chain. Those tests run a table of edits in order on one
 * shared hierarchy, so each row starts from the state the rows before it left, and moving or
 * inserting a row can change what a later one means.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = EngineFixture;

TEST_F(TransformTest, YawTurnsForwardTowardsRight) {
  Transform* t = Make()->transform();
  t->SetEulerAngles({0, 90, 0});
  ExpectNear(t->forward(), {1, 0, 0});
  // A pitch of -30 degrees gives a forward y of sin(30) = 0.5, so 0.4 leaves room while still
  // catching a flipped sign.
  t->SetEulerAngles({-30, 0, 0});  // negative pitch looks up
  EXPECT_GT(t->forward().y, 0.4f);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 10, 190}};
  for (const Vec3& e : cases) {
    // The angles that come back may differ from those put in, since several triples describe one
    // rotation (350 and -10, for instance). Both triples are therefore turned into quaternions
    // again and the angle between those is compared.
    Vec3 back = Quaternion::EulerAngles(Quaternion::Euler(e));
    Quat a = Quaternion::Euler(e), b = Quaternion::Euler(back);
    EXPECT_LT(Quaternion::Angle(a, b), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST_F(TransformTest, WorldPoseThroughParentsAndReparenting) {
  Transform* parent = Make("p")->transform();
  Transform* child = Make("c")->transform();
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  child->SetParent(parent, false);
  child->SetLocalPosition({0, 0, 1});
  // Scale applies first, then rotation, then translation: (0,0,1) doubles to (0,0,2), the 90
  // degree yaw turns it to (2,0,0), and adding the parent's (10,0,0) gives (12,0,0).
  ExpectNear(child->position(), {12, 0, 0});
  ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});

  child->SetParent(nullptr, true);  // world pose stays
  ExpectNear(child->position(), {12, 0, 0});
  ExpectNear(child->forward(), {1, 0, 0});
  // Keeping the world pose means the local one is worked out anew: (12,0,0) less (10,0,0), turned
  // back and halved, is (0,0,1) again.
  child->SetParent(parent, true);
  ExpectNear(child->localPosition(), {0, 0, 1});
}

TEST_F(TransformTest, LookAtFacesTheTarget) {
  Transform* t = Make()->transform();
  t->SetPosition({0, 0, 0});
  t->LookAt(Vec3(3, 4, 0));
  ExpectNear(t->forward(), Vector3::Normalized({3, 4, 0}));
  // The cross product of right and up would come out as minus forward if the basis were mirrored,
  // which a check of forward alone cannot show.
  ExpectNear(glm::cross(t->right(), t->up()), t->forward());  // +X right, +Y up, +Z forward
}

TEST_F(TransformTest, ChainStampMovesWithEveryEditOnTheWayToTheRootOnly) {
  Transform* root = Make("root")->transform();
  Transform* mid = Make("mid")->transform();
  Transform* leaf = Make("leaf")->transform();
  Transform* other = Make("other")->transform();
  mid->SetParent(root);
  leaf->SetParent(mid);
  other->SetParent(root);
  const std::function<void()> edits[] = {
      [&] { root->SetPosition({1, 2, 3}); },      [&] { mid->SetLocalRotation(Quaternion::Euler({0, 30, 0})); },
      [&] { root->SetLocalScale({2, 2, 2}); },    [&] { leaf->Rotate({0, 0, 10}); },
      [&] { mid->SetLocalEulerAngles({5, 0, 0}); }, [&] { leaf->SetParent(other); },
      [&] { other->Translate({0, 1, 0}); },
  };
  for (size_t i = 0; i < std::size(edits); ++i) {
    SCOPED_TRACE(i);
    uint64_t seen = Transform::ChangeCounter();
    // The leaf's stamp must not be ahead of the counter before the edit, or the check after it
    // would pass without the edit having done anything.
    ASSERT_LE(leaf->ChainStamp(), seen);
    edits[i]();
    EXPECT_GT(leaf->ChainStamp(), seen);
  }
  // Edits off the leaf's chain leave it alone, and so does writing back the
  // values the chain already holds (an animation at rest).
  uint64_t seen = Transform::ChangeCounter();
  // The sixth edit put leaf under other, so mid is now only a sibling branch and its move must not
  // reach leaf's stamp.
  mid->SetPosition({9, 9, 9});
  leaf->SetSiblingIndex(0);
  // The root has no parent, so its local position is also its world position and this writes back
  // the value it holds.
  root->SetPosition(root->localPosition());
  root->SetLocalScale(root->localScale());
  leaf->SetLocalRotation(leaf->localRotation());
  leaf->SetLocalPosition(leaf->localPosition());
  EXPECT_LE(leaf->ChainStamp(), seen);
}

// The world pose a transform keeps must be the one a walk up its parents
// gives now, to the bit, after any edit anywhere on its chain: each case
// reads the kept values first, edits behind their back, and reads again.
struct FreshPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};
// Rebuilds the pose from local values, nearest parent first, each parent's rotation multiplied on
// the left. The order matters because the result is compared bit for bit, and float products
// grouped differently can round differently.
FreshPose WalkUp(const Transform* t) {
  FreshPose p{t->localPosition(), t->localRotation(), t->localScale()};
  if (const Transform* parent = t->parent()) p.position = parent->TransformPoint(t->localPosition());
  for (const Transform* a = t->parent(); a; a = a->parent()) {
    p.rotation = a->localRotation() * p.rotation;
    p.scale *= a->localScale();
  }
  return p;
}
// Compares bytes rather than using ==, which would treat 0.0 and -0.0 as equal.
bool SameBits(const FreshPose& a, const Transform* t) {
  const Vec3 position = t->position(), scale = t->lossyScale();
  const Quat rotation = t->rotation();
  return std::memcmp(&a.position, &position, sizeof position) == 0 &&
         std::memcmp(&a.rotation, &rotation, sizeof rotation) == 0 && std::memcmp(&a.scale, &scale, sizeof scale) == 0;
}

TEST_F(TransformTest, KeptWorldPoseFollowsEveryEditOnItsChain) {
  Transform* root = Make("root")->transform();
  Transform* mid = Make("mid")->transform();
  Transform* leaf = Make("leaf")->transform();
  Transform* tip = Make("tip")->transform();
  Transform* other = Make("other")->transform();
  mid->SetParent(root);
  leaf->SetParent(mid);
  tip->SetParent(leaf);
  other->SetPosition({-4, 1, 2});
  leaf->SetLocalPosition({0, 0, 1});
  // The sideways offset makes a turn of leaf about its own z axis move tip, although leaf itself
  // stays in place. No edit touches tip directly, so its changes all come from above.
  tip->SetLocalPosition({0.5f, 0, 0});
  struct Edit {
    const char* what;
    std::function<void()> apply;
  };
  const Edit edits[] = {
      {"root moved", [&] { root->SetPosition({0, 2, 3}); }},
      {"mid turned", [&] { mid->SetLocalRotation(Quaternion::Euler({0, 30, 0})); }},
      {"root scaled", [&] { root->SetLocalScale({2, 3, 2}); }},
      {"leaf rotated in place", [&] { leaf->Rotate({0, 0, 10}); }},
      {"leaf rotated about an axis", [&] { leaf->Rotate(Vec3(1, 0, 0), 25.0f, Space::World); }},
      {"mid given euler angles", [&] { mid->SetLocalEulerAngles({5, 0, 0}); }},
      {"root translated", [&] { root->Translate({0, 1, 0}, Space::World); }},
      {"leaf rotated around a point", [&] { leaf->RotateAround({0, 0, 0}, {0, 1, 0}, 40.0f); }},
      {"leaf looked at a point", [&] { leaf->LookAt(Vec3(5, 0, 5)); }},
      {"leaf moved to another parent, world pose kept", [&] { leaf->SetParent(other, true); }},
      {"leaf moved back, local pose kept", [&] { leaf->SetParent(mid, false); }},
      {"mid unparented", [&] { mid->SetParent(nullptr); }},
      {"root zero written as minus zero",
       [&] {
         Vec3 p = root->localPosition();
         p.x = -0.0f;
         root->SetLocalPosition(p);
       }},
      {"mid scale mirrored", [&] { mid->SetLocalScale({-1, 1, 1}); }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    // Reading the pose first gives both transforms values to keep; without this the edit would
    // have nothing stale to expose.
    for (Transform* t : {leaf, tip}) (void)WalkUp(t), (void)t->position(), (void)t->rotation(), (void)t->lossyScale();
    e.apply();
    EXPECT_TRUE(SameBits(WalkUp(leaf), leaf));
    EXPECT_TRUE(SameBits(WalkUp(tip), tip));
  }
}

// A watched transform goes on the one list of changes exactly once per
// change of its world pose (or Changed()) between two takes, from an edit
// anywhere above it; edits elsewhere and writes of held values leave it off.
TEST_F(TransformTest, AWatchedTransformIsListedOnceForEveryChangeOnItsChain) {
  Transform* root = Make("root")->transform();
  Transform* mid = Make("mid")->transform();
  Transform* leaf = Make("leaf")->transform();
  Transform* other = Make("other")->transform();
  mid->SetParent(root);
  leaf->SetParent(mid);
  other->SetParent(root);
  leaf->Watch();
  std::vector<Transform*> taken;
  // Takes the pending changes and counts leaf among them. Each call also ends one interval and
  // begins the next, so the first call, its result dropped, clears what the setup queued. The
  // expected counts hold only if taking replaces the old contents of the vector.
  auto listed = [&] {
    Transform::TakeChanged(taken);
    return std::count(taken.begin(), taken.end(), leaf);
  };
  (void)listed();
  struct Edit {
    const char* what;
    std::function<void()> apply;
    long times;
  };
  const Edit edits[] = {
      {"root moved twice", [&] { root->SetPosition({1, 2, 3}), root->SetPosition({2, 2, 3}); }, 1},
      {"mid turned, leaf read in between, mid turned again",
       [&] { mid->SetLocalRotation(Quaternion::Euler({0, 30, 0})), (void)leaf->position(),
             mid->SetLocalRotation(Quaternion::Euler({0, 40, 0})); }, 1},
      {"root scaled", [&] { root->SetLocalScale({2, 2, 2}); }, 1},
      {"leaf given a new parent", [&] { leaf->SetParent(other); }, 1},
      {"its object's layer changed", [&] { leaf->gameObject()->SetLayer(3); }, 1},
      {"told of a change", [&] { leaf->Changed(); }, 1},
      {"a sibling moved", [&] { mid->SetPosition({9, 9, 9}); }, 0},
      {"held values written back", [&] { root->SetPosition(root->localPosition()), leaf->SetLocalPosition(leaf->localPosition()); }, 0},
      {"its sibling order changed", [&] { leaf->SetSiblingIndex(0); }, 0},
  };
  // Once the fourth row has put leaf under other, moving mid is an edit elsewhere, hence its
  // expected count of 0.
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    e.apply();
    EXPECT_EQ(listed(), e.times);
  }
  // Unwatched, it is left off; a listed transform destroyed reads as null.
  leaf->Unwatch();
  // The root is still above leaf through other and really moves here, from (2,2,3), so only the
  // missing watch can keep leaf off the list.
  root->SetPosition({0, 0, 0});
  EXPECT_EQ(listed(), 0);
  other->Watch();
  other->Translate({1, 0, 0});
  // Destroyed after the edit listed it but before the take, so its entry is still pending. Leaf
  // sits below other but is unwatched and adds no second null.
  Object::DestroyImmediate(other->gameObject());
  Transform::TakeChanged(taken);
  EXPECT_EQ(std::count(taken.begin(), taken.end(), nullptr), 1);
}

TEST_F(TransformTest, SiblingOrderIsKept) {
  Transform* p = Make("p")->transform();
  Transform* a = Make("a")->transform();
  Transform* b = Make("b")->transform();
  a->SetParent(p);
  b->SetParent(p);
  EXPECT_EQ(p->GetChild(0), a);
  b->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), b);
  // Moving b to the front must shift a from 0 to 1, and the count of 2 shows that b was moved, not
  // inserted again.
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  EXPECT_EQ(p->childCount(), 2);
}

}  // namespace
}  // namespace sniper::test
