// Recoil: kick amounts by stance, the camera kick, view climb and its growth,
// no kick in third person, dead-zone aiming, and the gun-angle smoothing.
#include <cmath>

#include "tests/combat/weapon_fixture.h"

namespace sniper::test {
namespace {

// Starts the weapon and switches off the components that would change stance or camera between a
// kick and its checks.
class WeaponRecoilTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    StartWeapon();
    walker->SetEnabled(false);  // the tests set the stance
    cameraControl->SetEnabled(false);  // and read the kicked camera before it settles
  }
  // The up kick of the last WeaponKick, read back from the kicked rotation
  // (the camera starts each kick at rest).
  float UpKick() const { return -Mathf::DeltaAngle(0, Quaternion::EulerAngles(weapon->kickRotation).x); }
  // Resets the camera before the kick. Without this, the pitch of one kick would add to the next
  // and the comparisons with UpKick would fail.
  void Kick() {
    camObj->transform()->SetLocalRotation(Quaternion::Identity());
    weapon->WeaponKick();
  }
};

// Zoomed or prone kicks use 7 up and 2 sideways with a roll limit of 15. The other stances scale
// the kick by 1.75, or by 2.75 when crouched and moving, and halve the roll limit. Standing
// therefore gives 7 * 1.75 = 12.25 up.
TEST_F(WeaponRecoilTest, KickAmountsDependOnAimAndStance) {
  struct Case {
    const char* name;
    bool zoomed, prone, crouched, moving;
    float up, side, roll;
  };
  for (Case c : {Case{"zoomed", true, false, false, false, 7, 2, 15},
                 Case{"prone", false, true, false, false, 7, 2, 15},
                 Case{"standing", false, false, false, false, 7 * 1.75f, 2 * 1.75f, 7.5f},
                 Case{"crouched still", false, false, true, false, 7 * 1.75f, 2 * 1.75f, 7.5f},
                 Case{"crouched moving", false, false, true, true, 7 * 2.75f, 2 * 2.75f, 7.5f}}) {
    SCOPED_TRACE(c.name);
    fps->zoomed = c.zoomed;
    walker->prone = c.prone;
    walker->crouched = c.crouched;
    // Horizontal input alone is enough to count as moving.
    weapon->horizontal = c.moving ? 1.0f : 0.0f;
    Kick();
    EXPECT_FLOAT_EQ(c.up, weapon->kickUpAmt);
    EXPECT_FLOAT_EQ(c.side, weapon->kickSideAmt);
    EXPECT_FLOAT_EQ(c.roll, weapon->kickRollAmt);
    // The actual kick is random, between 1.5 and 2 times the up amount: 18.375 to 24.5 degrees
    // when standing. Only the bounds can be checked, with a little room for rounding.
    EXPECT_GE(UpKick(), 1.5f * c.up - 1e-3f);
    EXPECT_LE(UpKick(), 2.0f * c.up + 1e-3f);
    EXPECT_LE(std::fabs(weapon->randZkick), c.roll + 1e-4f);
  }
  fps->zoomed = false;
}

// Each kick is random, so twenty are tried. The camera's pitch and the view climb are both
// compared with the same kick's UpKick, which makes their ratios exact even though the kick
// varies.
TEST_F(WeaponRecoilTest, TheCameraTurnsATenthOfTheWayAndTheViewClimbsWithTheKick) {
  weapon->useViewClimb = true;
  for (int i = 0; i < 20; ++i) {
    // View climb adds up from kick to kick, unlike the camera that Kick resets, so each round
    // measures the difference.
    const float recoilBefore = look->recoilY;
    Kick();
    const float pitch = -Mathf::DeltaAngle(0, camObj->transform()->localEulerAngles().x);
    EXPECT_NEAR(pitch, UpKick() * 0.1f, 0.05f);
    const float climb = look->recoilY - recoilBefore;
    EXPECT_NEAR(climb, UpKick() * 0.125f, 1e-3f);
    // The bounds follow from the standing kick: 12.25 * 1.5 * 0.125 = 2.297 and 12.25 * 2 * 0.125
    // = 3.0625.
    EXPECT_GE(climb, 2.297f - 1e-3f);
    EXPECT_LE(climb, 3.0625f + 1e-3f);
  }
}

