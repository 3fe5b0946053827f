// Shot effects at the muzzle: the flash and its light, their fading, muzzle
// smoke in front of the camera or at the third-person body, the water tint,
// the third-person wait, and barrel smoke after a string of shots.
#include <cmath>

#include "tests/combat/effects_fixture.h"

namespace sniper::test {
namespace {

// Fires the rig's gun and compares its flash, muzzle light and smoke with the expected timing,
// colour and place. Tests set the weapon's fields, call ReadyGun, fire with FireOnce or a held
// trigger, then step frames and look again. Smoke is measured by counting particles, which outlive
// the tests, so a count is the total emitted since the last Clear. Tests that repeat with other
// settings put the weapon away at the end of a pass, so the next ReadyGun starts from an inactive
// weapon.
class EffectsFlashTest : public EffectsTest {};

// One fire mode with the fade rate the weapon must choose for it.
struct FadeCase {
  bool semiAuto;
  float reduction;  // flash alpha lost per second
};
// A fresh weapon per fire mode: the fade rate is chosen at set-up.
class EffectsFlashFadeTest : public EffectsTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(EffectsFlashFadeTest, FlashShowsForItsFadeTimeThenHidesAndTheLightFollows) {
  const FadeCase c = GetParam();
  weapon->semiAuto = c.semiAuto;
  ReadyGun();
  ASSERT_FALSE(flashRenderer->enabled()) << "the flash is hidden until the first shot";
  ASSERT_FALSE(light->enabled());
  FireOnce();
  const float shotTime = Time::time();
  ASSERT_FLOAT_EQ(c.reduction, weapon->muzzleFlashReduction);
  // The starting alpha may be anything from 0.4 to 0.5, so the number of visible frames is worked
  // out from the value read here and not from a constant.
  const Color tint = FlashTint();
  EXPECT_TRUE(flashRenderer->enabled());
  EXPECT_EQ(1.0f, tint.r);
  EXPECT_EQ(1.0f, tint.g);
  EXPECT_EQ(1.0f, tint.b);
  EXPECT_GE(tint.a, 0.4f);
  EXPECT_LE(tint.a, 0.5f);
  EXPECT_TRUE(light->enabled());
  EXPECT_FLOAT_EQ(8.0f, light->intensity);

