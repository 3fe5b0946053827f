#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "tests/anim/AnimTestUtil.h"

namespace sniper::test {

// Receives animation events sent to its object.
class ShellEjector : public Behaviour {
 public:
  int shells = 0;
  int clicks = 0;
  void EjectShell() { ++shells; }
  void Click() { ++clicks; }
  static void Reflect(TypeBuilder<ShellEjector>& t) {
    t.Method("EjectShell", &ShellEjector::EjectShell).Method("Click", &ShellEjector::Click);
  }
};
SNIPER_COMPONENT(ShellEjector)

namespace {

void ExpectVec(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

void ExpectRotation(const Transform* t, const Vec3& euler, const char* what) {
  EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(euler)), 1e-2f) << what;
}

// A rifle whose barrel (two levels down) kicks back and whose mesh pitches up.
const char* kRifle = R"({
  "parameters": [{"name": "Fire", "type": "Trigger"}],
  "states": [
    {"name": "Idle", "loop": true},
    {"name": "Kick", "length": 0.2,
     "tracks": [
       {"path": "Mesh/Barrel", "property": "localPosition",
        "keys": [{"time": 0, "value": [0, 0, 0.3]}, {"time": 0.1, "value": [0, 0, 0.2]}, {"time": 0.2, "value": [0, 0, 0.3]}]},
       {"path": "Mesh", "property": "localEulerAngles",
        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.2, "value": [-10, 0, 0]}]}]},
    {"name": "Aim", "loop": true,
     "tracks": [{"path": "Mesh/Barrel", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0.1]}]}]},
    {"name": "Hold", "writeDefaults": false,
     "tracks": [{"path": "Mesh", "property": "localScale", "keys": [{"time": 0, "value": [2, 2, 2]}]}]}
  ],
  "transitions": [
    {"from": "Any State", "to": "Kick", "conditions": [{"parameter": "Fire"}]},
    {"from": "Kick", "to": "Idle", "hasExitTime": true}]})";

class PoseTest : public AnimatorFixture {
 protected:
  void SetUp() override {
    AnimatorFixture::SetUp();
    rifle = Make("Rifle");
    mesh = Make("Mesh");
    barrel = Make("Barrel");
    sight = Make("Sight");
    mesh->transform()->SetParent(rifle->transform(), false);
    barrel->transform()->SetParent(mesh->transform(), false);
    sight->transform()->SetParent(mesh->transform(), false);
    barrel->transform()->SetLocalPosition({0.05f, 0, 0.3f});
    sight->transform()->SetLocalPosition({0, 0.1f, 0});
  }
  GameObject *rifle, *mesh, *barrel, *sight;
};

TEST_F(PoseTest, TracksMoveChildrenAndRestWhenTheStateEnds) {
  Animator* a = Rig(kRifle, rifle);
  a->SetTrigger("Fire");
  a->Update(0.0f);
  ASSERT_EQ(State(a), "Kick");
  a->Update(0.05f);
  ExpectVec(barrel->transform()->localPosition(), {0, 0, 0.25f}, "barrel a quarter in");
  ExpectRotation(mesh->transform(), {-2.5f, 0, 0}, "mesh a quarter in");
  a->Update(0.05f);
  ExpectVec(barrel->transform()->localPosition(), {0, 0, 0.2f}, "barrel at full kick");
  ExpectVec(sight->transform()->localPosition(), {0, 0.1f, 0}, "unanimated sibling");
  ExpectVec(rifle->transform()->localPosition(), {0, 0, 0}, "animator's own object");

  a->Update(0.15f);  // past the end: back in Idle, which animates nothing
  ASSERT_EQ(State(a), "Idle");
  ExpectVec(barrel->transform()->localPosition(), {0.05f, 0, 0.3f}, "barrel back at rest");
  ExpectRotation(mesh->transform(), {0, 0, 0}, "mesh back at rest");

  // A destroyed child is skipped; the rest keeps animating.
  Object::Destroy(barrel);
  Frames(1);
  a->SetTrigger("Fire");
  a->Update(0.0f);
  a->Update(0.1f);
  ExpectRotation(mesh->transform(), {-5, 0, 0}, "mesh without its barrel");
}

TEST_F(PoseTest, CrossFadeBlendsFromSourceToDestination) {
  Animator* a = Rig(kRifle, rifle);
  a->Update(0.1f);
  a->CrossFade("Aim", 0.2f);
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Aim"));
  a->Update(0.1f);
  ExpectVec(barrel->transform()->localPosition(), {0.025f, 0, 0.2f}, "half way from rest to aim");
  a->Update(0.1f);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Aim"));
  ExpectVec(barrel->transform()->localPosition(), {0, 0, 0.1f}, "aimed");
}

