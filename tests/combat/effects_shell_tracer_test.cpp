// Ejected shells from the object pool (ejection point by view, scale,
// impulse, spin, return to the pool, reuse) and tracers along each bullet.
#include <cmath>
#include <string>

#include "tests/combat/effects_fixture.h"

namespace sniper::test {
namespace {

// Switches shell ejection on before the weapon starts, so each test only has to ready the gun,
// fire and look at weapon->shell. That pointer follows the latest shot, and the pool's use count
// for the shell slot tells whether a case is still out.
class EffectsShellTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    weapon->spawnShell = true;
    weapon->shellEjectPositionZoom = ejectZoomPoint;
  }
  // Looked up afresh on each call, because a later shot can put another object in weapon->shell;
  // null while there is none.
  ShellEjection* Ejection() const { return weapon->shell ? weapon->shell->GetComponent<ShellEjection>() : nullptr; }
  Rigidbody* Body() const { return weapon->shell ? weapon->shell->GetComponent<Rigidbody>() : nullptr; }
};

TEST_F(EffectsShellTest, EjectionPointScaleAndImpulseFollowTheView) {
  struct Case {
    const char* name;
    // Zoomed alone moves the ejection to the zoom point; with deadzoneZooming as well, the hip
    // point is expected again.
    bool thirdPerson, zoomed, deadzoneZooming;
    float scaleX;
    Transform* point;  // where the shell must appear
    // Multipliers on shellScale and shellForce. In the large third-person case (4, 1, 1) * 0.65
    // gives a scale of (2.6, 0.65, 0.65), while the impulse stays unscaled.
    float scaleFactor, impulseFactor;
  };
  const Case cases[] = {
      {"hip", false, false, false, 1, ejectPoint, 1, 1},
      {"scoped", false, true, false, 1, ejectZoomPoint, 1, 1},
      {"dead-zone zoom", false, true, true, 1, ejectPoint, 1, 1},
      {"third person", true, false, false, 1, ejectTpPoint, 1.5f, 1.5f},
      {"third person, large case", true, false, false, 4, ejectTpPoint, 0.65f, 1},
  };
  ReadyGun();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThirdPerson(c.thirdPerson);
    look->dzAiming = c.deadzoneZooming;  // zoomed while dead-zone aiming
    weapon->shellScale = Vec3(c.scaleX, 1, 1);
    fps->zoomed = c.zoomed;
    Frames(1);
    FireOnce();
    Transform* point = c.point;
    GameObject* shell = weapon->shell;
    ASSERT_TRUE(shell);
    ExpectNear(point->position(), shell->transform()->position(), 1e-4f, "ejection point");
    EXPECT_EQ(weaponObj->transform(), shell->transform()->parent()) << "rides with the ejection point's parent";
    ExpectNear(Vec3(c.scaleX, 1, 1) * c.scaleFactor, shell->transform()->localScale(), 1e-5f, "scale");

    // The direction: out to the side, up and a little forward, within its random ranges.
    const Vec3 d = weapon->shellEjectDirection;
    // Each component is its setting times a random factor, so a shellSide of 1 must give between
    // 0.7 and 1.1. The bounds only work for settings that are not negative.
    EXPECT_GE(d.x, weapon->shellSide * 0.7f);
    EXPECT_LE(d.x, weapon->shellSide * 1.1f);
    EXPECT_GE(d.y, weapon->shellUp * 0.6f);
    EXPECT_LE(d.y, weapon->shellUp * 1.1f);
    EXPECT_GE(d.z, weapon->shellForward * 0.4f);
    EXPECT_LE(d.z, weapon->shellForward * 0.6f);
    // Turned into the world by the gun in first person, by the point in third.
    Transform* frame = c.thirdPerson ? point : weaponObj->transform();
    Rigidbody* body = Body();
    ASSERT_TRUE(body);
    // Impulse divided by mass is the change in speed. With a force of 2, a mass of 0.5 and a
    // direction of length 1, that is 4 m/s, or 6 m/s with the factor 1.5. The direction is not
    // normalized, so its length counts too.
    Vec3 expected = frame->TransformDirection(d) * (weapon->shellForce * c.impulseFactor / body->mass);
    expected.y -= 9.81f * Time::fixedDeltaTime();  // the step's own fall
    const Vec3 v = VelocityAfterFirstStep(body);
    // Allows 3 percent of the speed plus a fixed 0.05, which keeps slow ejections from failing on
    // rounding.
    ExpectNear(expected, v, 0.03f * glm::length(expected) + 0.05f, "ejection velocity");
    EXPECT_GT(glm::length(body->angularVelocity), 0.5f) << "the case should spin";

    fps->zoomed = false;
    look->dzAiming = false;
    ThirdPerson(false);
    Advance(0.3);
  }
}

