// Casts and overlaps against colliders made in code, between steps and after.
#include <gtest/gtest.h>

#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "tests/physics/PhysicsScene.h"

namespace sniper::test {
namespace {

// Builds small scenes of boxes, spheres, capsules, meshes and controllers, then compares casts and
// overlaps with distances worked out by hand from the shapes' near faces. The fixture adds nothing
// of its own; it lends the engine set-up and gives the tests their group name. Some tests query
// straight after a change, with no frame in between. Others first run many frames so that
// colliders count as long still, then edit them and query or step. Plain fields written on a
// collider that has already been queried or stepped are followed by ShapeChanged, while moves and
// switching on or off go through setters.
class Queries : public EngineFixture {};

// Keeps the order of the hits, so comparing the result with a list checks sorting as well as
// membership. A hit without a collider becomes "?", which makes the comparison fail readably
// instead of dereferencing null.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (const RaycastHit& h : hits) out.push_back(h.collider ? h.collider->gameObject()->name() : "?");
  return out;
}

TEST_F(Queries, RaycastAllReturnsEveryColliderOnTheRayNearestFirstAndHonoursTheMask) {
  // Created out of order, on two layers, with one body and one collider beside the ray.
  MakeBox("Z10", {0, 0, 10}, Vec3(1), 0);
  MakeBox("Z4", {0, 0, 4}, Vec3(1), 3);
  MakeBox("Z7", {0, 0, 7}, Vec3(1), 0);
  MakeBox("Z15", {0, 0, 15}, Vec3(1), 3);
  MakeBox("Beside", {3, 0, 5}, Vec3(1), 0);
  Rigidbody* body = MakeFallingBox("Z12", {0, 0, 12});
  body->useGravity = false;

  struct Case {
    int mask;
    float maxDistance;
    std::vector<std::string> expected;
  };
  // A mask has one bit per layer: 1 << 3 lets through only layer 3, so Z4 and Z15. The 8 m limit
  // is held against the near face, not the centre: Z7 is met at 6.5 and kept, Z10 would be met at
  // 9.5 and is dropped.
  const Case cases[] = {
      {Physics::AllLayers, Physics::Infinity, {"Z4", "Z7", "Z10", "Z12", "Z15"}},
      {1 << 3, Physics::Infinity, {"Z4", "Z15"}},
      {1 << 0, Physics::Infinity, {"Z7", "Z10", "Z12"}},
      {Physics::AllLayers, 8.0f, {"Z4", "Z7"}},
      {1 << 5, Physics::Infinity, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " max " << c.maxDistance);
    std::vector<RaycastHit> hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), c.maxDistance, c.mask);
    EXPECT_EQ(Names(hits), c.expected);
    for (const RaycastHit& h : hits) {
      // The boxes are 1 m wide and unrotated, so the ray enters each one half a metre before its
      // centre, at 3.5 for Z4, through the face that looks back at the origin.
      float z = h.collider->transform()->position().z;
      EXPECT_NEAR(h.distance, z - 0.5f, 1e-3f);
      EXPECT_NEAR(h.point.z, z - 0.5f, 1e-3f);
      EXPECT_NEAR(h.normal.z, -1.0f, 1e-4f);
    }
  }
  // The body's hit names the body and its transform; a static one has neither body nor another transform.
  std::vector<RaycastHit> hits = Physics::RaycastAll(Ray({0, 0, 11}, {0, 0, 1}));
  // The ray starts at z = 11, past Z10's back face at 10.5, which leaves two hits. The assertion
  // has to stop the test on a mismatch, because hits[0] and hits[1] are indexed below.
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"Z12", "Z15"}));
  EXPECT_EQ(hits[0].rigidbody.Get(), body);
  EXPECT_EQ(hits[0].transform.Get(), body->transform());
  EXPECT_EQ(hits[1].rigidbody.Get(), nullptr);
  EXPECT_EQ(hits[1].transform.Get(), hits[1].collider->transform());

  RaycastHit first;
  // The direction has length 2, so it need not come normalised. The mask leaves out Z4 on layer 3,
  // which makes Z7 the nearest hit although it is not the nearest box.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, first, Physics::Infinity, 1 << 0));
  EXPECT_EQ(first.collider->gameObject()->name(), "Z7");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));  // no direction, no hit
}

