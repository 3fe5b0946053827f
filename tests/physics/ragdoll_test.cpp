// A ragdoll of capsules and character joints, the way a dead enemy falls.
#include <gtest/gtest.h>

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Physics.h"
#include "tests/physics/PhysicsScene.h"

namespace sniper::test {
namespace {

struct Part {
  const char* name;
  const char* parent;
  Vec3 localPosition;  // joint position in the parent
  Vec3 bone;           // from the joint to the far end of the part
  float radius;
};

// Pelvis at the root; every other part hangs from its joint with the parent.
const Part kParts[] = {
    {"Pelvis", nullptr, {0, 1.0f, 0}, {0, 0.2f, 0}, 0.15f},
    {"Spine", "Pelvis", {0, 0.2f, 0}, {0, 0.45f, 0}, 0.15f},
    {"Head", "Spine", {0, 0.45f, 0}, {0, 0.25f, 0}, 0.12f},
    {"ArmL", "Spine", {-0.2f, 0.4f, 0}, {-0.3f, 0, 0}, 0.06f},
    {"ForearmL", "ArmL", {-0.3f, 0, 0}, {-0.28f, 0, 0}, 0.05f},
    {"ArmR", "Spine", {0.2f, 0.4f, 0}, {0.3f, 0, 0}, 0.06f},
    {"ForearmR", "ArmR", {0.3f, 0, 0}, {0.28f, 0, 0}, 0.05f},
    {"ThighL", "Pelvis", {-0.1f, 0, 0}, {0, -0.45f, 0}, 0.08f},
    {"ShinL", "ThighL", {0, -0.45f, 0}, {0, -0.45f, 0}, 0.07f},
    {"ThighR", "Pelvis", {0.1f, 0, 0}, {0, -0.45f, 0}, 0.08f},
    {"ShinR", "ThighR", {0, -0.45f, 0}, {0, -0.45f, 0}, 0.07f},
};

class Ragdoll : public EngineFixture {
 protected:
  struct Built {
    std::vector<Rigidbody*> bodies;
    std::vector<CharacterJoint*> joints;
    GameObject* root = nullptr;
  };

  Built Build(const Vec3& at, const Quat& tilt, bool kinematic) {
    Built out;
    std::map<std::string, GameObject*> byName;
    for (const Part& p : kParts) {
      GameObject* go = Make(p.name);
      if (p.parent) go->transform()->SetParent(byName[p.parent]->transform(), false);
      go->transform()->SetLocalPosition(p.localPosition);
      byName[p.name] = go;
      auto* capsule = go->AddComponent<CapsuleCollider>();
      float length = glm::length(p.bone);
      capsule->radius = p.radius;
      capsule->height = length + 2 * p.radius * 0.5f;
      capsule->center = p.bone * 0.5f;
      capsule->direction = std::fabs(p.bone.x) > std::fabs(p.bone.y) ? 0 : 1;
      auto* rb = go->AddComponent<Rigidbody>();
      rb->mass = 3.0f;
      rb->isKinematic = kinematic;
      out.bodies.push_back(rb);
      if (p.parent) {
        auto* joint = go->AddComponent<CharacterJoint>();
        joint->connectedBody = byName[p.parent]->GetComponent<Rigidbody>();
        joint->axis = glm::normalize(p.bone);
        joint->swingAxis = std::fabs(p.bone.x) > 0 ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
        out.joints.push_back(joint);
      }
    }
    out.root = byName["Pelvis"];
    out.root->transform()->SetPositionAndRotation(at, tilt);
    return out;
  }

