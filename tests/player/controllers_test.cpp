// The four simpler controllers on the engine's own axes, played in the
// controller test yard (assets/scenes/ControllerTest.json): walking, the
// ladder, gravity, flying, the look and its clamp, running, crouching under
// a beam, the jump interval, fall damage, regeneration and death.
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Text.h"
#include "player/ControllerPicker.h"
#include "player/camerarotate.h"
#include "player/FlyingPlayerController.h"
#include "player/PlayerController.h"
#include "player/PlayerMouseLook.h"
#include "player/playercontroller.h"
#include "player/playerrotate.h"
#include "player/weaponselector.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

enum Rig { kWalker = 0, kSimple = 1, kFlyer = 2, kLook = 3 };

class ControllersTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    input = engine->AddSystem<InputSystem>(true);
    std::string error;
    ASSERT_TRUE(engine->scenes().LoadSceneNow("ControllerTest", &error)) << error;
    Frames(2);
  }
  void Use(Rig rig) {
    GameObject::Find("Rigs")->GetComponent<ControllerPicker>()->Pick(rig);
    Frames(1);
  }
  // Puts a rig somewhere (off the ground, as far as its controller knows:
  // a still controller only learns where it stands from its next move) and
  // lets it settle one frame.
  void Place(const char* rig, Vec3 at) {
    GameObject* go = GameObject::Find(rig);
    go->transform()->SetPosition(at);
    if (auto* cc = go->GetComponent<CharacterController>()) cc->isGrounded = false;
    Frames(1);
  }
  // Turns a rig's body: its look keeps the body at this heading.
  void Face(const char* camera, float yaw) {
    GameObject::Find(camera)->GetComponent<PlayerMouseLook>()->targetCharacterDirection = {0, yaw};
  }
  Vec3 At(const char* rig) { return GameObject::Find(rig)->transform()->position(); }
  void Axis(const char* name, float v) { input->SimulateAxis(name, v); }
  void Hold(const char* name, bool down) { input->SimulateButton(name, down); }
  void Press(const char* name) {
    input->SimulatePress(name);
    Frames(2);
  }

  InputSystem* input = nullptr;
};

// ---- PlayerController --------------------------------------------------------

TEST_F(ControllersTest, TheSimpleWalkerWalksAtItsSpeedAndFallsAtAFixedRate) {
  Use(kSimple);
  Place("Simple Walker", {10, 0.05f, 0});  // open ground ahead
  Axis("Vertical", 1);
  Advance(0.5);  // the axis has come up to 1
  const Vec3 start = At("Simple Walker");
  Advance(0.5);
  Axis("Vertical", 0);
  EXPECT_NEAR(At("Simple Walker").z - start.z, 2.5f, 0.05f) << "5 m/s along its own forward";
  EXPECT_NEAR(At("Simple Walker").x, start.x, 0.01f);

  // Off the ground the step down is gravity x dt x dt each frame, rebuilt
  // every frame: the fall does not speed up.
  Place("Simple Walker", {3, 20, 0});
  const float y0 = At("Simple Walker").y;
  Frames(6);
  const float y1 = At("Simple Walker").y;
  Frames(6);
  const float y2 = At("Simple Walker").y;
  const float perFrame = 500.0f / 3600.0f;
  EXPECT_NEAR(y0 - y1, 6 * perFrame, 0.01f);
  EXPECT_NEAR(y1 - y2, y0 - y1, 0.001f) << "the fall gathered speed";
}

TEST_F(ControllersTest, InTheLadderTriggerTheSimpleWalkerClimbsAndLeavesItOnTop) {
  Use(kSimple);
  Place("Simple Walker", {0, 0.05f, 7.5f});
  Axis("Vertical", 1);
  Advance(0.5);  // forward into the ladder's reach
  auto* c = GameObject::Find("Simple Walker")->GetComponent<PlayerController>();
  ASSERT_TRUE(c->climbing());
  const Vec3 inReach = At("Simple Walker");
  Advance(0.4);
  EXPECT_GT(At("Simple Walker").y, inReach.y + 1.5f) << "Vertical climbs at 5 m/s";
  EXPECT_NEAR(At("Simple Walker").z, inReach.z, 0.05f) << "no forward move while climbing";
  Advance(2.0);
  EXPECT_FALSE(c->climbing());
  EXPECT_NEAR(At("Simple Walker").y, 4.0f, 0.15f) << "standing on the tower";
  EXPECT_GT(At("Simple Walker").z, 9.0f);
}