TEST_F(EffectsShellTest, ShellKnowsItsWeaponAndGoesBackToThePoolAfterItsDuration) {
  // The two times are apart so that each stage can be seen: at 0.5 s the case has left the gun
  // (0.3 s) but not expired (1 s), and at 1.1 s it has expired.
  weapon->shellDuration = 1;
  inventory->shellParentTime = 0.3f;
  ReadyGun();
  ASSERT_EQ(0, pool->InUse(kShellSlot));
  FireOnce();
  ASSERT_EQ(1, pool->InUse(kShellSlot));
  ShellEjection* ejection = Ejection();
  ASSERT_TRUE(ejection);
  EXPECT_EQ(static_cast<Behaviour*>(weapon), ejection->WeaponBehaviorComponent.Get());
  EXPECT_EQ(weaponObj, ejection->gunObj.Get());
  EXPECT_EQ(player, ejection->playerObj.Get());
  EXPECT_EQ(fps, ejection->FPSPlayerComponent.Get());
  EXPECT_EQ(Body(), ejection->RigidbodyComponent.Get());
  EXPECT_EQ(kShellSlot, ejection->RBPoolIndex);
  EXPECT_FLOAT_EQ(0.3f, ejection->parentTime);

  Advance(0.5);  // past its time with the gun: falling free in the world
  EXPECT_EQ(poolObj->transform(), weapon->shell->transform()->parent());
  EXPECT_EQ(1, pool->InUse(kShellSlot));
  Advance(0.6);
  EXPECT_EQ(0, pool->InUse(kShellSlot)) << "the case never went back to the pool";
  // The case is switched off rather than destroyed, so weapon->shell can still be read here.
  EXPECT_FALSE(weapon->shell->activeSelf());
}

// One case in the pool: the second shot takes the first back in mid-air.
class EffectsOneShellTest : public EffectsShellTest {
 protected:
  void SetUp() override {
    // Must come before the base set-up, which prepares the scene with this count.
    shellCopies = 1;
    EffectsShellTest::SetUp();
  }
};

TEST_F(EffectsOneShellTest, AReusedCaseLeavesWithAFreshEjectionNotItsOldFall) {
  ReadyGun();
  FireOnce();
  Advance(0.5);
  // Without a clear fall first, the last check could not tell a reset velocity from one carried
  // over.
  ASSERT_LT(Body()->velocity.y, -1.0f) << "the first case should be falling by now";
  FireOnce();
  EXPECT_EQ(1, pool->InUse(kShellSlot));
  Rigidbody* body = Body();
  // Read after the second shot, since the direction is drawn at random for each ejection.
  Vec3 expected = weaponObj->transform()->TransformDirection(weapon->shellEjectDirection) * (weapon->shellForce / body->mass);
  expected.y -= 9.81f * Time::fixedDeltaTime();
  ExpectNear(expected, VelocityAfterFirstStep(body), 0.03f * glm::length(expected) + 0.05f, "second ejection");
}

TEST_F(EffectsShellTest, EjectDelayHoldsTheCaseBack) {
  weapon->shellEjectDelay = 0.3f;
  ReadyGun();
  FireOnce();
  EXPECT_EQ(0, pool->InUse(kShellSlot));
  // Looks at 0.25 s and then 0.35 s, just either side of the 0.3 s delay.
  Advance(0.25);
  EXPECT_EQ(0, pool->InUse(kShellSlot));
  Advance(0.1);
  EXPECT_EQ(1, pool->InUse(kShellSlot));
}