TEST_F(Queries, TriggersAreReportedByTheQueryFlagOrTheGlobalSetting) {
  BoxCollider* trigger = MakeBox("Trigger", {0, 0, 3}, Vec3(1));
  trigger->isTrigger = true;
  MakeBox("Wall", {0, 0, 6}, Vec3(1));
  struct Case {
    bool global;
    QueryTriggerInteraction q;
    const char* first;
    size_t all;
  };
  // UseGlobal follows the setting, while Ignore and Collide override it; the last two rows pair
  // each with the opposite setting to prove that. With triggers left out the ray goes on to the
  // wall, so there is still a hit.
  const Case cases[] = {
      {true, QueryTriggerInteraction::UseGlobal, "Trigger", 2},
      {false, QueryTriggerInteraction::UseGlobal, "Wall", 1},
      {true, QueryTriggerInteraction::Ignore, "Wall", 1},
      {false, QueryTriggerInteraction::Collide, "Trigger", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "global " << c.global << " q " << static_cast<int>(c.q));
    Physics::SetQueriesHitTriggers(c.global);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, c.q));
    EXPECT_EQ(hit.collider->gameObject()->name(), c.first);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, c.q).size(), c.all);
    // The sphere spans z from 2.8 to 3.2 and the wall begins at 5.5, so only the trigger can
    // answer. An expected count of 2 doubles as the sign that triggers are seen in this case.
    EXPECT_EQ(Physics::CheckSphere({0, 0, 3}, 0.2f, Physics::AllLayers, c.q), c.all == 2);
    RaycastHit swept;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, swept, 100, Physics::AllLayers, c.q));
    EXPECT_EQ(swept.collider->gameObject()->name(), c.first);
  }
}

