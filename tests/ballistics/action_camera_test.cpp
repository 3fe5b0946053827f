// The action camera: time ownership and its restoration, drawing on top while
// in action and handing the view back, following, walls, and the hooks the
// followed bullet drives.
#include <algorithm>

#include "platform/ballistics/AS_ActionCamera.h"
#include "platform/ballistics/AS_ActionPreset.h"
#include "platform/ballistics/AS_BulletHiter.h"
#include "platform/ballistics/HitEffectPool.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "tests/ballistics/ballistics_fixture.h"

namespace sniper::test {
namespace {

// Records the hooks and starts the action at first detection.
class RecordingPreset : public AS_ActionPreset {
 public:
  // Names of the hooks in call order; a run of TargetDetected calls leaves a single entry, so the
  // list can be compared whole however many frames the approach takes.
  std::vector<std::string> hooks;
  std::vector<float> approachDistances;  // bullet to impact at each TargetDetected
  void Shoot(GameObject* bullet) override {
    hooks.push_back("Shoot");
    AS_ActionPreset::Shoot(bullet);
  }
  void FirstDetected(GameObject* bullet, Transform* target, Vec3 point) override {
    hooks.push_back("FirstDetected");
    // The duration and its real-time start are set before setTarget() begins the action, so the
    // shot is held for one real second counted from this stamp.
    ActionCam->TimeDuration = 1.0f;
    ActionCam->timeTemp = Time::realtimeSinceStartup();
    ActionCam->setTarget();
    AS_ActionPreset::FirstDetected(bullet, target, point);
  }
  void TargetDetected(GameObject* bullet, Transform* target, Vec3 point) override {
    // This hook repeats while the bullet closes in. Only the name is collapsed; the distance below
    // is stored on each call, which lets the test work out the expected hookCalls.
    if (hooks.empty() || hooks.back() != "TargetDetected") hooks.push_back("TargetDetected");
    approachDistances.push_back(glm::length(point - bullet->transform()->position()));
    AS_ActionPreset::TargetDetected(bullet, target, point);
  }
  void TargetHited(GameObject* bullet, Transform* target, Vec3 point) override {
    hooks.push_back("TargetHited");
    // Moves the start of the one-second action to the moment of impact, so the shot is held for a
    // second after the hit, however long the approach took.
    ActionCam->timeTemp = Time::realtimeSinceStartup();
    AS_ActionPreset::TargetHited(bullet, target, point);
  }
  static void Reflect(TypeBuilder<RecordingPreset>& t) { t.Base<AS_ActionPreset>(); }
};
SNIPER_COMPONENT(RecordingPreset)

class ActionCameraTest : public BallisticsTest {
 protected:
  void SetUp() override {
    BallisticsTest::SetUp();
    GameObject* p = Make("PlayerCamera");
    // The tag is what lets a test check that Camera::main() still answers with the player's camera
    // while the action camera draws.
    p->SetTag("MainCamera");
    playerCam = p->AddComponent<Camera>();
    camObj = Make("ActionCamera");
    cam = camObj->AddComponent<AS_ActionCamera>();
  }
  void TearDown() override {
    // The time scale is static state, so a test that ends in slow motion would otherwise slow the
    // tests after it.
    Time::SetTimeScale(1.0f);
    BallisticsTest::TearDown();
  }
  // Frames of 1/60 s until `seconds` of real time have passed.
  void Real(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  Camera* playerCam = nullptr;
  GameObject* camObj = nullptr;
  AS_ActionCamera* cam = nullptr;
};

TEST_F(ActionCameraTest, TimeSetScalesTheStepAndRestoreGivesBothBack) {
  Time::SetFixedDeltaTime(0.02f);
  cam->TimeSet(0.5f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
  cam->TimeSet(0.003f);  // a second stage scales the first step, not the scaled one
  // 0.02 x 0.003 is 0.00006; scaling the already halved step of 0.01 would give 0.00003.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f * 0.003f);
  cam->RestoreTime();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(ActionCameraTest, SlowMotionEndsAfterItsRealSeconds) {
  cam->SlowmotionNow(0.1f, 1.6f);
  // 90 frames, just short of the 1.6 s limit. At scale 0.1 only 0.15 s of game time has gone by,
  // so a timer on scaled time would need 16 real seconds.
  Real(1.5f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f) << "real seconds count, not game seconds";
  Real(0.2f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_FALSE(cam->TimeOwner);
}

TEST_F(ActionCameraTest, SlowmotionEasesToItsTarget) {
  cam->Slowmotion(0.2f, 5.0f);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "no jump";
  Frames(3);
  EXPECT_LT(Time::timeScale(), 1.0f);
  EXPECT_GT(Time::timeScale(), 0.2f);
  Real(2.0f);
  // The easing has to land on the target, since a value still creeping towards 0.2 would fail this
  // comparison.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
}

TEST_F(ActionCameraTest, DrawsOnTopInActionAndHandsTheViewBack) {
  GameObject* other = Make("WeaponCamera");
  // A rival with depth 3 forces the action camera to rise above what is already in the scene.
  other->AddComponent<Camera>()->depth = 3;
  cam->TimeDuration = 2.0f;
  cam->timeTemp = Time::realtimeSinceStartup();
  cam->TimeOwner = true;
  cam->TimeSet(0.5f);
  // Slow time would run for 10 s but the action only for 2 s, so the scale checked at the end can
  // only have been restored by the action ending, which relies on TimeOwner being set.
  cam->SlowTimeDuration = 10.0f;
  cam->slowtimeTemp = Time::realtimeSinceStartup();
  cam->setTarget();
  Frames(1);
  Camera* c = cam->camera();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->enabled());
  EXPECT_EQ(Camera::allCameras().back(), c) << "drawn last, over the others";
  EXPECT_GT(c->depth, 3.0f);
  EXPECT_EQ(Camera::main(), playerCam) << "the game's main camera stays the player's";
  Real(2.0f);
  EXPECT_FALSE(cam->InAction);
  EXPECT_FALSE(c->enabled());
  EXPECT_EQ(Camera::allCameras().back()->gameObject(), other);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "ending the action gives owned time back";
}

TEST_F(ActionCameraTest, FollowKeepsUpWithAFastObjectAndStaysOutOfWalls) {
  GameObject* bullet = Make("Followed");
  cam->ObjectLookAt = bullet;
  cam->Follow = true;
  cam->CameraOffset = {0, 0, -1};
  cam->LengthMult = 0.1f;
  Frames(1);
  for (int i = 0; i < 10; ++i) {
    // 50 units a frame is 3000 a second, yet the camera may trail by less than 2, where its offset
    // alone accounts for 1. A slow smoothing of the position would be left far behind.
    bullet->transform()->SetPosition(bullet->transform()->position() + Vec3(0, 0, 50));
    Frames(1);
    EXPECT_LT(glm::length(camObj->transform()->position() - bullet->transform()->position()), 2.0f)
        << "moves with the followed object";
  }
  Real(2.0f);
  EXPECT_NEAR(glm::length(camObj->transform()->position() - (bullet->transform()->position() + Vec3(0, 0, -1))), 0,
              0.01f);
  EXPECT_GT(glm::dot(camObj->transform()->forward(), Vec3(0, 0, 1)), 0.99f) << "looks at it";

  // A wall between the camera's place and what it looks at.
  cam->Follow = false;
  cam->ObjectLookAt = nullptr;
  cam->lookAtPosition = {0, 0, 100};
  // The wall spans z 94.75 to 95.25. The camera is asked to stand at 90 and look at 100, so it
  // must be moved through to the side of the look-at point, past 95.2.
  Box("Wall", {0, 0, 95}, {10, 10, 0.5f}, false);
  cam->CollisionEnabled = true;
  cam->SetPosition({0, 0, 90}, false);
  Frames(1);
  EXPECT_GT(camObj->transform()->position().z, 95.2f) << "kept on the near side of the wall";
}

// The bullet drives the hooks in order; bullet time lasts as long as the action.
TEST_F(ActionCameraTest, TheFollowedBulletDrivesThePresetAndHoldsBulletTimeUntilTheActionEnds) {
  auto* preset = camObj->AddComponent<RecordingPreset>();
  preset->AS_ActionCameraLength = 12.0f;
  // 120 units a second is 2 units a frame. The first distance within the reach of 12 therefore
  // lies above 10 and at most 12, which is the range checked below.
  props->speed = 120.0f;
  props->gravityScale = 0;
  Box("Target", {0, 1, 40}, {1, 1, 1}, true);
  BallisticBullet* b = Fire(Muzzle({0, 1, 0}, {0, 1, 40}));
  FlyUntilStruck(b);
  EXPECT_EQ(preset->hooks, (std::vector<std::string>{"Shoot", "FirstDetected", "TargetDetected", "TargetHited"}));
  ASSERT_FALSE(preset->approachDistances.empty());
  const float first = preset->approachDistances.front();
  EXPECT_LE(first, 12.0f);
  EXPECT_GT(first, 12.0f - 120.0f / 60.0f - 1e-3f) << "from the first frame within reach";
  // Shoot, FirstDetected and TargetHited come once each, and the rest are the repeated
  // TargetDetected calls.
  EXPECT_EQ(preset->hookCalls, 3 + static_cast<int>(preset->approachDistances.size()));
  EXPECT_TRUE(cam->HitTarget);
  // 10 frames fall inside the second restarted by TargetHited; the 60 that follow carry the total
  // to 70 and past its end.
  Frames(10);
  EXPECT_EQ(rec.Count("ended"), 0) << "the camera still shows the shot";
  Real(1.0f);
  EXPECT_EQ(rec.Count("ended"), 1);
}

TEST_F(ActionCameraTest, WithoutAPresetTheBulletIsNotFollowed) {
  Box("Target", {0, 1, 20}, {1, 1, 1}, true);
  FlyUntilStruck(Fire(Muzzle({0, 1, 0}, {0, 1, 20})));
  Frames(1);
  EXPECT_FALSE(cam->InAction);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"started", "hit", "ended"}));
  EXPECT_TRUE(log->ContainsSubstring("no action preset"));
}

TEST_F(ActionCameraTest, HitReceiverPlacesItsEffectOnlyWithAction) {
  auto spark = std::make_shared<Prefab>();
  // The prefab is built in memory, with a name as its only content, so no asset has to be loaded.
  spark->root = Json{{"name", "Spark"}};
  spark->file = "spark";
  for (bool action : {false, true}) {
    SCOPED_TRACE(action ? "with action" : "without action");
    GameObject* target = Box("Target", {0, 1, 20}, {1, 1, 1}, true);
    auto* receiver = target->AddComponent<AS_BulletHiter>();
    receiver->HitParticle = spark;
    receiver->HasAction = action;
    receiver->ParticleSticky = true;
    receiver->DecayDuration = 0.5f;
    FlyUntilStruck(Fire(Muzzle({0, 1, 0}, {0, 1, 20})));
    EXPECT_EQ(receiver->hitCount, 1);
    GameObject* fx = receiver->lastEffect;
    EXPECT_EQ(fx != nullptr, action);
    if (fx) {
      EXPECT_EQ(fx->transform()->parent(), target->transform()) << "sticks to the struck object";
      // The target is 1 unit deep around z 20, so the bullet strikes its near face at 19.5.
      EXPECT_NEAR(fx->transform()->position().z, 19.5f, 0.01f);
      Real(0.6f);
      // Read through lastEffect again because fx is a plain pointer to an object that has been
      // destroyed by now.
      EXPECT_EQ(receiver->lastEffect.Get(), nullptr) << "gone after DecayDuration";
    }
    // Both passes put a target in the same place, so the first must be gone before the next shot.
    Object::DestroyImmediate(target);
    Frames(2);
  }
}

TEST_F(ActionCameraTest, HitEffectPoolRecyclesTheOldestAndExpires) {
  GameObject* go = Make("Pool");
  // Kept inactive until its fields are set, so the pool does not start up with default values for
  // size and lifetime.
  go->SetActive(false);
  auto* pool = go->AddComponent<HitEffectPool>();
  pool->poolSize = 2;
  pool->lifeTime = 1.0f;
  go->SetActive(true);
  GameObject* a = pool->Get();
  a->SetActive(true);
  // A frame between the two activations gives them different ages, which makes a the oldest
  // without a tie.
  Frames(1);
  GameObject* b = pool->Get();
  EXPECT_NE(a, b);
  b->SetActive(true);
  Frames(1);
  GameObject* c = pool->Get();
  EXPECT_EQ(c, a) << "all busy: the one active longest";
  // A recycled object comes back switched off, so the caller activates it again just as with a
  // fresh one.
  EXPECT_FALSE(c->activeSelf());
  c->SetActive(true);
  Real(1.1f);
  EXPECT_EQ(pool->ActiveCount(), 0);
  // Expired effects are only deactivated and stay in the pool for reuse.
  EXPECT_EQ(pool->Size(), 2);
}

}  // namespace
}  // namespace sniper::test
