// Bullet time from the lethal shot to the restored game: what is hidden and
// given back, the three speeds of time, the kill through the body part the
// bullet strikes, the held count-down, overlapping starts, the scope rule.
#include "platform/ballistics/BallisticBullet.h"
#include "platform/core/Reflection.h"
#include "platform/render/OutlineEffect.h"
#include "platform/services/OffScreenIndicator.h"
#include "player/AS_Environment.h"
#include "tests/player/bullettime_fixture.h"

namespace sniper::test {

// The fixture header only declares the screens; the source that includes it registers them, in
// their own namespace.
SNIPER_COMPONENT(BulletTimeScreens)

namespace {

// What bullet time hides at its start and gives back at its end.
struct Shown {
  // The order matters: Now() and the expected values in the tests fill these by position, so a new
  // field has to go in at the same place in all of them.
  bool hud, weaponCamera, healthBar, indicatorCanvas, effects, indicatorStatus, attack, invulnerable, cameraInAction;
  bool operator==(const Shown&) const = default;
};

class BulletTimeFlowTest : public BulletTimeTest {
 protected:
  Shown Now(const Enemy& e) const {
    return {hud->activeSelf(),          weaponCamera->activeSelf(), healthBar->activeSelf(),
            indicatorCanvas->activeSelf(), effects->isActive,       btm->IndicatorStatus,
            e.attack->enabled(),        player->invulnerable,       actionCam->InAction};
  }
};

TEST_F(BulletTimeFlowTest, AHeadShotHidesTheGameSlowsTimeKillsAndRestoresEverything) {
  BuildScene();
  Enemy e = MakeEnemy("Enemy", 0, 40);
  // One frame lets the new components start before their state is taken as the normal one.
  Frames(1);
  const Shown normal{true, true, true, true, true, true, true, false, false};
  ASSERT_EQ(Now(e), normal);

  RayHit(e.Part("Head"));
  // The hit went to the manager as a request instead of taking the enemy's health.
  EXPECT_EQ(btm->requests, 1);
  EXPECT_GT(e.cd->hitPoints, 0) << "the ray's lethal hit is deferred to the bullet";
  EXPECT_TRUE(BulletTimeManager::isBulletTime);
  EXPECT_TRUE(log->Contains("START Hit Target Name: Head"));
  EXPECT_TRUE(log->Contains("-->Bullet Time STARTED<--"));
  EXPECT_TRUE(log->Contains("tempNpc = Enemy"));
  EXPECT_EQ(btm->tempNpc.Get(), e.ai);
  // The exact opposite of the normal state in all nine fields, and already so inside the RayHit
  // call, before another frame runs.
  EXPECT_EQ(Now(e), (Shown{false, false, false, false, false, false, false, true, true}));

  const std::vector<float> scales = RunBulletTime();
  // The whole list is compared, so a stage left out, repeated or blended through values in between
  // would fail.
  EXPECT_EQ(scales, (std::vector<float>{0.5f, 0.003f, 0.1f, 1.0f}))
      << "half speed from the shot, near standstill, a tenth after impact, then normal";
  // That is 0.00006 s. With the step left at 0.02, game time at 0.003 would need almost 7 real
  // seconds for a single physics step.
  EXPECT_FLOAT_EQ(stepAtStandstill, 0.02f * 0.003f) << "the physics step slows with time";

  EXPECT_LE(e.cd->hitPoints, 0) << "the bullet's 999 killed through the head";
  EXPECT_EQ(lc->levelsHeadshot, 1);
  EXPECT_TRUE(log->ContainsSubstring("Hit Type: Target Hit Name: Head"));
  EXPECT_EQ(pool->ActiveCount(), 1) << "an impact effect at the hit";

  EXPECT_TRUE(log->Contains("--//Bullet Time ENDED//--"));
  EXPECT_FALSE(BulletTimeManager::isBulletTime);
  EXPECT_EQ(Now(e), normal);
  EXPECT_EQ(btm->tempNpc.Get(), nullptr);
  // The red set by the fixture is gone: the overlay is left fully transparent, not put back.
  EXPECT_EQ(painImage->color, Color(0, 0, 0, 0));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_FALSE(actionCam->camera()->enabled()) << "the player's view is back";
  EXPECT_EQ(Camera::allCameras().back()->gameObject(), weaponCamera);
}

// The kill goes where the bullet lands, with that part's multiplier; the
// ray's part only decides that bullet time starts.
struct StruckCase {
  // Serves three times: where the camera is aimed, which name the log must show, and the suffix of
  // the test's name.
  const char* aimedAt;
  int headShots;
};
class StruckPartTest : public BulletTimeFlowTest, public ::testing::WithParamInterface<StruckCase> {};

TEST_P(StruckPartTest, TheKillReachesTheBodyPartTheBulletStrikes) {
  const StruckCase c = GetParam();
  BuildScene();
  Enemy e = MakeEnemy("Enemy", 0, 30);
  Frames(1);
  // The bullet flies where the camera looks. For the chest that is 0.5 m lower at 30 m, while the
  // ray's hit below is on the head in both cases.
  mainCam->transform()->LookAt(e.Part(c.aimedAt)->transform()->position());
  RayHit(e.Part("Head"));
  RunBulletTime();
  EXPECT_LE(e.cd->hitPoints, 0);
  // For the chest this is 0, although the ray had hit the head: the bullet alone decides.
  EXPECT_EQ(lc->levelsHeadshot, c.headShots);
  EXPECT_TRUE(log->ContainsSubstring(std::string("Hit Name: ") + c.aimedAt));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// Test names may hold letters and digits only, so a new part needs a name without spaces or signs.
INSTANTIATE_TEST_SUITE_P(Parts, StruckPartTest, ::testing::Values(StruckCase{"Head", 1}, StruckCase{"Chest", 0}),
                         [](const auto& info) { return std::string(info.param.aimedAt); });

TEST_F(BulletTimeFlowTest, ABulletThatStrikesNoBodyPartKillsNobody) {
  BuildScene();
  Enemy e = MakeEnemy("Enemy", 0, 40);
  Frames(1);
  RayHit(e.Part("Head"));
  // Something moves into the path after the shot.
  GameObject* crate = Make("Crate");
  // The crate's near face is at 19 m, at eye height and well before the enemy at 40 m. Bullet time
  // has already started, so only the bullet can meet it.
  crate->transform()->SetPosition({0, kEye, 20});
  crate->AddComponent<BoxCollider>()->size = Vec3(2);
  const float before = e.cd->hitPoints;
  RunBulletTime();
  EXPECT_TRUE(log->ContainsSubstring("Hit Type: Surface Hit Name: Crate"));
  // The ray's hit that was put off is dropped and not made up for, so the enemy survives a shot
  // that bullet time showed.
  EXPECT_EQ(e.cd->hitPoints, before);
  EXPECT_EQ(pool->ActiveCount(), 0) << "no impact effect off a body part";
  EXPECT_FALSE(BulletTimeManager::isBulletTime);
  EXPECT_TRUE(e.attack->enabled());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The count-down holds through bullet time; the tick it skipped comes after,
// and in the last second that tick ends the level by time.
TEST_F(BulletTimeFlowTest, TheCountDownHoldsAndTheSkippedTickCanEndTheLevel) {
  BuildScene(LevelMode::TimeTrial, 2);
  Enemy e = MakeEnemy("Enemy", 0, 40);
  Frames(1);
  // Called by hand to take the first tick, from 2 to 1, which also sets the next one going.
  lc->levelsCountDownTime();
  ASSERT_EQ(lc->levelsTime, 1);
  // Leaves about 0.1 s to the next tick, so the tick falls due during bullet time.
  Advance(0.9);
  RayHit(e.Part("Head"));
  int held = 0;
  for (int i = 0; i < 3000; ++i) {
    Frames(1);
    // Checked before the clock is, because in the frame where bullet time ends the skipped tick
    // may already have brought it to 0.
    if (!BulletTimeManager::isBulletTime) break;
    ++held;
    ASSERT_EQ(lc->levelsTime, 1) << "held at frame " << i;
  }
  // Keeps the test from passing on a bullet time too short to have held anything.
  ASSERT_GT(held, 100);
  EXPECT_TRUE(screens->calls.empty());
  EXPECT_EQ(lc->levelsTime, 0) << "the skipped tick";
  // Time for one more tick. Reaching 0 does not end the level; the tick after it does.
  Advance(1.1);
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"GameOver: You Need To Be More Fast"}));
}

TEST_F(BulletTimeFlowTest, AFreeTimeClockIsNeverHeldNorResumed) {
  BuildScene(LevelMode::FreeTime);
  Enemy e = MakeEnemy("Enemy", 0, 40);
  Frames(1);
  lc->CountLevelsTime();
  Advance(0.5);
  const int before = lc->levelsTime;
  RayHit(e.Part("Head"));
  RunBulletTime();
  EXPECT_GE(lc->levelsTime, before) << "a count-up never goes back";
  // Resuming the count-down in a level that counts up would run both clocks at once, so the
  // scheduled calls are checked by name as well as the time.
  EXPECT_FALSE(lc->IsInvoking("levelsCountDownTime"));
  EXPECT_TRUE(lc->IsInvoking("CountLevelsTime"));
}

// A second lethal shot while the first bullet flies: its bullet flies plain,
// both enemies die, bullet time ends once.
TEST_F(BulletTimeFlowTest, AStartWhileBulletTimeRunsFliesAPlainBullet) {
  BuildScene();
  Enemy a = MakeEnemy("EnemyA", 0, 40);
  // Three metres to the side, so neither bullet passes through the other's target.
  Enemy b = MakeEnemy("EnemyB", 3, 40);
  Frames(1);
  RayHit(a.Part("Head"));
  Frames(2);
  // Turned only after the first bullet has left: the second takes its direction from the new view,
  // the first keeps flying to its own enemy.
  mainCam->transform()->LookAt(b.Part("Head")->transform()->position());
  RayHit(b.Part("Head"));
  EXPECT_EQ(btm->requests, 2);
  RunBulletTime();
  // RunBulletTime watches the followed bullet alone and may return while the plain one is still in
  // the air, so this waits up to 600 frames more for it.
  for (int i = 0; i < 600 && b.cd->hitPoints > 0; ++i) Frames(1);
  EXPECT_LE(a.cd->hitPoints, 0);
  EXPECT_LE(b.cd->hitPoints, 0);
  EXPECT_EQ(log->Count("-->Bullet Time STARTED<--"), 1);
  EXPECT_EQ(log->Count("--//Bullet Time ENDED//--"), 1);
  EXPECT_FALSE(BulletTimeManager::isBulletTime);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(lc->levelsHeadshot, 2);
}

TEST_F(BulletTimeFlowTest, TwoManagersBothHandleTheEventsAndTheFirstIsTheInstance) {
  BuildScene();
  // Made while the first is active, so it must not take over the instance.
  BulletTimeManager* second = MakeManager("BulletTime2");
  EXPECT_EQ(BulletTimeManager::instance.Get(), btm);
  Enemy e = MakeEnemy("Enemy", 0, 30);
  Frames(1);
  RayHit(e.Part("Head"));
  RunBulletTime();
  EXPECT_EQ(log->Count("-->Bullet Time STARTED<--"), 2);
  EXPECT_EQ(log->Count("--//Bullet Time ENDED//--"), 2);
  EXPECT_EQ(lc->levelsHeadshot, 1) << "the second 999 finds the enemy dead";
  // The shot asks the instance only; the second manager merely reacts to the events, which is why
  // it logs a start and an end without a request.
  EXPECT_EQ(second->requests, 0);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// Scoped at the end: indicators and outline stay off.
class ScopedEndTest : public BulletTimeFlowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScopedEndTest, EndingWhileScopedLeavesIndicatorsAndOutlineOff) {
  const bool zoomed = GetParam();
  BuildScene();
  GameObject* root = Make("Indicators");
  btm->indicatorRoot = root->AddComponent<OffScreenIndicator>();
  // Indicators and outline are both switched off beforehand, so in the unscoped case it must be
  // the end of bullet time that turns them on.
  root->SetActive(false);
  auto* outline = mainCam->gameObject()->AddComponent<OutlineEffect>();
  btm->outlineEffect = outline;
  outline->SetEnabled(false);
  player->zoomed = zoomed;
  // Called without a start, since the scope rule depends only on the player's zoom at this moment.
  btm->OnBulletTimeEnd();
  EXPECT_EQ(root->activeSelf(), !zoomed);
  EXPECT_EQ(outline->enabled(), !zoomed);
}

INSTANTIATE_TEST_SUITE_P(Zoom, ScopedEndTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Scoped" : "NotScoped"); });

TEST_F(BulletTimeFlowTest, TimeIsExactlyOneAfterBulletTimeWhateverTheKitLeft) {
  BuildScene();
  // Normally noted at the start of bullet time; set by hand because this test runs only the end.
  btm->fixedStepAtStart = 0.02f;
  actionCam->TimeOwner = true;
  actionCam->TimeSet(0.37f);
  // A slow motion of 100 s would far outlast the 30 frames below, so a camera still in charge of
  // time would show in the scale.
  actionCam->Slowmotion(0.2f, 100.0f);
  btm->OnBulletTimeEnd();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
  Frames(30);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "the camera does not take time back";
}

// The kit's camera, when it does not own the time, leaves the slow physics
// step behind: the manager puts back the step it found at the start.
TEST_F(BulletTimeFlowTest, TheManagerItselfPutsThePhysicsStepBack) {
  BuildScene();
  Time::SetFixedDeltaTime(0.02f);
  // Run for the step it records, here 0.02; the hit it is given is empty.
  btm->OnBulletTimeStart(nullptr, nullptr, {}, 0.0f);
  // Set after the start, which may have changed it. The two lines below then put time in the state
  // of the near standstill, with no owner to undo it.
  actionCam->TimeOwner = false;
  Time::SetTimeScale(0.003f);
  Time::SetFixedDeltaTime(0.02f * 0.003f);
  btm->OnBulletTimeEnd();
  EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// ---- the preset's stages ----

class FollowPresetTest : public BulletTimeTest {
 protected:
  void SetUp() override {
    BulletTimeTest::SetUp();
    GameObject* go = Make("ActionCamera");
    cam = go->AddComponent<AS_ActionCamera>();
    preset = go->AddComponent<AP_BulletFollowPreset>();
    bulletObj = Make("Bullet");
    bulletObj->transform()->SetPosition({1, 2, 3});  // P; facing +z: R = +x, F = +z
  }
  // These two hide the base fixture's members of similar use: BuildScene is not called here, so
  // the base's own preset and actionCam stay null.
  AS_ActionCamera* cam = nullptr;
  AP_BulletFollowPreset* preset = nullptr;
  GameObject* bulletObj = nullptr;
};

TEST_F(FollowPresetTest, DetectionStagesSetTheCameraAndTime) {
  const Vec3 P{1, 2, 3}, R{1, 0, 0}, F{0, 0, 1};
  EXPECT_EQ(preset->AS_ActionCameraLength, 15.0f);
  preset->Shoot(bulletObj);
  EXPECT_EQ(cam->FOVTarget, 20.0f);
  EXPECT_FALSE(cam->InAction);
  EXPECT_EQ(cam->ObjectLookAt.Get(), bulletObj);
  // The camera begins at the bullet itself and moves off only at the first detection.
  EXPECT_EQ(cam->transform()->position(), P);

  preset->FirstDetected(bulletObj, nullptr, {0, 2, 50});
  EXPECT_TRUE(preset->detected);
  EXPECT_TRUE(cam->InAction && cam->Follow && cam->CollisionEnabled && cam->TimeOwner);
  // With P = (1, 2, 3) this is (2, 2, 2): one metre to the bullet's right and one behind it.
  EXPECT_EQ(cam->transform()->position(), P + R - F) << "placed at once: not detected before";
  EXPECT_EQ(cam->CameraOffset, (R - F) * 0.2f);
  EXPECT_EQ(cam->TimeDuration, 10.0f);
  EXPECT_EQ(cam->SlowTimeDuration, 3.0f);
  EXPECT_EQ(Time::timeScale(), 0.5f);

  preset->TargetDetected(bulletObj, nullptr, {0, 2, 50});
  EXPECT_EQ(cam->FOVTarget, 10.0f);
  EXPECT_EQ(cam->FOVspeed, 0.1f);
  // The offset goes from (0.2, 0, -0.2) to (0.2, 0, -1): still slightly to the right, but further
  // back.
  EXPECT_EQ(cam->CameraOffset, R * 0.2f - F);
  EXPECT_EQ(cam->SlowTimeDuration, 10.0f);
  EXPECT_EQ(Time::timeScale(), 0.003f);
  EXPECT_EQ(preset->hookCalls, 3) << "each hook ends in the base hook";
}

TEST_F(FollowPresetTest, TheImpactViewDependsOnEarlyDetection) {
  const Vec3 P{1, 2, 3}, R{1, 0, 0}, F{0, 0, 1}, hit{1, 2, 4};
  // The early round runs first on the same preset, so the second gets its far view only if that
  // detection has been forgotten.
  for (bool early : {true, false}) {
    SCOPED_TRACE(early ? "detected early" : "not detected");
    preset->Shoot(bulletObj);
    if (early) preset->FirstDetected(bulletObj, nullptr, hit);
    preset->TargetHited(bulletObj, nullptr, hit);
    EXPECT_EQ(cam->ObjectLookAt.Get(), nullptr);
    EXPECT_FALSE(cam->Follow);
    EXPECT_EQ(cam->lookAtPosition, hit);
    // Detected early, the camera stands beside the bullet at (2, 2, 3); otherwise five metres
    // before the hit, at (1, 2, -1).
    EXPECT_EQ(cam->transform()->position(), early ? P + R : hit - 5.0f * F);
    EXPECT_EQ(cam->FOVTarget, early ? cam->fovTemp : 20.0f);
    EXPECT_EQ(cam->FOVspeed, 1.0f);
    EXPECT_EQ(cam->TimeDuration, 2.0f);
    EXPECT_EQ(cam->SlowTimeDuration, 1.6f);
    EXPECT_EQ(Time::timeScale(), 0.1f);
    // Ends the action, so that the second round does not begin inside the first.
    cam->EndAction();
  }
}

TEST_F(FollowPresetTest, WithoutAnActionCameraTheHooksDoNothing) {
  // A camera exists elsewhere in the scene, but this object has none, and the preset must not pick
  // up the other one.
  GameObject* go = Make("Loose");
  auto* loose = go->AddComponent<AP_BulletFollowPreset>();
  ASSERT_EQ(loose->ActionCam.Get(), nullptr);
  // Set by hand so that a Shoot that cleared it would be noticed.
  loose->detected = true;
  loose->Shoot(bulletObj);
  loose->FirstDetected(bulletObj, nullptr, {});
  loose->TargetDetected(bulletObj, nullptr, {});
  loose->TargetHited(bulletObj, nullptr, {});
  EXPECT_TRUE(loose->detected);
  EXPECT_EQ(loose->hookCalls, 0) << "the base hooks are not called either";
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(FollowPresetTest, DelayTimeSlowAsksForSlowMotionAfterItsDelay) {
  // The arguments are the time scale, how long it lasts and the delay. The checks fall at 0.4 s
  // and 0.6 s, either side of the 0.5 s delay.
  preset->StartCoroutine("delayTimeSlow", preset->delayTimeSlow(0.25f, 5.0f, 0.5f));
  Advance(0.4);
  EXPECT_FALSE(cam->TimeOwner);
  Advance(0.2);
  EXPECT_TRUE(cam->TimeOwner);
  EXPECT_EQ(cam->timeScaleTarget, 0.25f);
  EXPECT_EQ(cam->SlowTimeDuration, 5.0f);
}

// The scene's wind carries the bullet while the environment is enabled.
TEST_F(BulletTimeTest, TheEnvironmentsWindCarriesTheBullet) {
  GameObject* wall = Make("Wall");
  // The wall is 1 m thick, so its near face is exactly 100 m from the muzzle at the origin.
  wall->transform()->SetPosition({0, 0, 100.5f});
  wall->AddComponent<BoxCollider>()->size = {50, 50, 1};
  GameObject* muzzle = Make("Muzzle");
  GameObject* props = Make("Props");
  auto* p = props->AddComponent<BulletProperties>();
  p->gravityScale = 0;
  auto* env = Make("Environment")->AddComponent<AS_Environment>();
  env->WindSpeed = {6, 0, 0};
  // The calm round comes second, so switching the environment off has to take away a wind that was
  // really in force.
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "wind" : "calm");
    env->SetEnabled(on);
    BallisticBullet* b = BallisticsSystem::Get().FireBallisticBullet(p, muzzle->transform(), nullptr);
    ASSERT_NE(b, nullptr);
    // The drift is wind speed times flight time, 100 / speed. At a speed of 300, for example, it
    // would be 6 * 100 / 300 = 2 m.
    EXPECT_NEAR(b->predictedPoint.x, on ? 6.0f * 100.0f / p->speed : 0.0f, 1e-3f);
    Object::Destroy(b->gameObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace sniper::test