// ---- FlyingPlayerController ------------------------------------------------------

TEST_F(ControllersTest, TheFlyerRisesOnESinksOnQAndFliesAlongItsHeading) {
  Use(kFlyer);
  Place("Flyer", {-3, 10, 2});
  struct Case {
    bool e, q;
    float dy;  // metres in 0.25 s
  };
  for (Case c : {Case{true, false, 10}, Case{false, true, -10}, Case{true, true, 0}}) {
    const float y = At("Flyer").y;
    if (c.e) input->KeyDown(KeyCode::E);
    if (c.q) input->KeyDown(KeyCode::Q);
    Advance(0.25);
    input->KeyUp(KeyCode::E);
    input->KeyUp(KeyCode::Q);
    Frames(1);
    EXPECT_NEAR(At("Flyer").y - y, c.dy, 0.8f) << "E " << c.e << " Q " << c.q;
  }
  // Turned to face +x, "Vertical" flies along +x.
  Face("Flyer/Main Camera", 90);
  Frames(1);
  Axis("Vertical", 1);
  Advance(0.5);
  const Vec3 p = At("Flyer");
  Advance(0.25);
  Axis("Vertical", 0);
  EXPECT_NEAR(At("Flyer").x - p.x, 10.0f, 0.4f);
  EXPECT_NEAR(At("Flyer").z, p.z, 0.05f);
  // The floor stops it: it flies down and stays above the ground.
  input->KeyDown(KeyCode::Q);
  Advance(1.0);
  input->KeyUp(KeyCode::Q);
  EXPECT_GT(At("Flyer").y, 0.4f);
}

// ---- PlayerMouseLook ----------------------------------------------------------------

TEST_F(ControllersTest, TheLookSmoothsTurnsTheBodyAndClampsThePitchOnTheNextFrame) {
  Use(kWalker);
  auto* look = GameObject::Find("Walker/Main Camera")->GetComponent<PlayerMouseLook>();
  GameObject* body = GameObject::Find("Walker");
  // One frame of 1 unit: delta = 1 x 2 x 3 = 6, smoothed by a third.
  Axis("Mouse X", 1);
  Frames(1);
  Axis("Mouse X", 0);
  EXPECT_NEAR(look->mouseAbsolute().x, 2.0f, 1e-4);
  EXPECT_NEAR(body->transform()->eulerAngles().y, 2.0f, 0.01f) << "the body turns";
  EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(look->transform()->localEulerAngles().y, 0)), 0.0f, 0.01f)
      << "the camera itself only tilts";

  // Far up: this frame's tilt goes past the limit, the next frame holds it at 80.
  Axis("Mouse Y", 60);
  Frames(3);
  Axis("Mouse Y", 0);
  EXPECT_NEAR(look->mouseAbsolute().y, 80.0f, 1e-3);
  Frames(60);  // the smoothing runs out
  EXPECT_NEAR(look->mouseAbsolute().y, 80.0f, 1e-3);
  EXPECT_NEAR(Mathf::DeltaAngle(look->transform()->localEulerAngles().x, 0), 80.0f, 0.05f) << "pitched up";
}

TEST_F(ControllersTest, ALookWithNoBodyTurnsItselfAboutTheWorldsUp) {
  Use(kLook);
  GameObject* cam = GameObject::Find("Look Only");
  Axis("Mouse X", 15);  // 15 x 6 = 90 a frame once smoothed in
  Frames(30);
  Axis("Mouse X", 0);
  Frames(30);
  auto* look = cam->GetComponent<PlayerMouseLook>();
  const float yaw = look->mouseAbsolute().x;
  EXPECT_GT(yaw, 300.0f);
  const Vec3 fwd = cam->transform()->forward();
  EXPECT_NEAR(fwd.y, 0.0f, 1e-3) << "a turn about up keeps the view level";
  EXPECT_NEAR(Mathf::DeltaAngle(cam->transform()->eulerAngles().y, yaw), 0.0f, 0.1f);
}