  // Distance between where each joint's anchor sits on its own part and on the
  // parent part, using the parent-local point recorded when it was built.
  static float WorstGap(const Built& r, const std::vector<Vec3>& parentLocal) {
    float worst = 0;
    for (size_t i = 0; i < r.joints.size(); ++i) {
      CharacterJoint* j = r.joints[i];
      Vec3 onChild = j->transform()->TransformPoint(j->anchor);
      Vec3 onParent = j->connectedBody->transform()->TransformPoint(parentLocal[i]);
      worst = std::max(worst, glm::length(onChild - onParent));
    }
    return worst;
  }
  static std::vector<Vec3> ParentLocalAnchors(const Built& r) {
    std::vector<Vec3> out;
    for (CharacterJoint* j : r.joints)
      out.push_back(j->connectedBody->transform()->InverseTransformPoint(j->transform()->TransformPoint(j->anchor)));
    return out;
  }
};

TEST_F(Ragdoll, FallsOntoTheGroundComesToRestAndStaysJoined) {
  MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Built r = Build({0, 1.3f, 0}, Quaternion::Euler(25, 0, 10), false);
  std::vector<Vec3> anchors = ParentLocalAnchors(r);
  r.bodies[2]->AddForce({0, 0, 40}, ForceMode::Impulse);  // a shot in the head

  float worstWhileFalling = 0;
  for (int i = 0; i < 60; ++i) {
    Advance(0.1);
    worstWhileFalling = std::max(worstWhileFalling, WorstGap(r, anchors));
  }
  // A hard hit stretches the joints for a moment; they never come apart.
  EXPECT_LT(worstWhileFalling, 0.1f);
  EXPECT_LT(WorstGap(r, anchors), 0.005f);
  for (CharacterJoint* j : r.joints) EXPECT_TRUE(j->isConnected());
  for (Rigidbody* rb : r.bodies) {
    SCOPED_TRACE(rb->gameObject()->name());
    EXPECT_LT(glm::length(rb->velocity), 0.05f);
    EXPECT_LT(glm::length(rb->angularVelocity), 0.1f);
    // Lying on the ground, not in it nor left standing.
    Bounds b = rb->GetComponent<Collider>()->bounds();
    EXPECT_GT(b.min().y, -0.03f);
    EXPECT_LT(b.min().y, 0.6f);
  }
  EXPECT_LT(r.bodies[2]->transform()->position().y, 0.5f);  // the head came down
}

TEST_F(Ragdoll, HoldsItsPoseWhileKinematicAndFallsWhenReleased) {
  MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Built r = Build({0, 1.05f, 0}, Quat(1, 0, 0, 0), true);
  std::vector<Vec3> before;
  for (Rigidbody* rb : r.bodies) before.push_back(rb->transform()->position());
  Advance(1.0);
  for (size_t i = 0; i < r.bodies.size(); ++i) EXPECT_EQ(r.bodies[i]->transform()->position(), before[i]);
  for (CharacterJoint* j : r.joints) EXPECT_TRUE(j->isConnected());

  // Shot: the animation lets go, as a death does.
  for (Rigidbody* rb : r.bodies) rb->isKinematic = false;
  r.bodies[1]->AddForce({0, 0, 30}, ForceMode::Impulse);
  Advance(4.0);
  EXPECT_LT(r.bodies[2]->transform()->position().y, 0.5f);
  for (CharacterJoint* j : r.joints) EXPECT_TRUE(j->isConnected());
  // Each part is hit by a ray from above at its own place.
  for (Rigidbody* rb : r.bodies) {
    Vec3 c = rb->GetComponent<Collider>()->bounds().center;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c + Vec3(0, 3, 0), {0, -1, 0}, hit, 10));
    EXPECT_NE(hit.rigidbody.Get(), nullptr) << rb->gameObject()->name();
  }
}

TEST_F(Ragdoll, AKinematicRagdollThatStoodStillIsMetWhereItIsMoved) {
  // A living soldier's parts: kinematic, still for long, then carried off by
  // a move of the root and one limb turned, as a walk and an animation do.
  Built r = Build({0, 1.05f, 0}, Quat(1, 0, 0, 0), true);
  Advance(3.0);
  Transform* pelvis = r.bodies[0]->transform();
  Transform* head = r.bodies[2]->transform();
  Transform* armR = r.bodies[5]->transform();
  Vec3 headAt = r.bodies[2]->GetComponent<Collider>()->bounds().center;
  pelvis->SetPosition(pelvis->position() + Vec3(4, 0, 0));
  armR->SetLocalRotation(Quaternion::Euler(0, 0, 90));  // the right arm raised
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(headAt + Vec3(0, 3, 0), {0, -1, 0}, hit, 2.9f));
  ASSERT_TRUE(Physics::Raycast(headAt + Vec3(4, 3, 0), {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.rigidbody.Get(), r.bodies[2]);
  Vec3 hand = armR->TransformPoint({0.55f, 0, 0});
  ASSERT_TRUE(Physics::Raycast(hand + Vec3(0, 0, -3), {0, 0, 1}, hit, 10));
  EXPECT_TRUE(hit.rigidbody.Get() == r.bodies[5] || hit.rigidbody.Get() == r.bodies[6]);
  // A falling ball lands on the head where it is now, not where it was.
  GameObject* ball = Make("Ball");
  ball->transform()->SetPosition(head->position() + Vec3(0, 3, 0));
  ball->AddComponent<SphereCollider>()->radius = 0.1f;
  Rigidbody* rb = ball->AddComponent<Rigidbody>();
  Advance(1.5);
  EXPECT_GT(rb->transform()->position().y, head->position().y);
  EXPECT_NEAR(rb->transform()->position().x, head->position().x, 0.3f);
}

// A 1 m bar hanging from a kinematic anchor by a character joint at its top.
class JointLimits : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Physics::SetGravity({0, 0, 0});
    GameObject* anchor = Make("Anchor");
    anchor->transform()->SetPosition({0, 5, 0});
    anchorBody = anchor->AddComponent<Rigidbody>();
    anchorBody->isKinematic = true;
    GameObject* bar = Make("Bar");
    bar->transform()->SetPosition({0, 4, 0});
    auto* capsule = bar->AddComponent<CapsuleCollider>();
    capsule->radius = 0.1f;
    capsule->height = 1.0f;
    body = bar->AddComponent<Rigidbody>();
    body->angularDrag = 0;
    body->maxAngularVelocity = 50;
    joint = bar->AddComponent<CharacterJoint>();
    joint->connectedBody = anchorBody;
    joint->anchor = {0, 0.5f, 0};
    joint->axis = {0, -1, 0};  // twist about the bar
    joint->swingAxis = {1, 0, 0};
  }
  // Farthest the bar turns (degrees) about the direction of a spin given to it.
  float Reach(const Vec3& spin) {
    Vec3 about = glm::normalize(spin);
    body->AddTorque(spin, ForceMode::VelocityChange);
    float farthest = 0;
    for (int i = 0; i < 120; ++i) {
      Advance(1.0 / 60.0);
      Quat q = body->transform()->rotation();
      float angle = 2.0f * std::atan2(glm::dot(Vec3(q.x, q.y, q.z), about), q.w) * Mathf::Rad2Deg;
      farthest = std::max(farthest, angle);
    }
    return farthest;
  }
  Rigidbody* anchorBody = nullptr;
  Rigidbody* body = nullptr;
  CharacterJoint* joint = nullptr;
};