// A state without write-defaults leaves what it does not animate where it was.
TEST_F(PoseTest, WriteDefaultsOffKeepsOtherPropertiesAsTheyAre) {
  Animator* a = Rig(kRifle, rifle);
  a->Play("Aim");
  a->Update(0.1f);
  a->Play("Hold");
  a->Update(0.1f);
  ExpectVec(mesh->transform()->localScale(), {2, 2, 2}, "animated by Hold");
  ExpectVec(barrel->transform()->localPosition(), {0, 0, 0.1f}, "left where Aim put it");
  a->Play("Idle");
  a->Update(0.1f);
  ExpectVec(mesh->transform()->localScale(), {1, 1, 1}, "Idle writes rest values");
  ExpectVec(barrel->transform()->localPosition(), {0.05f, 0, 0.3f}, "Idle writes rest values");
}

TEST_F(PoseTest, EventsFireOncePerPassAndRebindRestoresRest) {
  auto* ejector = rifle->AddComponent<ShellEjector>();
  Animator* a = Rig(R"({
    "states": [
      {"name": "Auto", "loop": true, "length": 0.5, "events": [{"time": 0.25, "function": "EjectShell"}]},
      {"name": "Dry", "length": 0.5, "events": [{"time": 0, "function": "Click"}, {"time": 0.5, "function": "Nobody"}],
       "tracks": [{"path": "Mesh", "property": "localPosition", "keys": [{"time": 0, "value": [0, -1, 0]}]}]}]})",
                    rifle);
  for (int i = 0; i < 8; ++i) a->Update(0.25f);  // 2 s: four loops
  EXPECT_EQ(ejector->shells, 4);
  a->Update(1.0f);  // one frame over two loops still sends both
  EXPECT_EQ(ejector->shells, 6);

  a->Play("Dry");
  a->Update(0.0f);
  EXPECT_EQ(ejector->clicks, 1) << "an event at the start fires on entry";
  for (int i = 0; i < 6; ++i) a->Update(0.25f);
  EXPECT_EQ(ejector->clicks, 1) << "a one-shot state does not repeat";
  EXPECT_EQ(log->Count("AnimationEvent 'Nobody' on '/Rifle' has no receiver"), 1);

  ExpectVec(mesh->transform()->localPosition(), {0, -1, 0}, "Dry pose");
  a->Rebind();
  ExpectVec(mesh->transform()->localPosition(), {0, 0, 0}, "rest after Rebind");
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Auto"));
}

// The component ticks itself in the frame loop, and buttons or events reach
// it by method name.
TEST_F(PoseTest, RunsInTheFrameLoopAndTakesMessages) {
  Animator* a = Rig(kRifle, rifle);
  Json fire("Fire");
  ASSERT_TRUE(CallMethod(a, "SetTrigger", &fire));
  Frames(7);  // 7/60 s into the kick
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Kick"));
  EXPECT_LT(barrel->transform()->localPosition().z, 0.3f - 0.05f);
  Json aim("Aim");
  ASSERT_TRUE(CallMethod(a, "Play", &aim));
  Frames(1);
  ExpectVec(barrel->transform()->localPosition(), {0, 0, 0.1f}, "aimed");
}

// A held pose is not written again (the Transforms' change stamps stay, so
// caches of world poses keep working), yet a Transform moved by someone else
// since is put back on the next step, for each kind of property.
TEST_F(PoseTest, HeldPoseIsNotRewrittenButAMovedTransformIsPutBack) {
  Animator* a = Rig(R"({"states": [{"name": "Aim", "loop": true, "tracks": [
      {"path": "Mesh/Barrel", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0.1]}]},
      {"path": "Mesh", "property": "localEulerAngles", "keys": [{"time": 0, "value": [-10, 5, 0]}]},
      {"path": "Mesh/Sight", "property": "localScale", "keys": [{"time": 0, "value": [2, 2, 2]}]}]}]})",
                    rifle);
  a->Update(0.1f);
  ExpectVec(barrel->transform()->localPosition(), {0, 0, 0.1f}, "posed");
  const uint64_t posed = Transform::ChangeCounter();
  a->Update(0.1f);
  a->Update(0.1f);
  EXPECT_LE(barrel->transform()->ChainStamp(), posed) << "nothing written while the pose holds";
  EXPECT_LE(sight->transform()->ChainStamp(), posed);

  struct Move {
    const char* what;
    std::function<void()> move;
    std::function<void()> check;
  };
  const Move moves[] = {
      {"position", [&] { barrel->transform()->SetLocalPosition({1, 2, 3}); },
       [&] { ExpectVec(barrel->transform()->localPosition(), {0, 0, 0.1f}, "position"); }},
      {"rotation", [&] { mesh->transform()->SetLocalRotation(Quat(1, 0, 0, 0)); },
       [&] { ExpectRotation(mesh->transform(), {-10, 5, 0}, "rotation"); }},
      {"scale", [&] { sight->transform()->SetLocalScale({1, 1, 1}); },
       [&] { ExpectVec(sight->transform()->localScale(), {2, 2, 2}, "scale"); }},
  };
  for (const Move& m : moves) {
    m.move();
    a->Update(0.1f);
    m.check();
  }
}

