// The physics world learns what changed from the transforms' one list: a
// query sees every change made before it, however long the collider had
// stood still and whatever ran before it in the same phase.
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "tests/physics/PhysicsScene.h"

namespace sniper::test {
namespace {

class ChangeList : public EngineFixture {};

// What a ray straight down the z axis from the origin hits first, or "".
std::string FirstOnTheAxis(int mask = Physics::AllLayers) {
  RaycastHit hit;
  if (!Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, mask)) return "";
  return hit.collider->gameObject()->name();
}

TEST_F(ChangeList, AQuerySeesEveryChangeMadeEarlierInTheSamePhase) {
  struct Case {
    const char* what;
    // Edits the scene (a wall at z 10 off the axis, a holder at the origin
    // that a second wall hangs from at x 5, z 5), after long stillness and a
    // query in the same frame; returns what the ray must hit next.
    std::function<std::string(BoxCollider* wall, Transform* holder, BoxCollider* hung)> edit;
  };
  const Case cases[] = {
      {"a still wall moved onto the ray",
       [](BoxCollider* wall, Transform*, BoxCollider*) {
         wall->transform()->SetPosition({0, 0, 10});
         return std::string("Wall");
       }},
      {"the parent of a hung wall moved it onto the ray",
       [](BoxCollider*, Transform* holder, BoxCollider*) {
         holder->SetPosition({-5, 0, 0});
         return std::string("Hung");
       }},
      {"the parent turned, swinging the hung wall onto the ray",
       [](BoxCollider*, Transform* holder, BoxCollider*) {
         holder->SetRotation(Quaternion::Euler({0, -45, 0}));  // (5, 0, 5) turns to (0, 0, 7.07)
         return std::string("Hung");
       }},
      {"a wall given a new parent standing on the ray",
       [](BoxCollider* wall, Transform* holder, BoxCollider*) {
         holder->SetPosition({-10, 0, 8});
         wall->transform()->SetParent(holder, false);
         wall->transform()->SetLocalPosition({10, 0, 0});  // world (0, 0, 8)
         return std::string("Wall");
       }},
      {"a wall grown across the ray (its shape changed)",
       [](BoxCollider* wall, Transform*, BoxCollider*) {
         wall->size = {14, 1, 1};  // from x -2 to 12
         wall->ShapeChanged();
         return std::string("Wall");
       }},
      {"a wall on the ray moved to a layer the ray skips",
       [](BoxCollider* wall, Transform*, BoxCollider*) {
         wall->transform()->SetPosition({0, 0, 10});
         (void)FirstOnTheAxis(1 << 0);  // seen on its old layer first
         wall->gameObject()->SetLayer(4);
         return std::string("");
       }},
      {"a hung wall's parent scaled, stretching it across the ray",
       [](BoxCollider*, Transform* holder, BoxCollider* hung) {
         hung->transform()->SetLocalPosition({1, 0, 5});
         holder->SetLocalScale({3, 1, 1});  // its centre at x 3, 3 m wide: still off the ray
         hung->size = {2.5f, 1, 1};         // 7.5 m wide: x -0.75 .. 6.75
         hung->ShapeChanged();
         return std::string("Hung");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();  // a fresh engine for each case
    SetUp();
    BoxCollider* wall = MakeBox("Wall", {5, 0, 10}, Vec3(1));
    Transform* holder = Make("Holder")->transform();
    BoxCollider* hung = MakeBox("Hung", {5, 0, 5}, Vec3(1));
    hung->transform()->SetParent(holder, true);
    // Long enough for anything kept about recent movers to forget them.
    Frames(200);
    ASSERT_EQ(FirstOnTheAxis(1 << 0), "");
    const std::string expected = c.edit(wall, holder, hung);
    EXPECT_EQ(FirstOnTheAxis(1 << 0), expected);
  }
}

}  // namespace
}  // namespace sniper::test