TEST_F(Queries, SeeCollidersCreatedMovedResizedAndSwitchedOffWithoutAStep) {
  BoxCollider* box = MakeBox("Box", {0, 0, 5}, Vec3(1));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

  // No frame runs between here and the parent's part below, so each query has to pick up the
  // change made just before it.
  box->transform()->SetPosition({0, 0, 9});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);

  box->size = Vec3(3);
  // The size is a plain field, so the collider is told of the write. The box at z = 9 is now 3 m
  // deep, which puts its near face at 9 - 1.5 = 7.5.
  box->ShapeChanged();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

  box->gameObject()->SetLayer(5);
  // The complement mask lets through every layer but 5, so the box must vanish here and appear
  // under the single-bit mask on the next line.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, ~(1 << 5)));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 5));

  box->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  box->SetEnabled(true);
  box->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  box->gameObject()->SetActive(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));

  // A parent carries its static child along; a long-still collider moved
  // between frames is seen by the next frame's queries.
  GameObject* parent = Make("Parent");
  box->transform()->SetParent(parent->transform());
  Frames(200);
  // Only the parent is moved; nothing is called on the box or its collider. The box kept its place
  // at z = 9 when it was parented, so it now sits at 29 and its near face at 27.5.
  parent->transform()->SetPosition({0, 0, 20});
  Frames(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 27.5f, 1e-3f);

  Object::Destroy(box->gameObject());
  // Destroy is given a frame to take effect before the ray is cast; compare DestroyImmediate in
  // the next test, which is used without one.
  Frames(1);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(Queries, EditsOfLongStillCollidersAreSeenByTheNextPhase) {
  // Each case: a collider 5 m down +z that has stood still for long, then two
  // edits of its fields (the collider told of them), each after a frame; what
  // a ray down +z meets before and after each (< 0: nothing).
  struct Case {
    const char* what;
    Collider* (*make)();
    void (*edit)(Collider*, int round);
    // Index 0 is the distance before any edit, index round + 1 the one after that round's edit. A
    // negative value matches the -1 that met() returns for no hit.
    float distance[3];
    int mask = Physics::AllLayers;
  };
  // Captures nothing, because the table stores makers and edits as plain function pointers, and a
  // lambda with captures does not convert to one.
  auto box = []() -> Collider* { return MakeBox("Target", {0, 0, 5}, Vec3(1)); };
  // The numbers follow from the near side of a target at z = 5. Moving the box's centre by 1 puts
  // it at 6 and its face at 5.5; moving it by -2 puts it at 3 and its face at 2.5. Both offsets
  // are measured from the object, not from the previous round.
  const Case cases[] = {
      {"box resized", box, [](Collider* c, int r) { static_cast<BoxCollider*>(c)->size = Vec3(r ? 5.0f : 3.0f); },
       {4.5f, 3.5f, 2.5f}},
      {"box centre moved", box, [](Collider* c, int r) { c->center = {0, 0, r ? -2.0f : 1.0f}; }, {4.5f, 5.5f, 2.5f}},
      {"box made a trigger, then solid again", box, [](Collider* c, int r) { c->isTrigger = r == 0; },
       {4.5f, -1, 4.5f}},
      {"box moved to another layer and back", box, [](Collider* c, int r) { c->gameObject()->SetLayer(r ? 0 : 6); },
       {4.5f, -1, 4.5f}, ~(1 << 6)},
      {"sphere's radius", []() -> Collider* { return MakeSphere("Target", {0, 0, 5}, 0.5f); },
       [](Collider* c, int r) { static_cast<SphereCollider*>(c)->radius = r ? 3.0f : 1.0f; }, {4.5f, 4.0f, 2.0f}},
      {"capsule turned along the ray, then made longer",
       []() -> Collider* {
         GameObject* go = GameObject::Create("Target");
         go->transform()->SetPosition({0, 0, 5});
         auto* c = go->AddComponent<CapsuleCollider>();
         c->radius = 0.5f;
         c->height = 2.0f;
         return c;
       },
       [](Collider* c, int r) {
         auto* cap = static_cast<CapsuleCollider*>(c);
         // Direction 2 lays the capsule along z. Before, the ray meets its side at 5 - 0.5 = 4.5;
         // turned, it meets the tip at 5 - 2/2 = 4; at height 6 the tip is at 5 - 3 = 2.
         cap->direction = 2;
         if (r) cap->height = 6.0f;
       },
       {4.5f, 4.0f, 2.0f}},
      {"mesh given new triangles",
       []() -> Collider* {
         GameObject* go = GameObject::Create("Target");
         go->transform()->SetPosition({0, 0, 5});
         auto* m = go->AddComponent<MeshCollider>();
         // The triangle lies flat across the ray and encloses its line, so the hit is at the
         // object's own z. The edits shift the vertices by -1 and then -3, giving 4 and 2.
         m->SetMesh({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {0, 1, 2});
         return m;
       },
       [](Collider* c, int r) {
         float z = r ? -3.0f : -1.0f;
         static_cast<MeshCollider*>(c)->SetMesh({{-1, -1, z}, {1, -1, z}, {0, 1, z}}, {0, 1, 2});
       },
       {5.0f, 4.0f, 2.0f}},
      {"controller told to let casts through, then to stop them again",
       []() -> Collider* {
         GameObject* go = GameObject::Create("Target");
         go->transform()->SetPosition({0, -1, 5});
         auto* cc = go->AddComponent<CharacterController>();
         cc->radius = 0.5f;
         cc->height = 2.0f;
         // Lifts the capsule's middle back to y = 0, since the object stands at y = -1. The ray
         // then meets its side at 5 - 0.5 = 4.5 whenever detectCollisions is on.
         cc->center = {0, 1, 0};
         return cc;
       },
       [](Collider* c, int r) { static_cast<CharacterController*>(c)->detectCollisions = r == 1; },
       {4.5f, -1, 4.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Collider* target = c.make();
    Frames(200);  // long still: off the list of colliders looked at on every query
    auto met = [&]() -> float {
      RaycastHit hit;
      // Triggers are ignored here, which is why the box turned into a trigger reads as no hit, and
      // the row's own mask makes the layer change visible.
      return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask, QueryTriggerInteraction::Ignore) ? hit.distance
                                                                                                       : -1.0f;
    };
    EXPECT_NEAR(met(), c.distance[0], 1e-3f);
    for (int round = 0; round < 2; ++round) {
      // Puts each edit in a later frame than the previous query, so the second edit is not merely
      // picked up along with the first.
      Frames(1);
      c.edit(target, round);
      target->ShapeChanged();
      EXPECT_NEAR(met(), c.distance[round + 1], 1e-3f) << "after edit " << round;
    }
    // Removes the target at once, so that the next row's target stands alone on the same line.
    Object::DestroyImmediate(target->gameObject());
  }
}

TEST_F(Queries, TheStepSeesEditsOfLongStillCollidersThatNoQueryLookedAt) {
  // Balls resting on long-still boxes; the boxes edited between frames with no
  // query in between: only the step's own look can find the edits.
  BoxCollider* raised = MakeBox("Raised", {0, -0.5f, 0}, {2, 1, 2});
  BoxCollider* opened = MakeBox("Opened", {5, -0.5f, 0}, {2, 1, 2});
  Rigidbody* a = MakeSphere("A", {0, 0.5f, 0}, 0.5f)->gameObject()->AddComponent<Rigidbody>();
  Rigidbody* b = MakeSphere("B", {5, 0.5f, 0}, 0.5f)->gameObject()->AddComponent<Rigidbody>();
  // Long enough for the balls to settle on the box tops at y = 0, with their centres at one
  // radius, 0.5, and for the boxes to count as long still.
  Advance(4.0);
  ASSERT_NEAR(a->transform()->position().y, 0.5f, 0.02f);
  ASSERT_NEAR(b->transform()->position().y, 0.5f, 0.02f);
  raised->size = {2, 3, 2};  // its top now 1 m up
  opened->isTrigger = true;
  raised->ShapeChanged();
  opened->ShapeChanged();
  // Balls that have rested this long may be asleep, and a sleeping body is not moved by the step,
  // so both are woken to react to the edits.
  a->WakeUp();
  b->WakeUp();
  Advance(1.0);
  // The box's top is at -0.5 + 3/2 = 1, so a ball resting on it has its centre at 1.5. The ball
  // began inside the grown box and must have been pushed up.
  EXPECT_NEAR(a->transform()->position().y, 1.5f, 0.05f);
  EXPECT_LT(b->transform()->position().y, -1.0f);  // fell through
}

TEST_F(Queries, AStaticColliderResizedAndMovedToAnotherLayerAtOnceCollidesByItsNewLayer) {
  // Layer 9 does not collide with the balls' layer 8: a box resized and moved
  // to layer 9 in one go must let its ball fall, as a move alone does.
  Physics::IgnoreLayerCollision(8, 9);
  BoxCollider* floor = MakeBox("Floor", {0, -0.5f, 0}, {2, 1, 2});
  SphereCollider* ball = MakeSphere("Ball", {0, 0.5f, 0}, 0.5f);
  ball->gameObject()->SetLayer(8);
  Rigidbody* body = ball->gameObject()->AddComponent<Rigidbody>();
  Advance(3.0);
  ASSERT_NEAR(body->transform()->position().y, 0.5f, 0.02f);
  // The height stays 1, so the top stays at y = 0. The ball can therefore only fall because of the
  // layer, not because the surface moved away.
  floor->size = {3, 1, 3};
  floor->ShapeChanged();
  // Follows the resize with no frame or query in between, so that both changes are waiting when
  // the next step looks at the box.
  floor->gameObject()->SetLayer(9);
  body->WakeUp();
  Advance(1.0);
  EXPECT_LT(body->transform()->position().y, -1.0f);
}

TEST_F(Queries, ChildShapesOfALongStillBodyFollowEditsAndItsMoves) {
  // A kinematic body with a box on a child object, as a soldier's part with
  // its hit box beside the bone.
  GameObject* root = Make("Root");
  root->transform()->SetPosition({0, 0, 10});
  root->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* part = Make("Part");
  part->transform()->SetParent(root->transform(), false);
  // The part's centre is at 10 - 2 = 8 in the world, so a box 1 m deep is met at 7.5, and one 3 m
  // deep at 6.5.
  part->transform()->SetLocalPosition({0, 0, -2});
  auto* shape = part->AddComponent<BoxCollider>();
  Frames(200);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
  Frames(1);
  shape->size = Vec3(3);
  shape->ShapeChanged();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
  // The collider sits on the part, yet the hit names the body on the root above it.
  EXPECT_EQ(hit.rigidbody.Get(), root->GetComponent<Rigidbody>());
  // The body carried sideways by its parent's move, the shape with it.
  Frames(1);
  root->transform()->SetPosition({4, 0, 10});
  // The box now spans x from 2.5 to 5.5, so the old line must be empty; a hit here would mean that
  // the shape was left behind.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  ASSERT_TRUE(Physics::Raycast({4, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
  // Made a trigger, the shape leaves the compound for an object of its own that still follows the body.
  Frames(1);
  shape->isTrigger = true;
  shape->ShapeChanged();
  // The root moves after the shape has become a trigger, with no frame in between, so the query
  // must find it both changed and carried along.
  root->transform()->SetPosition({-4, 0, 10});
  ASSERT_TRUE(Physics::Raycast({-4, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Collide));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
  EXPECT_TRUE(hit.collider->isTrigger);
  EXPECT_FALSE(Physics::Raycast({-4, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
}

TEST_F(Queries, HitsOnABodyNameTheChildColliderStruck) {
  // One body, two child colliders on different layers.
  GameObject* root = Make("Root");
  auto* rb = root->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  GameObject* left = Make("Left");
  left->transform()->SetParent(root->transform());
  left->transform()->SetLocalPosition({-2, 0, 0});
  left->SetLayer(1);
  left->AddComponent<BoxCollider>();
  GameObject* right = Make("Right");
  right->transform()->SetParent(root->transform());
  right->transform()->SetLocalPosition({2, 0, 0});
  right->SetLayer(2);
  right->AddComponent<SphereCollider>();
  // Moved only after both children are in place, so the queries depend on the colliders following
  // the root to x = -2 and x = 2 at z = 10.
  root->transform()->SetPosition({0, 0, 10});

  for (auto [x, name] : {std::pair{-2.0f, "Left"}, std::pair{2.0f, "Right"}}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit)) << name;
    EXPECT_EQ(hit.collider->gameObject()->name(), name);
    EXPECT_EQ(hit.rigidbody.Get(), rb);
    EXPECT_EQ(hit.transform.Get(), root->transform());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  }
  // The mask is applied child by child.
  EXPECT_FALSE(Physics::Raycast({-2, 0, 0}, {0, 0, 1}, 100, 1 << 2));
  EXPECT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, 100, 1 << 2));
  std::vector<Collider*> near = Physics::OverlapSphere({2, 0, 10}, 0.1f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0]->gameObject(), right);
  // Overlaps count colliders, not bodies: the two children share one Rigidbody and still give two
  // entries.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 3.0f).size(), 2u);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 10}, 3.0f, 1 << 3).empty());
}

TEST_F(Queries, RaysMeetEachShapeExactlyAndNeverFromInside) {
  BoxCollider* box = MakeBox("Box", {0, 0, 0}, {2, 2, 2});
  box->transform()->SetRotation(Quaternion::Euler(0, 45, 0));  // an edge towards -z
  SphereCollider* ball = MakeSphere("Ball", {10, 0, 0}, 1.0f);
  // The radius becomes 1 * 3 = 3 in every direction, so the ray from z = -10 meets the ball at 7
  // although its scale along z is 1.
  ball->transform()->SetLocalScale({1, 3, 1});  // the largest axis scales the radius
  GameObject* bar = Make("Bar");
  bar->transform()->SetPosition({20, 0, 0});
  auto* capsule = bar->AddComponent<CapsuleCollider>();
  capsule->direction = 0;  // along x: 4 m end to end, radius 0.5
  capsule->height = 4;
  capsule->radius = 0.5f;
  // Moves the capsule's axis to z = 1, so it fills z from 0.5 to 1.5. The ray that starts inside
  // the ball and runs along x at z = 0 then passes beside it and truly meets nothing.
  capsule->center = {0, 0, 1};

  struct Case {
    const char* what;
    Vec3 origin, direction;
    const char* collider;  // nullptr: no hit
    float distance;
    Vec3 normal;
  };
  const float s2 = std::sqrt(2.0f);
  // Distances are in metres even for directions that are not unit length, as in the face case. For
  // the cap off its axis, the end sphere is centred at x = 21.5; at height 0.3 its surface lies
  // sqrt(0.25 - 0.09) = 0.4 further out, at 21.9, so the ray from 30 travels 8.1. The normal is
  // (0.4, 0.3) / 0.5.
  const Case cases[] = {
      {"box beside its edge", {0.1f, 0, -10}, {0, 0, 1}, "Box", 10 - s2 + 0.1f, glm::normalize(Vec3(1, 0, -1))},
      {"box face", {-10, 0, -10}, {1, 0, 1}, "Box", 10 * s2 - 1, glm::normalize(Vec3(-1, 0, -1))},
      {"box top", {0.2f, 5, 0}, {0, -1, 0}, "Box", 4, {0, 1, 0}},
      {"box from inside", {0, 0, 0}, {0, 0, 1}, nullptr, 0, {}},
      {"sphere", {10, 0, -10}, {0, 0, 1}, "Ball", 7, {0, 0, -1}},
      {"sphere from inside", {10, 0, 0}, {1, 0, 0}, nullptr, 0, {}},
      {"capsule side", {21, 0, -10}, {0, 0, 1}, "Bar", 10.5f, {0, 0, -1}},
      {"capsule cap", {30, 0, 1}, {-1, 0, 0}, "Bar", 8, {1, 0, 0}},
      {"capsule cap off-axis", {30, 0.3f, 1}, {-1, 0, 0}, "Bar", 8 + 0.5f - std::sqrt(0.25f - 0.09f), {0.8f, 0.6f, 0}},
      {"capsule misses", {20, 0, -10}, {0, 1, 0}, nullptr, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool found = Physics::Raycast(c.origin, c.direction, hit, 50);
    // Must stop the test on a mismatch: the lines below read the hit's collider and the row's
    // name, which are only there for a hit.
    ASSERT_EQ(found, c.collider != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject()->name(), c.collider);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.0f, 1e-4f);
    // The same ray against that collider alone.
    RaycastHit alone;
    ASSERT_TRUE(hit.collider->Raycast(Ray(c.origin, c.direction), alone, 50));
    EXPECT_NEAR(alone.distance, c.distance, 1e-4f);
  }
  RaycastHit alone;
  EXPECT_FALSE(ball->Raycast(Ray({0, 0, -10}, {0, 0, 1}), alone, 50));  // not in its way
}

TEST_F(Queries, SphereCastsTravelUntilTouchingAndIgnoreWhatTheyStartIn) {
  MakeBox("Near", {0, 0, 5}, Vec3(1));
  MakeBox("Far", {0.9f, 0, 9}, Vec3(1));  // beside the centre line, within the sphere's reach
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
  // The distance is how far the sphere's centre travels: it touches the face at 4.5 when the
  // centre is one radius short of it, at 4. The hit point is on the face itself.
  EXPECT_NEAR(hit.distance, 4.0f, 0.01f);
  EXPECT_NEAR(hit.point.z, 4.5f, 0.01f);
  // "Far" begins at x = 0.4, inside the 0.5 radius, so the sphere catches its edge after about 8.2
  // m, later than "Near" at 4.
  EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1})), (std::vector<std::string>{"Near", "Far"}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 6}, {0, 0, 1}));  // the plain ray passes beside "Far"
  // Starting inside "Near": it is not reported, "Far" is.
  ASSERT_TRUE(Physics::SphereCast({0, 0, 5}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
}

TEST_F(Queries, LinecastsStopAtTheEndAndFarRaysKeepTheirPrecision) {
  MakeBox("Wall", {0, 0, 500}, Vec3(1));
  // The wall's near face is at 499.5, half a metre past the end of this line; the next line ends
  // inside the wall and has to hit.
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 499}));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 501}, hit));
  EXPECT_NEAR(hit.distance, 499.5f, 2e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));  // unbounded
  EXPECT_NEAR(hit.point.z, 499.5f, 2e-3f);
}

}  // namespace
}  // namespace sniper::test
