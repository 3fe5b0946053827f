// Poses, velocities and pushes that play hands to physics and Bullet cannot
// take (NaN, infinity, a coordinate of 1e20): they never reach Bullet, the
// object keeps its last good pose there, and its name is logged once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RaycastHit.h"
#include "tests/physics/PhysicsScene.h"

namespace sniper::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class UnfitPoses : public EngineFixture {
 protected:
  // The physics step is called directly instead of through frames, so a pose set just before is
  // seen by exactly n steps of 0.02 s, each followed by its after-step work.
  void Step(int n = 1) {
    PhysicsSystem& ps = PhysicsSystem::Get();
    for (int i = 0; i < n; ++i) {
      ps.FixedStep(0.02f);
      ps.AfterFixedStep();
    }
  }
  // What a downward ray at (x, z) meets, or "".
  static std::string Below(float x, float z) {
    RaycastHit hit;
    // The ray runs from y = 50 down to y = -50. A miss gives "", which the tests use to show that
    // a place is empty.
    if (!Physics::Raycast({x, 50, z}, {0, -1, 0}, hit, 100)) return "";
    return hit.collider ? hit.collider->gameObject()->name() : "?";
  }
  // Each matching line adds 1. The slash before the name and the quote after it make the whole
  // path match, so a longer name that merely starts the same is not counted.
  int Named(const std::string& name) const {
    int n = 0;
    for (const LogLine& l : log->lines())
      n += l.text.find("Physics: '/" + name + "' has a non-finite or far-off") != std::string::npos;
    return n;
  }
};

struct BadPosition {
  const char* what;
  Vec3 position;
};
// The last entry is finite, so a test for NaN and infinity alone would let it through.
const BadPosition kBadPositions[] = {
    {"NaN", {kNaN, 0, 0}},
    {"infinity", {0, kInf, 0}},
    {"far off", {1e20f, 0, 1e20f}},
};

TEST_F(UnfitPoses, AStaticColliderMovedOutOfBoundsStaysWhereItWas) {
  for (const BadPosition& bad : kBadPositions) {
    log->Clear();
    BoxCollider* box = MakeBox(std::string("Crate ") + bad.what, {3, 0, 0}, Vec3(1));
    const std::string name = box->gameObject()->name();
    Step();
    ASSERT_EQ(Below(3, 0), name);
    box->transform()->SetPosition(bad.position);
    Step();
    // Doubling gives another bad position in each case (NaN, infinity, 2e20), so the object is
    // refused twice and the single log line below really is a once-only rule.
    box->transform()->SetPosition(bad.position * 2.0f);
    Step();
    EXPECT_EQ(Below(3, 0), name) << bad.what << ": the last good pose is gone";
    EXPECT_EQ(Named(name), 1) << bad.what << ": named once, and only once";
    box->transform()->SetPosition({-3, 0, 0});  // a good pose again is taken as ever
    Step();
    EXPECT_EQ(Below(-3, 0), name) << bad.what;
    // The old place must be empty too: the box has moved.
    EXPECT_EQ(Below(3, 0), "") << bad.what;
    // The next case puts its crate at the same spot, where a leftover would answer the ray.
    Object::DestroyImmediate(box->gameObject());
  }
}

TEST_F(UnfitPoses, ABodyGivenABadPoseRotationOrScaleKeepsItsLastGoodPose) {
  struct Case {
    const char* what;
    void (*spoil)(Transform*);
  } cases[] = {
      {"position", [](Transform* t) { t->SetPosition({kNaN, 1, 0}); }},
      {"rotation", [](Transform* t) { t->SetRotation(Quat(kNaN, 0, 0, 0)); }},
      {"scale", [](Transform* t) { t->SetLocalScale({1, kInf, 1}); }},
  };
  for (const Case& c : cases) {
    log->Clear();
    Rigidbody* rb = MakeFallingBox(std::string("Box ") + c.what, {0, 0.5f, 0});
    // Kinematic, so the box takes its pose from the transform and does not fall during the steps.
    rb->isKinematic = true;
    const std::string name = rb->gameObject()->name();
    Step();
    ASSERT_EQ(Below(0, 0), name);
    c.spoil(rb->transform());
    // The bad pose stays in the transform for all three steps, yet may be logged once only.
    Step(3);
    EXPECT_EQ(Below(0, 0), name) << c.what;
    EXPECT_EQ(Named(name), 1) << c.what;
    Object::DestroyImmediate(rb->gameObject());
  }
}

TEST_F(UnfitPoses, BadVelocitiesMoveTargetsAndPushesAreNotPassedOn) {
  Rigidbody* rb = MakeFallingBox("Free", {0, 5, 0});
  rb->useGravity = false;
  rb->velocity = {1, 0, 0};
  Step();
  rb->velocity = {kNaN, 0, 0};
  rb->angularVelocity = {0, kInf, 0};
  Step();
  // The fields were set to bad values before the step, so finite values here mean the step wrote
  // them back.
  EXPECT_TRUE(std::isfinite(rb->velocity.x));
  EXPECT_TRUE(std::isfinite(rb->angularVelocity.y));
  rb->AddForce({kInf, 0, 0});
  Step();
  rb->MovePosition({kNaN, kNaN, kNaN});
  Step(2);
  const Vec3 p = rb->transform()->position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << p.x << " " << p.y;
  // Without gravity and with a velocity along x only, nothing valid changes the height from 5.
  EXPECT_NEAR(p.y, 5.0f, 0.01f);
  EXPECT_EQ(Named("Free"), 1) << "one line for the object, whatever it was given";
}

}  // namespace
}  // namespace sniper::test