  // Frame by frame: the flash is visible until its alpha is spent; the light
  // holds for muzzleLightDelay, then drops at muzzleLightReduction per second.
  const int showFrames = static_cast<int>(std::ceil(tint.a / (c.reduction * frameStep)));
  // The light starts at 8, so 8 / muzzleLightReduction is the time it needs to reach zero once the
  // delay is over.
  const float lightOff = weapon->muzzleLightDelay + 8.0f / weapon->muzzleLightReduction;
  // With a start alpha of 0.45 and a step of 1/60 s, a rate of 3.5 takes 7.7 steps, rounded up to
  // 8: visible for k = 1 to 7, hidden from 8. A rate of 6.5 takes 4.2 steps, so it is hidden from
  // 5.
  for (int k = 1; k <= 20; ++k) {
    Frames(1);
    const float since = Time::time() - shotTime;
    SCOPED_TRACE(Str("frame ", k, " after the shot"));
    EXPECT_EQ(k < showFrames, flashRenderer->enabled());
    if (k < showFrames) {
      EXPECT_NEAR(tint.a - k * c.reduction * frameStep, FlashTint().a, 1e-4);
    }
    if (since <= weapon->muzzleLightDelay) {
      EXPECT_TRUE(light->enabled());
      EXPECT_FLOAT_EQ(8.0f, light->intensity);
    } else if (since > lightOff + frameStep) {
      // Required only one frame past the computed end, because the light can change only on a
      // frame. In the window before that it may be on or off, but if on it must already be dimmer
      // than 8.
      EXPECT_FALSE(light->enabled());
    } else if (light->enabled()) {
      EXPECT_LT(light->intensity, 8.0f);
    }
  }
}
INSTANTIATE_TEST_SUITE_P(FireModes, EffectsFlashFadeTest,
                         ::testing::Values(FadeCase{true, 3.5f}, FadeCase{false, 6.5f}));

TEST_F(EffectsFlashTest, EachShotTurnsTheFlashAboutItsOwnForwardAxis) {
  ReadyGun();
  Quat previous = flashObj->transform()->localRotation();
  int changed = 0;
  for (int shot = 0; shot < 4; ++shot) {
    FireOnce();
    const Quat r = flashObj->transform()->localRotation();
    // A turn about the z axis leaves the forward vector where it was, so any tilt of the flash
    // shows up here.
    ExpectNear(Vector3::forward, r * Vector3::forward, 1e-4f, "the flash keeps facing along the barrel");
    // The absolute value is needed because q and -q are the same rotation. A dot product below
    // 0.9999 means a turn of more than about 1.6 degrees.
    if (std::fabs(glm::dot(r, previous)) < 0.9999f) ++changed;
    previous = r;
    Advance(0.25);
  }
  // Three of four, because a random turn may by chance land close to the previous one.
  EXPECT_GE(changed, 3) << "the flash should take a new random turn with each shot";
}

TEST_F(EffectsFlashTest, UnderWaterTheFlashTakesTheWaterTintWithoutLightOrSmoke) {
  inventory->waterMuzzleFlashColor = Color(0.2f, 0.5f, 0.9f, 1.0f);
  for (bool underwater : {false, true}) {
    SCOPED_TRACE(underwater ? "holding breath" : "in the air");
    walker->holdingBreath = underwater;
    ReadyGun();
    // Particles live 1000 s in this rig, so without this the second pass would still count the
    // three from the first.
    muzzleSmoke->Clear();
    FireOnce();
    const Color tint = FlashTint();
    EXPECT_TRUE(flashRenderer->enabled());
    EXPECT_FLOAT_EQ(underwater ? 0.2f : 1.0f, tint.r);
    EXPECT_FLOAT_EQ(underwater ? 0.5f : 1.0f, tint.g);
    EXPECT_FLOAT_EQ(underwater ? 0.9f : 1.0f, tint.b);
    EXPECT_GE(tint.a, 0.4f);
    EXPECT_EQ(!underwater, light->enabled());
    EXPECT_EQ(underwater ? 0 : 3, muzzleSmoke->particleCount());
    Advance(0.5);
    weaponObj->SetActive(false);
  }
}

TEST_F(EffectsFlashTest, MuzzleSmokeStandsInFrontOfTheCameraAndCentresWhenZoomed) {
  weapon->muzzleSmokeAlpha = 0.3f;
  for (bool zoomed : {false, true}) {
    SCOPED_TRACE(zoomed ? "zoomed" : "hip");
    ReadyGun();
    fps->zoomed = zoomed;
    // Gives the weapon a frame with the new zoom state before the shot.
    Frames(1);
    muzzleSmoke->Clear();
    FireOnce();
    ASSERT_EQ(3, muzzleSmoke->particleCount()) << "the emission rate is the count per shot";
    // Zooming drops only the sideways and vertical parts: the offset (0.1, -0.08, 0.4) puts hip
    // smoke right of and below the view axis, while zoomed smoke keeps just the 0.4 along the aim.
    const Vec3 expected = InFrontOfCamera(weapon->muzzleSmokeOffset, !zoomed);
    for (const Particle& p : muzzleSmoke->particles()) ExpectNear(expected, muzzleSmoke->WorldPosition(p), 1e-4f, "smoke");
    const Color smokeTint = muzzleSmoke->GetComponent<Renderer>()->material()->GetColor("_TintColor");
    EXPECT_FLOAT_EQ(0.3f, smokeTint.a);
    fps->zoomed = false;
    Advance(0.5);
    weaponObj->SetActive(false);
  }
}

TEST_F(EffectsFlashTest, ThirdPersonUsesTheBodysFlashAndMuzzlePointWithoutTheLight) {
  ReadyGun();
  ThirdPerson(true);
  Frames(1);
  // The rig gives this flash a tilted pose, Euler (10, 20, 0), so its axis is compared with the
  // one before the shot and not with plain forward.
  const Quat before = tpFlashRenderer->transform()->localRotation();
  muzzleSmoke->Clear();
  FireOnce();
  EXPECT_TRUE(tpFlashRenderer->enabled());
  EXPECT_FALSE(flashRenderer->enabled());
  EXPECT_FALSE(light->enabled()) << "no muzzle light in third-person view";
  EXPECT_GE(tpFlashRenderer->material()->GetColor("_TintColor").a, 0.4f);
  // Turned about its own z axis, on top of the pose the body gave it.
  const Quat after = tpFlashRenderer->transform()->localRotation();
  ExpectNear(before * Vector3::forward, after * Vector3::forward, 1e-4f, "third-person flash axis");
  ASSERT_EQ(3, muzzleSmoke->particleCount());
  ExpectNear(tpPoint->position(), muzzleSmoke->WorldPosition(muzzleSmoke->particles()[0]), 1e-4f, "smoke");
}

TEST_F(EffectsFlashTest, ThirdPersonEffectsWaitUntilTheBodyShowsTheWeapon) {
  ReadyGun();
  ThirdPerson(true);
  weapon->muzzActive = false;
  weapon->spawnShell = true;
  Frames(1);
  muzzleSmoke->Clear();
  FireOnce();
  // The shot has been fired, yet flash, smoke and shell must all stay held back for as long as
  // muzzActive is false.
  Frames(5);
  EXPECT_FALSE(tpFlashRenderer->enabled());
  EXPECT_EQ(0, muzzleSmoke->particleCount());
  EXPECT_EQ(0, pool->InUse(kShellSlot));
  weapon->muzzActive = true;
  // There is no second trigger pull: the flash, three particles and one shell that appear now
  // belong to the shot that waited.
  Frames(1);
  EXPECT_TRUE(tpFlashRenderer->enabled());
  EXPECT_EQ(3, muzzleSmoke->particleCount());
  EXPECT_EQ(1, pool->InUse(kShellSlot));
}

// ---- barrel smoke -----------------------------------------------------------

class EffectsBarrelSmokeTest : public EffectsTest {
 protected:
  // Barrel-smoke particles emitted so far (they never die in these tests).
  int Smoke() const { return barrelSmoke->particleCount(); }
};

TEST_F(EffectsBarrelSmokeTest, SmokesOnlyForTheDurationPastTheFirstWait) {
  struct Case {
    float duration;
    int minFrames, maxFrames;  // frames that emit, one particle each
  };
  // The clock starts before the 0.45 s wait: 0.35 s smokes not at all.
  for (Case c : {Case{0.35f, 0, 0}, Case{1.0f, 32, 34}}) {
    SCOPED_TRACE(c.duration);
    weapon->barrelSmokeDuration = c.duration;
    ReadyGun();
    barrelSmoke->Clear();
    FireOnce();
    EXPECT_TRUE(weapon->barrelSmokeActive);
    Advance(0.4);
    EXPECT_EQ(0, Smoke()) << "nothing during the first 0.45 s";
    Advance(1.0);
    // With a duration of 1.0 s, 0.55 s remain after the 0.45 s wait, which is 33 frames at 60 per
    // second; the limits allow one either way.
    EXPECT_GE(Smoke(), c.minFrames);
    EXPECT_LE(Smoke(), c.maxFrames);
    EXPECT_FALSE(weapon->barrelSmokeActive);
    // With no smoke emitted there is no position to check.
    if (c.maxFrames > 0)
      ExpectNear(InFrontOfCamera(weapon->barrelSmokeOffset, true), barrelSmoke->transform()->position(), 1e-4f,
                 "barrel smoke");
    weaponObj->SetActive(false);
  }
}

TEST_F(EffectsBarrelSmokeTest, OneSequenceAtATimeFromTheFirstShotOfTheString) {
  weapon->barrelSmokeShots = 0;
  weapon->barrelSmokeDuration = 1.0f;
  ReadyGun();
  FireOnce();
  const float first = Time::time();
  Advance(0.5);
  // At 0.5 s, while the first sequence runs until 1.0 s. A sequence of its own would last until
  // about 1.5 s.
  FireOnce();  // inside the running sequence: no second one
  Advance(0.3);
  ASSERT_GT(Smoke(), 0);
  while (Time::time() < first + 1.0f + 2 * frameStep) Frames(1);
  const int atEnd = Smoke();
  EXPECT_FALSE(weapon->barrelSmokeActive);
  // Reaches about 1.8 s after the first shot, past the point where a second sequence would have
  // emitted, so an unchanged count rules it out.
  Advance(0.8);
  EXPECT_EQ(atEnd, Smoke()) << "a second sequence kept smoking after the first ended";
  EXPECT_LE(atEnd, 34) << "two sequences emitted side by side";
  FireOnce();  // the next shot may start it again
  EXPECT_TRUE(weapon->barrelSmokeActive);
  // Longer than the 0.45 s wait, so a restarted sequence has had time to emit.
  Advance(0.7);
  EXPECT_GT(Smoke(), atEnd);
}

TEST_F(EffectsBarrelSmokeTest, StartsOnceTheStringReachesBarrelSmokeShots) {
  weapon->barrelSmokeShots = 3;
  weapon->barrelSmokeDuration = 1.0f;
  ReadyGun();
  for (int shot = 1; shot <= 3; ++shot) {
    FireOnce();
    // The flag is not enough here: the coroutine itself must start with the third shot and not
    // before.
    EXPECT_EQ(shot >= 3, weapon->IsCoroutineRunning("BarrelSmoke")) << "after shot " << shot;
    Advance(0.25);  // within fireRate + 0.2 s: the same string
  }
}

TEST_F(EffectsBarrelSmokeTest, PausesWhileTheGunKeepsFiringAndResumesBetweenShots) {
  weapon->semiAuto = false;
  weapon->fireRate = 0.06f;
  // Enough rounds to keep firing without a reload: 1.2 s at 0.06 s a shot uses about 20.
  weapon->bulletsPerClip = weapon->bulletsToReload = weapon->bulletsLeft = 200;
  weapon->barrelSmokeDuration = 3.0f;
  ReadyGun();
  Hold("Fire");
  // Well past the 0.45 s wait, so the zero count below comes from the firing and not from the
  // wait.
  Advance(1.2);
  ASSERT_TRUE(weapon->barrelSmokeActive);
  EXPECT_EQ(0, Smoke()) << "smoke while the gun was still firing";
  Release("Fire");
  Advance(0.3);
  const int between = Smoke();
  // 0.3 s is 18 frames at 60 per second; 15 leaves a few for the pause to lift after the last
  // shot.
  EXPECT_GE(between, 15);
  Hold("Fire");
  // Smoke may still appear until the next shot goes off, so the count to hold is taken after two
  // frames.
  Frames(2);
  const int firing = Smoke();
  Advance(0.4);
  EXPECT_EQ(firing, Smoke()) << "the pause must come back with the next shots";
  Release("Fire");
  Advance(0.2);
  EXPECT_GT(Smoke(), firing);
}

TEST_F(EffectsBarrelSmokeTest, AnOffhandThrowEndsTheSmoke) {
  weapon->barrelSmokeDuration = 2.0f;
  ReadyGun();
  FireOnce();
  Advance(0.7);
  ASSERT_GT(Smoke(), 0);
  inventory->offhandThrowActive = true;
  Frames(1);
  const int atThrow = Smoke();
  EXPECT_FALSE(weapon->barrelSmokeActive);
  // Still inside the 2 s duration, so without the throw the smoke would have gone on.
  Advance(0.5);
  EXPECT_EQ(atThrow, Smoke());
}

TEST_F(EffectsBarrelSmokeTest, PuttingTheWeaponAwayMidSmokeLetsItSmokeAgainWhenDrawn) {
  weapon->barrelSmokeDuration = 2.0f;
  ReadyGun();
  FireOnce();
  // Short enough for the muzzle light to be still on and the smoke sequence still in its first
  // wait.
  Advance(0.05);
  ASSERT_TRUE(weapon->barrelSmokeActive);
  ASSERT_TRUE(light->enabled());
  weaponObj->SetActive(false);
  // Checked without running a frame: the light must go out as the weapon is switched off.
  EXPECT_FALSE(light->enabled()) << "the muzzle light stayed on with the weapon put away";
  weaponObj->SetActive(true);
  Draw();
  Advance(weapon->readyTime + 0.05);
  FireOnce();
  // An active flag left over from the interrupted sequence would block this one, as only one may
  // run at a time.
  EXPECT_TRUE(weapon->IsCoroutineRunning("BarrelSmoke"));
}

}  // namespace
}  // namespace sniper::test