TEST_F(JointLimits, SwingStopsAtItsLimits) {
  struct Case {
    float swing1, swing2;
    Vec3 spin;  // rad/s
    float limit;
  };
  // Swing 1 turns about the swing axis (x), swing 2 about the third axis (z).
  for (Case c : {Case{20, 70, {6, 0, 0}, 20}, Case{70, 20, {6, 0, 0}, 70}, Case{70, 20, {0, 0, 6}, 20},
                 Case{20, 70, {0, 0, 6}, 70}}) {
    SCOPED_TRACE(testing::Message() << c.swing1 << "/" << c.swing2 << " spin " << c.spin.x << "," << c.spin.z);
    joint->swing1Limit.limit = c.swing1;
    joint->swing2Limit.limit = c.swing2;
    body->transform()->SetPositionAndRotation({0, 4, 0}, Quat(1, 0, 0, 0));
    body->velocity = body->angularVelocity = Vec3(0);
    Frames(1);
    // A hard stop gives a little: Bullet's limits are stiff springs.
    float reached = Reach(c.spin);
    EXPECT_GT(reached, c.limit - 3.0f);
    EXPECT_LT(reached, c.limit + 10.0f);
  }
}

TEST_F(JointLimits, TwistRangeRunsFromLowToHighAboutTheAxis) {
  joint->lowTwistLimit.limit = -10;
  joint->highTwistLimit.limit = 60;
  Frames(1);
  // Turning the bar about its twist axis (0, -1, 0) the positive way meets the high limit.
  float high = Reach({0, -5, 0});
  EXPECT_GT(high, 57.0f);
  EXPECT_LT(high, 70.0f);
  body->transform()->SetPositionAndRotation({0, 4, 0}, Quat(1, 0, 0, 0));
  body->angularVelocity = Vec3(0);
  Frames(1);
  float low = -Reach({0, 5, 0});  // the other way about the axis
  EXPECT_LT(low, -7.0f);
  EXPECT_GT(low, -20.0f);
}

TEST_F(Ragdoll, AFixedJointHoldsTwoBodiesAsTheyWere) {
  MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* a = MakeFallingBox("A", {0, 3, 0});
  Rigidbody* b = MakeFallingBox("B", {1.2f, 3.5f, 0}, 0.5f);
  auto* weld = b->gameObject()->AddComponent<FixedJoint>();
  weld->connectedBody = a;
  Vec3 offset = a->transform()->InverseTransformPoint(b->transform()->position());
  a->AddForce({0, 0, 5}, ForceMode::Impulse);
  b->AddTorque({0, 3, 0}, ForceMode::Impulse);
  Advance(3.0);
  EXPECT_TRUE(weld->isConnected());
  EXPECT_LT(glm::length(a->transform()->InverseTransformPoint(b->transform()->position()) - offset), 0.01f);
  EXPECT_LT(Quaternion::Angle(a->transform()->rotation(), b->transform()->rotation()), 1.0f);
}

}  // namespace
}  // namespace sniper::test
