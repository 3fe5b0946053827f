// A ragdoll of capsules and character joints, the way a dead enemy falls.
#include <gtest/gtest.h>

#include "platform/physics/CharacterJoint.h"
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

}  // namespace
}  // namespace sniper::test
