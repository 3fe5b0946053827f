// Rigid bodies: forces, the fixed step, kinematic motion, sleep, settings.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "tests/physics/PhysicsScene.h"

namespace sniper::test {
namespace {

class Bodies : public EngineFixture {
 protected:
  void Step(float dt = 0.02f, int n = 1) {
    PhysicsSystem& ps = PhysicsSystem::Get();
    for (int i = 0; i < n; ++i) {
      ps.FixedStep(dt);
      ps.AfterFixedStep();
    }
  }
  // A 1 m cube of 2 kg without gravity or drag: inertia 1/3 kg·m² about every axis.
  Rigidbody* FreeCube(const Vec3& at = {0, 5, 0}) {
    Rigidbody* rb = MakeFallingBox("Cube", at);
    rb->mass = 2.0f;
    rb->useGravity = false;
    rb->angularDrag = 0;
    rb->maxAngularVelocity = 100;
    return rb;
  }
};

TEST_F(Bodies, ForceModesScaleByMassAndTimeAsDocumented) {
  struct Case {
    ForceMode mode;
    float linear;   // m/s after one 0.02 s step from 10 units along x
    float angular;  // rad/s after one step from 1 unit about y
  };
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2 * 0.02f, 1.0f * 3 * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f, 1.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2, 1.0f * 3},
      {ForceMode::VelocityChange, 10.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody* rb = FreeCube();
    rb->AddForce({10, 0, 0}, c.mode);
    rb->AddTorque({0, 1, 0}, c.mode);
    Step();
    EXPECT_NEAR(rb->velocity.x, c.linear, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity.y, c.angular, 1e-4f);
    Step();  // forces last one step; impulses are not repeated
    EXPECT_NEAR(rb->velocity.x, c.linear, 1e-4f);
    Object::DestroyImmediate(rb->gameObject());
  }
}

TEST_F(Bodies, ForcesAtAPointAndInLocalSpacePushAndTurn) {
  Rigidbody* rb = FreeCube();
  rb->AddForceAtPosition({0, 0, 10}, rb->worldCenterOfMass() + Vec3(0.5f, 0, 0), ForceMode::Impulse);
  Step();
  EXPECT_NEAR(rb->velocity.z, 5.0f, 1e-4f);
  EXPECT_NEAR(rb->angularVelocity.y, -15.0f, 1e-3f);  // (0.5,0,0) x (0,0,10) = (0,-5,0), over I = 1/3
  EXPECT_NEAR(rb->GetPointVelocity(rb->worldCenterOfMass() + Vec3(1, 0, 0)).z, 5.0f + 15.0f, 1e-2f);

  Rigidbody* turned = FreeCube({10, 5, 0});
  turned->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // local forward is world right
  turned->AddRelativeForce({0, 0, 10}, ForceMode::VelocityChange);
  turned->AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);  // local right is world back
  Step();
  EXPECT_NEAR(turned->velocity.x, 10.0f, 1e-4f);
  EXPECT_NEAR(turned->velocity.z, 0.0f, 1e-4f);
  EXPECT_NEAR(turned->angularVelocity.z, -1.0f, 1e-3f);
}

TEST_F(Bodies, EachFixedStepIsOneStepOfTheGivenLength) {
  struct Case {
    float fixedDt, timeScale;
  };
  for (Case c : {Case{0.02f, 1.0f}, Case{0.005f, 1.0f}, Case{0.02f * 0.1f, 0.1f}}) {
    SCOPED_TRACE(c.fixedDt);
    Time::SetFixedDeltaTime(c.fixedDt);
    Time::SetTimeScale(c.timeScale);
    Rigidbody* rb = MakeFallingBox("Drop", {0, 100, 0});
    uint64_t before = PhysicsSystem::Get().stepCount();
    Frames(7);
    uint64_t steps = PhysicsSystem::Get().stepCount() - before;
    EXPECT_GT(steps, 0u);
    EXPECT_NEAR(rb->velocity.y, -9.81f * c.fixedDt * static_cast<float>(steps), 1e-4f);
    Object::DestroyImmediate(rb->gameObject());
  }
  Time::SetTimeScale(0);  // paused: no steps at all
  uint64_t before = PhysicsSystem::Get().stepCount();
  Frames(10);
  EXPECT_EQ(PhysicsSystem::Get().stepCount(), before);
}