TEST_F(WeaponRecoilTest, RecoilGrowthAfterTheFirstShotsAndProneClimbing) {
  weapon->useViewClimb = true;
  weapon->useRecoilIncrease = true;
  weapon->viewClimbSide = 0;
  weapon->viewClimbRight = 0;
  struct Case {
    int bulletsJustFired;
    bool prone;
    float factor;
  };
  // The plain climb is divided by six and multiplied by the factor. A 20 degree kick after four
  // bullets climbs 20 * 0.125 / 6 * 1.2 = 0.5. Growth starts at the fifth bullet, where the
  // standing factor is 2 to the power 0.686, about 1.61; prone it stays at 0.5 even after nine.
  for (Case c : {Case{4, false, 1.2f}, Case{5, false, std::pow(2.0f, 1.2f / 1.75f)}, Case{5, true, 0.5f},
                 Case{9, true, 0.5f}}) {
    SCOPED_TRACE(testing::Message() << c.bulletsJustFired << (c.prone ? " prone" : ""));
    weapon->bulletsJustFired = c.bulletsJustFired;
    walker->prone = c.prone;
    const float before = look->recoilY;
    Kick();
    const float climb = look->recoilY - before;
    EXPECT_NEAR(climb / (UpKick() * 0.125f / 6), c.factor, 1e-3f);
  }
}

TEST_F(WeaponRecoilTest, NoKickAtAllInThirdPersonView) {
  weapon->useViewClimb = true;
  cameraControl->thirdPersonActive = true;
  const Quat before = camObj->transform()->localRotation();
  // Calls WeaponKick directly, because Kick would reset the camera and hide whether the kick had
  // turned it.
  weapon->WeaponKick();
  EXPECT_EQ(0, look->recoilY);
  EXPECT_EQ(0, look->recoilX);
  EXPECT_NEAR(Quaternion::Angle(before, camObj->transform()->localRotation()), 0, 1e-4);
  cameraControl->thirdPersonActive = false;
}

TEST_F(WeaponRecoilTest, DeadZoneAimingKeepsTheCameraKickButDropsRollAndViewClimb) {
  weapon->useViewClimb = true;
  look->dzAiming = true;
  // A marker far outside the standing roll limit of 7.5: if a roll were computed, it would
  // overwrite 123.
  weapon->randZkick = 123;
  Kick();
  EXPECT_EQ(123, weapon->randZkick);
  EXPECT_EQ(0, look->recoilY);
  EXPECT_GT(-Mathf::DeltaAngle(0, camObj->transform()->localEulerAngles().x), 0.5f);
}

TEST_F(WeaponRecoilTest, GunAnglesEaseTowardsTheirTarget) {
  weapon->gunAnglesTarget = Vec3(10, -20, 5);
  Frames(3);
  // After three frames the angle must have left zero without having reached 10, which rules out
  // both a stuck value and a jump.
  EXPECT_GT(weapon->gunAngles.x, 0.5f);
  EXPECT_LT(weapon->gunAngles.x, 9.0f);
  Advance(1.5);
  EXPECT_NEAR(weapon->gunAngles.x, 10, 0.05f);
  EXPECT_NEAR(weapon->gunAngles.y, -20, 0.05f);
  EXPECT_NEAR(weapon->gunAngles.z, 5, 0.05f);
  const Vec3 e = weaponObj->transform()->localEulerAngles();
  // The transform may report -20 degrees as 340, so the angles are compared by their shortest
  // difference.
  EXPECT_NEAR(Mathf::DeltaAngle(e.y, -20), 0, 0.1f);
}

TEST_F(WeaponRecoilTest, TheModelRollsAboutTheBarrelOnlyWhenItHasAMuzzlePoint) {
  sights->SetEnabled(false);  // the test holds the sway still
  sights->side = 0.5f;        // sway that rolls the model by 15 degrees
  Frames(5);
  // Without a muzzle point the same sway leaves the model unrolled.
  EXPECT_NEAR(Quaternion::Angle(mesh->transform()->localRotation(), Quaternion::Identity()), 0, 1e-3);

  GameObject* flash = Make("Flash");
  flash->transform()->SetParent(mesh->transform(), false);
  flash->transform()->SetLocalPosition(Vec3(0, 0.05f, 0.6f));
  weapon->muzzleFlash = flash->transform();
  // Taken while the model is still unrolled. The flash sits 0.05 above the model's origin, so a 15
  // degree roll about that origin would move it by about 0.013, well over the 0.001 allowed below.
  const Vec3 muzzleBefore = flash->transform()->position();
  Frames(5);
  EXPECT_NEAR(Mathf::DeltaAngle(0, mesh->transform()->localEulerAngles().z), 15, 0.5f);
  // Turned about the barrel: the muzzle stays where it was.
  EXPECT_LT(glm::length(flash->transform()->position() - muzzleBefore), 1e-3f);
}

}  // namespace
}  // namespace sniper::test
