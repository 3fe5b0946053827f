// The character controller: sliding, stepping, grounding, and what it blocks.
#include <gtest/gtest.h>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/physics/PhysicsScene.h"

namespace sniper::test {
namespace {

// Drives a character capsule through small box scenes and checks where each move leaves it and
// which contacts it reports. The fixture lays a ground slab with its top at y = 0, so a feet
// height can be read as a height above the ground. Tests place the character, call Move or
// SimpleMove, usually run a frame between calls, then read position, flags and velocity. A move
// takes effect within the call, so several checks follow it without a frame. The two parameterized
// suites reuse this ground: one varies a ledge's height, the other edits the world around a
// resting character.
class Controller : public EngineFixture {
 protected:
  void SetUp() override {
    // The base SetUp brings up the engine, so it has to run before the ground is created.
    EngineFixture::SetUp();
    MakeBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
  }
  // A 2 m tall, 0.5 m radius capsule whose feet are at `feet`.
  CharacterController* MakeCharacter(const Vec3& feet) {
    GameObject* go = Make("Player");
    // The transform sits at the capsule's middle, 1 m above the feet. Height and radius are left
    // at their defaults, so this offset and the one in Feet hold only while the default height is
    // 2 m.
    go->transform()->SetPosition(feet + Vec3(0, 1.0f, 0));
    auto* cc = go->AddComponent<CharacterController>();
    return cc;
  }
  // Walks at `speed` m/s along `dir` for `seconds` with gravity, one Move per frame.
  void Walk(CharacterController* cc, const Vec3& dir, float speed, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
      // The downward part is a fixed 0.0327 m per move and does not build up like a real fall. It
      // presses the character onto the floor so that grounding is found again on each move.
      cc->Move(dir * (speed / 60.0f) + Vec3(0, -9.81f / 60.0f * 0.2f, 0));
      Frames(1);
    }
  }
  static float Feet(CharacterController* cc) { return cc->transform()->position().y - 1.0f; }
};

TEST_F(Controller, SlidesAlongAWallItWalksIntoAndNeverEntersIt) {
  MakeBox("Wall", {2.05f, 1, 0}, {0.1f, 2, 40});  // face at x = 2
  CharacterController* cc = MakeCharacter({0, 0.1f, 0});
  // 8 m of diagonal walking is about 5.7 m on each axis, so without the wall x would end far past
  // 2. Reaching z > 4 shows that the blocked x part did not also stop the z part.
  Walk(cc, glm::normalize(Vec3(1, 0, 1)), 4.0f, 2.0f);
  Vec3 p = cc->transform()->position();
  EXPECT_LE(p.x, 2.0f - cc->radius);
  EXPECT_GT(p.x, 2.0f - cc->radius - 0.15f);  // pressed against it, keeping the skin
  EXPECT_GT(p.z, 4.0f);                       // and still moving along it
  EXPECT_TRUE(HasFlag(cc->collisionFlags, CollisionFlags::Sides));
  EXPECT_TRUE(cc->isGrounded);

  // One long move at a thin wall: stopped in front of it.
  MakeBox("Thin", {0, 1, 10}, {10, 2, 0.05f});
  cc->transform()->SetPosition({0, 1.1f, 8});
  // The wall is only 0.05 m thick and the move is 30 m, so testing just the end position would
  // miss it. The near face is at z = 9.975, which puts the centre no further than about 9.475.
  CollisionFlags f = cc->Move({0, 0, 30});
  EXPECT_TRUE(HasFlag(f, CollisionFlags::Sides));
  EXPECT_LT(cc->transform()->position().z, 10.0f - 0.025f - cc->radius + 1e-3f);
  EXPECT_GT(cc->transform()->position().z, 9.0f);
}

struct StepCase {
  float height;
  bool climbs;
};

class Steps : public Controller, public testing::WithParamInterface<StepCase> {};

TEST_P(Steps, ClimbsLedgesUpToTheStepOffsetOnly) {
  const StepCase& c = GetParam();
  MakeBox("Step", {0, c.height * 0.5f, 7}, {4, c.height, 10});  // front face at z = 2
  CharacterController* cc = MakeCharacter({0, 0.1f, 0});
  // The ledge heights are chosen around this default: 0.28 must be climbed and 0.35 must not.
  // Another default would make the cases meaningless, hence the assert before walking.
  ASSERT_FLOAT_EQ(cc->stepOffset, 0.3f);
  // 4.5 m of walking against a face 2 m away: a climber ends well past z = 3, a blocked one stays
  // a radius short of the face.
  Walk(cc, {0, 0, 1}, 3.0f, 1.5f);
  Vec3 p = cc->transform()->position();
  if (c.climbs) {
    EXPECT_NEAR(Feet(cc), c.height + cc->skinWidth, 0.02f);
    EXPECT_GT(p.z, 3.0f);
  } else {
    EXPECT_NEAR(Feet(cc), cc->skinWidth, 0.02f);
    EXPECT_LE(p.z, 2.0f - cc->radius + 1e-3f);
  }
  EXPECT_TRUE(cc->isGrounded);
}

INSTANTIATE_TEST_SUITE_P(Heights, Steps,
                         testing::Values(StepCase{0.1f, true}, StepCase{0.28f, true}, StepCase{0.35f, false},
                                         StepCase{0.6f, false}));

TEST_F(Controller, FallsUnderSimpleMoveLandsGroundedAndReportsItsVelocity) {
  CharacterController* cc = MakeCharacter({0, 2.0f, 0});
  bool grounded = cc->SimpleMove({0, 0, 0});
  EXPECT_FALSE(grounded);
  // A 2 m drop takes about 0.64 s, some 38 frames at 60 a second, so 90 bounds the loop without
  // cutting the fall short.
  for (int i = 0; i < 90 && !grounded; ++i) {
    Frames(1);
    grounded = cc->SimpleMove({1.5f, 5.0f, 0});  // the vertical part is ignored
  }
  ASSERT_TRUE(grounded);
  EXPECT_NEAR(Feet(cc), cc->skinWidth, 0.01f);
  Frames(1);
  // One more move that starts on the ground, since the landing move may still contain part of the
  // drop and velocity.y is expected near zero.
  cc->SimpleMove({1.5f, 0, 0});
  EXPECT_NEAR(cc->velocity.x, 1.5f, 0.01f);
  EXPECT_NEAR(cc->velocity.y, 0.0f, 0.05f);
  EXPECT_TRUE(HasFlag(cc->collisionFlags, CollisionFlags::Below));

  // A ceiling stops a jump and says so.
  MakeBox("Ceiling", {0, 3.0f, 0}, {40, 0.2f, 40});
  // The head is near y = 2 and the ceiling's underside is at 2.9, so a 2 m rise must be cut short.
  CollisionFlags f = cc->Move({0, 2, 0});
  EXPECT_TRUE(HasFlag(f, CollisionFlags::Above));
  EXPECT_LT(cc->transform()->position().y + 1.0f, 2.9f);
}

TEST_F(Controller, IsSeenByCastsAndTriggersAndPassesIgnoredColliders) {
  struct Counter : Behaviour {
    int enters = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
  };
  BoxCollider* zone = MakeBox("Zone", {0, 1, 4}, {4, 2, 1});
  zone->isTrigger = true;
  auto* counter = zone->gameObject()->AddComponent<Counter>();
  BoxCollider* door = MakeBox("Door", {0, 1, 8}, {4, 2, 0.2f});
  CharacterController* cc = MakeCharacter({0, 0.1f, 0});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider.Get(), cc);
  // The ray starts at z = -5 and meets the capsule's side at z = -0.5, one radius before its
  // centre.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