TEST_F(Bodies, AKinematicBodyFollowsMovePositionAndPushesDynamicOnes) {
  MakeBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
  Rigidbody* pusher = MakeFallingBox("Pusher", {-2, 0.5f, 0});
  pusher->isKinematic = true;
  Rigidbody* crate = MakeFallingBox("Crate", {0, 0.5f, 0});
  Step(0.02f, 10);
  EXPECT_EQ(pusher->transform()->position(), Vec3(-2, 0.5f, 0));  // no gravity for it
  for (int i = 1; i <= 100; ++i) {
    pusher->MovePosition({-2 + i * 0.03f, 0.5f, 0});
    Step();
  }
  EXPECT_NEAR(pusher->transform()->position().x, 1.0f, 1e-5f);
  EXPECT_GT(crate->transform()->position().x, 1.9f);  // shoved ahead of it
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);

  // Placed by its transform, a dynamic body carries on from there.
  crate->transform()->SetPosition({10, 5, 0});
  crate->velocity = {0, 0, 0};
  Step(0.02f, 3);
  EXPECT_NEAR(crate->transform()->position().x, 10.0f, 1e-3f);
  EXPECT_LT(crate->transform()->position().y, 5.0f);
  EXPECT_GT(crate->transform()->position().y, 4.9f);
}