// A sample that cannot have changed is not taken again, yet the value is
// still put back on a Transform moved since: the rest value of a state that
// does not animate it, a track of equal keys, a one-shot held at its end.
TEST_F(PoseTest, UnchangedSamplesStillPutBackAMovedTransform) {
  Animator* a = Rig(R"({"states": [
      {"name": "Rest", "loop": true},
      {"name": "Level", "loop": true, "tracks": [{"path": "Mesh/Barrel", "property": "localPosition",
        "keys": [{"time": 0, "value": [0, 0, 0.4]}, {"time": 0.5, "value": [0, 0, 0.4]}, {"time": 1, "value": [0, 0, 0.4]}]}]},
      {"name": "Recoil", "length": 0.2, "tracks": [{"path": "Mesh/Barrel", "property": "localPosition",
        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 0, 0.2]}]}]}]})",
                    rifle);
  struct Case {
    const char* state;
    Vec3 held;
  };
  const Case cases[] = {{"Rest", {0.05f, 0, 0.3f}}, {"Level", {0, 0, 0.4f}}, {"Recoil", {0, 0, 0.2f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    a->Play(c.state);
    for (int i = 0; i < 4; ++i) a->Update(0.1f);  // Recoil ends half way
    ExpectVec(barrel->transform()->localPosition(), c.held, "posed");
    barrel->transform()->SetLocalPosition({5, 5, 5});
    a->Update(0.1f);
    ExpectVec(barrel->transform()->localPosition(), c.held, "put back");
  }
}

// Sampled angles turn into exactly the rotation Quaternion::Euler gives,
// zero and signed-zero angles, whole and negative turns among them.
TEST_F(PoseTest, SampledAnglesRotateExactlyAsEuler) {
  const Vec3 angles[] = {{0, 0, 0},    {-0.0f, 0, -0.0f}, {-10, 5, 0},   {0, 0, 33.3f},  {90, 180, 270},
                         {-720, 0, 0}, {1e-30f, 0, 0},    {0, -45, -0.0f}, {359.9f, -0.001f, 12}};
  for (const Vec3& e : angles) {
    SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
    GameObject* go = Make("Pivot");
    Animator* a = Rig(Str(R"({"states": [{"name": "Hold", "tracks": [{"path": "", "property": "localEulerAngles",
        "keys": [{"time": 0, "value": [)", e.x, ", ", e.y, ", ", e.z, "]}]}]}]}"),
                      go);
    a->Update(0.1f);
    const Quat expected = glm::normalize(Quaternion::Euler(e));
    EXPECT_EQ(std::memcmp(&go->transform()->localRotation(), &expected, sizeof(Quat)), 0);
  }
}

// Equal keys of -0 interpolate to +0 (-0 + 0): such a track is sampled as
// any other, so the values written are the ones interpolation gives.
TEST_F(PoseTest, NegativeZeroKeysAreSampledAsInterpolated) {
  Animator* a = Rig(R"({"states": [{"name": "Still", "loop": true, "tracks": [{"path": "Mesh/Barrel",
      "property": "localPosition", "keys": [{"time": 0, "value": [-0.0, 1, 0]}, {"time": 1, "value": [-0.0, 1, 0]}]}]}]})",
                    rifle);
  a->Update(0.0f);
  EXPECT_TRUE(std::signbit(barrel->transform()->localPosition().x)) << "the first key itself";
  a->Update(0.5f);
  EXPECT_FALSE(std::signbit(barrel->transform()->localPosition().x)) << "between the keys";
}

// An animated object destroyed while the pose holds is dropped at once: a
// new object (which may take its memory or its slot) is never moved.
TEST_F(PoseTest, DestroyedTargetIsDroppedWhileThePoseHolds) {
  Animator* a = Rig(R"({"states": [{"name": "Aim", "loop": true, "tracks": [
      {"path": "Mesh/Barrel", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0.1]}]},
      {"path": "Mesh", "property": "localEulerAngles", "keys": [{"time": 0, "value": [-10, 0, 0]}]}]}]})",
                    rifle);
  a->Update(0.1f);
  a->Update(0.1f);
  Object::DestroyImmediate(barrel);
  std::vector<GameObject*> newcomers;
  for (int i = 0; i < 8; ++i) {
    newcomers.push_back(Make("Newcomer"));
    newcomers.back()->transform()->SetLocalPosition({7, 7, 7});
  }
  mesh->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
  a->Update(0.1f);
  a->Update(0.1f);
  for (GameObject* go : newcomers) ExpectVec(go->transform()->localPosition(), {7, 7, 7}, "newcomer");
  ExpectRotation(mesh->transform(), {-10, 0, 0}, "the living target still put back");
}

}  // namespace
}  // namespace sniper::test