  Physics::IgnoreCollision(cc, door);
  Walk(cc, {0, 0, 1}, 4.0f, 3.0f);
  EXPECT_EQ(counter->enters, 1);
  EXPECT_GT(cc->transform()->position().z, 9.0f);  // through the door it ignores

  cc->detectCollisions = false;
  cc->ShapeChanged();
  Frames(1);
  // The ray ends at z = 9.5, short of the door at 8.1, so the controller near z = 12 is the one
  // thing it could have hit.
  EXPECT_FALSE(Physics::Raycast({0, 1, 20}, {0, 0, -1}, hit, 10.5f));
}

// A controller standing still makes the same move each frame, and the world
// answers it from the last one while nothing within reach changed. After each
// of these edits the answer must be the one worked out from scratch.
struct WorldEdit {
  // Becomes the test's name suffix, so it must be unique and purely alphanumeric.
  const char* name;
  void (*apply)(BoxCollider* ledge, CharacterController* cc);
};

class StandingMoves : public Controller, public testing::WithParamInterface<WorldEdit> {
 protected:
  static Vec3 Press() { return {0, -9.81f / 60.0f * 0.2f, 0}; }
};

TEST_P(StandingMoves, FollowEditsOfTheWorldAroundThem) {
  // Standing on a ledge whose top is 0.4 m above the ground.
  BoxCollider* ledge = MakeBox("Ledge", {0, 0.2f, 0}, {2, 0.4f, 2});
  MakeBox("Far", {15, 1, 15}, {1, 2, 1});
  CharacterController* cc = MakeCharacter({0, 0.5f, 0});
  for (int i = 0; i < 30; ++i) {
    cc->Move(Press());
    Frames(1);
  }
  ASSERT_TRUE(cc->isGrounded);
  const Vec3 standing = cc->transform()->position();
  cc->Move(Press());
  // Exact equality matters: only a move that ends where it began is repeated from the same place
  // with the same input.
  ASSERT_EQ(cc->transform()->position(), standing);  // at rest: the same move again

  GetParam().apply(ledge, cc);
  Frames(1);
  const Vec3 start = cc->transform()->position();
  const CollisionFlags flags = cc->Move(Press());
  const Vec3 end = cc->transform()->position();

  // The same move from the same place with nothing remembered.
  cc->transform()->SetPosition(start);
  // Only this controller's remembered moves are dropped. The record may hold no cache, hence the
  // null check.
  for (auto& rec : PhysicsSystem::Get().state().colliderRecords())
    if (rec->component == cc && rec->moveCache) rec->moveCache->Clear();
  const CollisionFlags fresh = cc->Move(Press());
  EXPECT_EQ(end, cc->transform()->position());
  EXPECT_EQ(flags, fresh);
  // Without this, an edit that changed nothing would pass even if a stale answer were returned.
  EXPECT_NE(end, standing) << "the edit should change where the move ends";
}