TEST_F(Bodies, AKinematicBodyMovedByItsTransformCarriesWhatRestsOnItAndStopsWhenItStops) {
  // A platform slid by its transform, as an animation moves a body part; the
  // crate on it is carried by friction, and left standing when it stops.
  Physics::SetGravity({0, -9.81f, 0});
  BoxCollider* deck = MakeBox("Platform", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* platform = deck->gameObject()->AddComponent<Rigidbody>();
  platform->isKinematic = true;
  Rigidbody* crate = MakeFallingBox("Crate", {0, 0.5f, 0});
  Step(0.02f, 50);
  for (int i = 1; i <= 50; ++i) {
    platform->transform()->SetPosition({i * 0.02f, -0.5f, 0});  // 1 m/s
    Step();
  }
  EXPECT_NEAR(crate->velocity.x, 1.0f, 0.1f);
  float stoppedAt = crate->transform()->position().x;
  EXPECT_GT(stoppedAt, 0.8f);
  Step(0.02f, 100);
  EXPECT_NEAR(crate->velocity.x, 0.0f, 0.02f);
  EXPECT_LT(crate->transform()->position().x, stoppedAt + 0.2f);  // slid a little, not carried on
  // Still for long, then moved again: it carries again.
  for (int i = 1; i <= 25; ++i) {
    platform->transform()->SetPosition({1.0f, -0.5f, i * 0.02f});
    Step();
  }
  EXPECT_NEAR(crate->velocity.z, 1.0f, 0.1f);
}

TEST_F(Bodies, AKinematicBodyThatStoppedWhileNothingWasSimulatedPushesNothingAfterwards) {
  // The platform moves while a ball is simulated, so it has its 1 m/s.
  Physics::SetGravity({0, -9.81f, 0});
  BoxCollider* deck = MakeBox("Platform", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* platform = deck->gameObject()->AddComponent<Rigidbody>();
  platform->isKinematic = true;
  Rigidbody* ball = MakeFallingBox("Ball", {50, 5, 50}, 0.2f);
  int i = 0;
  for (; i < 10; ++i) {
    platform->transform()->SetPosition({i * 0.02f, -0.5f, 0});
    Step();
  }
  // The ball goes: nothing is simulated while the platform moves on and stops.
  GameObject::DestroyImmediate(ball->gameObject());
  for (; i < 20; ++i) {
    platform->transform()->SetPosition({i * 0.02f, -0.5f, 0});
    Step();
  }
  Step(0.02f, 5);
  // A crate set on it now meets a platform standing still.
  Rigidbody* crate = MakeFallingBox("Crate", {0.2f, 0.5f, 0});
  Step(0.02f, 10);
  EXPECT_NEAR(crate->velocity.x, 0.0f, 1e-4f);
  EXPECT_NEAR(crate->transform()->position().x, 0.2f, 1e-4f);
}

TEST_F(Bodies, RestingBodiesSleepAndWakeWhenTouched) {
  MakeBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
  Rigidbody* rb = MakeFallingBox("Crate", {0, 0.6f, 0});
  EXPECT_FALSE(rb->IsSleeping());
  Step(0.02f, 250);
  EXPECT_TRUE(rb->IsSleeping());
  rb->AddForce({0, 300, 0}, ForceMode::Impulse);
  Step();
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_GT(rb->velocity.y, 100.0f);

  Rigidbody* other = MakeFallingBox("Other", {5, 0.5f, 0});
  other->Sleep();
  EXPECT_TRUE(other->IsSleeping());
  Step();
  EXPECT_TRUE(other->IsSleeping());
  other->WakeUp();
  Step();
  EXPECT_FALSE(other->IsSleeping());
}

TEST_F(Bodies, GravityAndFreezeFlagsApplyToBodiesAlreadyInTheWorld) {
  Rigidbody* a = MakeFallingBox("A", {0, 10, 0});
  Rigidbody* b = MakeFallingBox("B", {5, 10, 0});
  Step();
  a->Sleep();
  Step();
  Physics::SetGravity({0, 0, 9.81f});
  EXPECT_EQ(Physics::gravity(), Vec3(0, 0, 9.81f));
  b->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;
  b->velocity = {1, 0, 0};
  Vec3 a0 = a->transform()->position(), b0 = b->transform()->position();
  Step(0.02f, 50);
  EXPECT_EQ(a->transform()->position(), a0);  // asleep: a new gravity does not wake it...
  a->WakeUp();
  Step(0.02f, 50);
  EXPECT_GT(a->transform()->position().z, 4.0f);  // ...but it falls the new way once awake
  EXPECT_NEAR(a->transform()->position().y, a0.y, 1e-4f);
  Vec3 b1 = b->transform()->position();
  EXPECT_NEAR(b1.x, b0.x + 2.0f, 1e-3f);
  EXPECT_NEAR(b1.y, b0.y, 1e-5f);
  EXPECT_NEAR(b1.z, b0.z, 1e-5f);
  EXPECT_EQ(b->transform()->rotation(), Quat(1, 0, 0, 0));
}

TEST_F(Bodies, CollidersOnChildrenMakeOneCompoundBody) {
  MakeBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
  // A crate with a ball under it: it must come to rest standing on the ball.
  Rigidbody* rb = MakeFallingBox("Crate", {0, 3, 0});
  GameObject* foot = Make("Foot");
  foot->transform()->SetParent(rb->transform(), false);
  foot->transform()->SetLocalPosition({0, -1.0f, 0});
  foot->AddComponent<SphereCollider>()->radius = 0.5f;
  rb->constraints = RigidbodyConstraints::FreezeRotation;
  Step(0.02f, 150);
  EXPECT_NEAR(rb->transform()->position().y, 1.5f, 0.02f);
  EXPECT_EQ(foot->GetComponent<Collider>()->attachedRigidbody(), rb);
  // The centre of mass lies between the two shapes, nearer the heavier cube.
  float comY = rb->worldCenterOfMass().y - rb->transform()->position().y;
  EXPECT_LT(comY, 0.0f);
  EXPECT_GT(comY, -0.5f);

  // Without the body the ball is static where it was.
  GameObject* crate = rb->gameObject();
  Object::DestroyImmediate(rb);
  Physics::SyncTransforms();
  EXPECT_EQ(foot->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody.Get(), nullptr);

  // Long still, then given a body again: both shapes join it, and a static
  // collider elsewhere stays as it is.
  BoxCollider* post = MakeBox("Post", {5, 0.5f, 0}, Vec3(1));
  Step(0.02f, 200);
  Rigidbody* again = crate->AddComponent<Rigidbody>();
  again->isKinematic = true;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody.Get(), again);
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, -10}, {0, 0, 1}, hit));  // the ball, below the crate's box
  EXPECT_EQ(hit.collider->gameObject(), foot);
  EXPECT_EQ(hit.rigidbody.Get(), again);
  EXPECT_EQ(post->attachedRigidbody(), nullptr);
  ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody.Get(), nullptr);
}

}  // namespace
}  // namespace sniper::test