// ---- playercontroller -------------------------------------------------------------

TEST_F(ControllersTest, TheWalkerRunsOnlyWhileMovingForwardAndCrouchesSlowly) {
  Use(kWalker);
  auto* w = GameObject::Find("Walker")->GetComponent<playercontroller>();
  struct Case {
    float h, v;
    bool run;
    float speed;
  };
  for (Case c : {Case{0, 1, false, 4}, Case{0, 1, true, 8}, Case{1, 0, true, 4}, Case{0, -1, true, 4}}) {
    Place("Walker", {0, 0.05f, 0});
    Axis("Horizontal", c.h);
    Axis("Vertical", c.v);
    Hold("Fire2", c.run);
    Advance(0.5);
    EXPECT_FLOAT_EQ(w->speed, c.speed) << "h " << c.h << " v " << c.v << " run " << c.run;
    Axis("Horizontal", 0);
    Axis("Vertical", 0);
    Hold("Fire2", false);
    Frames(2);
  }
  Press("Crouch");
  EXPECT_TRUE(w->crouching);
  Axis("Vertical", 1);
  Hold("Fire2", true);
  Advance(0.5);
  EXPECT_FLOAT_EQ(w->speed, 1.0f) << "no running crouched";
  EXPECT_FLOAT_EQ(GameObject::Find("Walker")->GetComponent<CharacterController>()->height, 1.0f);
  Axis("Vertical", 0);
  Hold("Fire2", false);
  Advance(1.0);
  EXPECT_NEAR(GameObject::Find("Walker/Main Camera")->transform()->localPosition().y, 0.9f, 0.05f);
}

TEST_F(ControllersTest, UnderTheBeamTheWalkerCannotStandUp) {
  Use(kWalker);
  auto* w = GameObject::Find("Walker")->GetComponent<playercontroller>();
  Place("Walker", {-6, 0.05f, 2});
  Press("Crouch");
  ASSERT_TRUE(w->crouching);
  Place("Walker", {-6, 0.05f, 6});  // under the beam, 1.5 m up
  Press("Crouch");
  EXPECT_TRUE(w->crouching) << "stood up into the beam";
  Place("Walker", {-6, 0.05f, 2});
  Press("Crouch");
  EXPECT_FALSE(w->crouching);
}

TEST_F(ControllersTest, JumpsComeNoOftenerThanTheInterval) {
  Use(kWalker);
  auto* w = GameObject::Find("Walker")->GetComponent<playercontroller>();
  Advance(1.5);  // past the first allowed time (1.2 s)
  Hold("Jump", true);
  Frames(3);
  const float firstAllowed = w->nextjump;
  EXPECT_GT(At("Walker").y, 0.06f) << "off the ground";
  Advance(0.9);
  EXPECT_LT(At("Walker").y, 0.2f) << "landed, and the held key has not jumped again yet";
  EXPECT_GE(w->nextjump, firstAllowed);
  Hold("Jump", false);
}

TEST_F(ControllersTest, OnTheLadderTheWalkerClimbsWithItsWeaponsPutAway) {
  Use(kWalker);
  GameObject* walker = GameObject::Find("Walker");
  auto* w = walker->GetComponent<playercontroller>();
  GameObject* gun = walker->GetComponent<weaponselector>()->weapons.Get();
  ASSERT_NE(gun, nullptr);
  Place("Walker", {0, 0.05f, 7.5f});
  Axis("Vertical", 1);
  Advance(1.6);  // into the ladder's reach, and past the next allowed jump (1.5 s after the last time airborne)
  ASSERT_TRUE(w->climbladder);
  Hold("Jump", true);
  Frames(3);
  Hold("Jump", false);
  Advance(0.5);
  EXPECT_GT(At("Walker").y, 0.8f);
  EXPECT_FALSE(gun->activeSelf());
  EXPECT_TRUE(walker->GetComponentInChildren<playerrotate>()->climbing);
  EXPECT_NEAR(At("Walker").x, 0.0f, 0.1f) << "drawn to the ladder's line";
  Advance(3.0);
  EXPECT_NEAR(At("Walker").y, 4.0f, 0.15f) << "over the top and onto the tower";
  EXPECT_GT(At("Walker").z, 9.0f);
  EXPECT_TRUE(gun->activeSelf());
  EXPECT_FLOAT_EQ(w->hitpoints, w->maxhitpoints);
}