INSTANTIATE_TEST_SUITE_P(
    Edits, StandingMoves,
    testing::Values(
        WorldEdit{"LedgeMovedDown", [](BoxCollider* l, CharacterController*) {
                    // The top drops from 0.4 to 0.35 m, more than the 0.0327 m press, so the next
                    // move ends lower. The next two edits lower the top by the same 0.05 m.
                    l->transform()->SetPosition({0, 0.15f, 0});
                  }},
        WorldEdit{"LedgeMadeThinner", [](BoxCollider* l, CharacterController*) {
                    l->size = {2, 0.3f, 2};
                    l->ShapeChanged();
                  }},
        WorldEdit{"LedgeCentreLowered", [](BoxCollider* l, CharacterController*) {
                    l->center = {0, -0.05f, 0};
                    l->ShapeChanged();
                  }},
        WorldEdit{"LedgeTurnedTrigger", [](BoxCollider* l, CharacterController*) {
                    l->isTrigger = true;
                    l->ShapeChanged();
                  }},
        WorldEdit{"LedgeDisabled", [](BoxCollider* l, CharacterController*) { l->SetEnabled(false); }},
        WorldEdit{"LedgeIgnoredByTheController",
                  [](BoxCollider* l, CharacterController* cc) { Physics::IgnoreCollision(cc, l); }},
        WorldEdit{"LedgeLayerIgnored",
                  [](BoxCollider* l, CharacterController*) {
                    Physics::IgnoreLayerCollision(0, 9);
                    l->gameObject()->SetLayer(9);
                  }},
        WorldEdit{"LayersIgnoredAfterwards", [](BoxCollider* l, CharacterController*) {
                    // Here the layer rule is the last change; the case before sets the rule first
                    // and ends by moving the ledge.
                    l->gameObject()->SetLayer(9);
                    Physics::IgnoreLayerCollision(0, 9);
                  }},
        WorldEdit{"LedgeDestroyed", [](BoxCollider* l, CharacterController*) { GameObject::Destroy(l->gameObject()); }},
        WorldEdit{"BoxPutOverlappingTheCapsule", [](BoxCollider*, CharacterController*) {
                    // The crate's near side is at x = 0.4, 0.1 m inside the capsule's 0.5 m
                    // radius.
                    MakeBox("Crate", {0.7f, 1.2f, 0}, {0.6f, 0.6f, 0.6f});
                  }},
        WorldEdit{"KinematicPlatformRaisedUnderIt",
                  [](BoxCollider*, CharacterController*) {
                    // Its top is at 0.5 m, 0.1 m above the ledge, so it reaches into the bottom of
                    // the capsule.
                    BoxCollider* lift = MakeBox("Lift", {0, 0.3f, 0.3f}, {0.6f, 0.4f, 0.6f});
                    lift->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
                  }},
        WorldEdit{"StepOffsetAndSkinChanged",
                  [](BoxCollider*, CharacterController* cc) { cc->skinWidth = 0.02f; }}),
    [](const testing::TestParamInfo<WorldEdit>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sniper::test