TEST_F(EffectsShellTest, AMissingShellSlotIsReportedOnceAndTheGunKeepsFiring) {
  weapon->shellRBPoolIndex = 7;
  ReadyGun();
  for (int shot = 0; shot < 3; ++shot) {
    FireOnce();
    Advance(0.25);
  }
  EXPECT_EQ(1, log->Count("WeaponBehavior 'Gun': the object pool has no slot 7 for shells; shells skipped"));
  EXPECT_EQ(0, pool->InUse(kShellSlot));
  // Nine particles after three shots, three for each, so no shot was cut short by the absent slot.
  EXPECT_EQ(9, muzzleSmoke->particleCount()) << "the other effects still run";
}

// ---- tracers ----------------------------------------------------------------

class EffectsTracerTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    weapon->useTracers = true;
    weapon->tracerOffset = Vec3(0.1f, -0.1f, 0.2f);
    // The two distances differ by 2.5 m, so using the wrong view's value cannot pass the 1 mm
    // match.
    weapon->tracerDist = 1.5f;
    weapon->tracerDistTp = 4.0f;
  }
  // Start points of the tracers in use, from the pool's copies.
  std::vector<Vec3> TracerStarts() const {
    std::vector<Vec3> starts;
    // Passing false leaves out inactive children, so copies waiting in the pool are not counted; a
    // line without points has no start to read.
    for (LineRenderer* line : poolObj->GetComponentsInChildren<LineRenderer>(false))
      if (line->positionCount() > 0) starts.push_back(line->GetPosition(0));
    return starts;
  }
};

TEST_F(EffectsTracerTest, TracerStartsItsDistanceAlongTheShotFromTheViewsMuzzlePoint) {
  for (bool thirdPerson : {false, true}) {
    SCOPED_TRACE(thirdPerson ? "third person" : "first person");
    ReadyGun();
    ThirdPerson(thirdPerson);
    Frames(1);
    // The counter runs on through both passes, so the shot is measured against its value just
    // before firing.
    const int drawn = effects->tracersDrawn;
    FireOnce();
    ASSERT_EQ(drawn + 1, effects->tracersDrawn);
    const Vec3 from = thirdPerson ? tpPoint->position() : InFrontOfCamera(weapon->tracerOffset, true);
    // Also read after the shot, so that it includes the spread that shot was given.
    const Vec3 along = thirdPerson ? weapon->lookDirection + weapon->direction
                                   : weapon->weaponLookDirection + weapon->direction;
    const float length = thirdPerson ? weapon->tracerDistTp : weapon->tracerDist;
    // Normalizing first makes the length a true distance, 1.5 m in first person and 4 m in third,
    // however long the summed vector is.
    const Vec3 start = from + glm::normalize(along) * length;
    bool found = false;
    for (const Vec3& s : TracerStarts()) found = found || glm::length(s - start) < 1e-3f;
    EXPECT_TRUE(found) << "no tracer starts " << length << " m along the shot";
    ThirdPerson(false);
    Advance(0.3);
    // Switched off so that ReadyGun activates and draws the gun again in the next pass.
    weaponObj->SetActive(false);
  }
}

TEST_F(EffectsTracerTest, EveryPelletDrawsItsOwnTracer) {
  weapon->projectileCount = 5;
  // A spread above zero is needed for the starts to differ; without it all five pellets would
  // share one line.
  weapon->shotSpread = 0.08f;
  ReadyGun();
  FireOnce();
  EXPECT_EQ(5, effects->tracersDrawn);
  const std::vector<Vec3> starts = TracerStarts();
  ASSERT_EQ(5u, starts.size());
  // Each along its own spread: no two pellets share a start.
  for (size_t i = 0; i < starts.size(); ++i)
    for (size_t j = i + 1; j < starts.size(); ++j) EXPECT_GT(glm::length(starts[i] - starts[j]), 1e-3f);
}

}  // namespace
}  // namespace sniper::test