TEST_F(ControllersTest, OnlyAFallLongerThanTheThresholdHurts) {
  Use(kWalker);
  auto* w = GameObject::Find("Walker")->GetComponent<playercontroller>();
  w->regen = 0;
  struct Case {
    Vec3 from;
    bool hurts;
  };
  // The tower's 4 m (about 0.6 s in the air) and the cliff's 45 m (about 2.1 s).
  Face("Walker/Main Camera", 90);  // off the east edges
  for (Case c : {Case{{1.5f, 4.05f, 12}, false}, Case{{-24.5f, 45.05f, 20}, true}}) {
    w->hitpoints = 1000;
    Place("Walker", c.from);
    Axis("Vertical", 1);
    Advance(1.6);
    Axis("Vertical", 0);
    Advance(3.0);
    ASSERT_LT(At("Walker").y, 0.2f) << "down on the ground";
    if (c.hurts) {
      EXPECT_LT(w->hitpoints, 1000 - 2 * 50 * 2.0f) << "air time x 50 x 2";
      EXPECT_GT(w->hitpoints, 1000 - 2 * 50 * 2.4f);
      EXPECT_EQ(GameObject::Find("HUD/Health")->GetComponent<Text>()->text,
                std::to_string(Mathf::RoundToInt(w->hitpoints / 10)));
    } else {
      EXPECT_FLOAT_EQ(w->hitpoints, 1000);
    }
  }
}

TEST_F(ControllersTest, HitPointsComeBackAndAtZeroTheCorpseTakesTheRigsPlace) {
  Use(kWalker);
  auto* w = GameObject::Find("Walker")->GetComponent<playercontroller>();
  auto* kick = GameObject::Find("Walker/Main Camera")->GetComponent<camerarotate>();
  w->Damage(500);
  EXPECT_NEAR(kick->kick, 500 / 3.0f > kick->maxKick ? kick->maxKick : 500 / 3.0f, 1e-3) << "the view kicks by a third";
  Advance(1.0);
  EXPECT_LT(kick->kick, 5.0f) << "and settles";
  EXPECT_NEAR(w->hitpoints, 600, 3) << "100 a second";
  w->Damage(2000);
  Frames(3);
  EXPECT_EQ(GameObject::Find("Walker"), nullptr);
  int corpses = 0;
  for (GameObject* go : GameObject::AllObjects())
    if (go->name().rfind("Corpse", 0) == 0 && go->activeInHierarchy() && !go->isPendingDestroy()) ++corpses;
  EXPECT_EQ(corpses, 1);
}

}  // namespace
}  // namespace sniper::test

namespace sniper::test {
namespace {

// Each hurt sound played goes to entry 0, out of the next draw, so the same
// clip never plays twice running; the pitch varies a little.
TEST_F(ControllersTest, AHurtNeverRepeatsTheSoundJustPlayed) {
  Use(kWalker);
  GameObject* walker = GameObject::Find("Walker");
  auto* w = walker->GetComponent<playercontroller>();
  w->regen = 0;
  std::vector<AudioSource*> sources = walker->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  w->myAudioSource2 = sources[1];
  for (int i = 0; i < 3; ++i) w->hurtsounds.push_back(AudioClip::Create("hurt" + std::to_string(i), 441, 1, 44100));
  auto last = w->hurtsounds[0];
  for (int hit = 0; hit < 12; ++hit) {
    w->Damage(1);
    EXPECT_NE(w->hurtsounds[0], last) << "hit " << hit;
    last = w->hurtsounds[0];
    EXPECT_GE(sources[1]->pitch, 0.9f);
    EXPECT_LE(sources[1]->pitch, 1.0f);
  }
  EXPECT_FLOAT_EQ(w->hitpoints, 1000 - 12);
}

}  // namespace
}  // namespace sniper::test
