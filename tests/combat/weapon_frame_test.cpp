// Set-up and the frame tick: clamps, melee counters, drawing, fire-mode
// cycling, the empty click's wait for the idle motion, the bow draw, sound
// pitch in slow motion and the flash fade.
#include "platform/render/MeshRenderer.h"
#include "tests/combat/weapon_fixture.h"

namespace sniper::test {
namespace {

class WeaponFrameTest : public WeaponTest {};

TEST_F(WeaponFrameTest, SetUpClampsTheTemplatesCountsAndFillsAMeleeWeapon) {
  struct Case {
    const char* name;
    float meleeSwingDelay;
    int left, clip, ammo, maxAmmo, toReload;
    int leftAfter, ammoAfter, toReloadAfter;
  };
  for (Case c : {Case{"gun over its magazine", 0, 40, 30, 1200, 999, 50, 30, 999, 30},
                 Case{"gun below zero", 0, -3, 30, -5, 999, 30, 0, 0, 30},
                 Case{"melee weapon", 0.4f, 0, 1, 0, 0, 1, 1, 0, 1}}) {
    SCOPED_TRACE(c.name);
    GameObject* go = Make(c.name);
    go->SetActive(false);
    go->transform()->SetParent(holder->transform(), false);
    auto* w = go->AddComponent<WeaponBehavior>();
    w->weaponMesh = Make("m");
    w->meleeSwingDelay = c.meleeSwingDelay;
    w->bulletsLeft = c.left;
    w->bulletsPerClip = c.clip;
    w->ammo = c.ammo;
    w->maxAmmo = c.maxAmmo;
    w->bulletsToReload = c.toReload;
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(c.leftAfter, w->bulletsLeft);
    EXPECT_EQ(c.ammoAfter, w->ammo);
    EXPECT_EQ(c.toReloadAfter, w->bulletsToReload);
    // The shot sound and the first automatic-fire source are one source.
    EXPECT_EQ(w->firefx.Get(), w->autoFireAsource1.Get());
    EXPECT_EQ(sources[0], w->firefx.Get());
    EXPECT_EQ(sources[1], w->otherfx.Get());
    EXPECT_EQ(sources[2], w->autoFireAsource2.Get());
    go->SetActive(false);
  }
}

// The weapon's ray starts at the camera after the camera moved, carried by
// the player or by its pivot.
TEST_F(WeaponFrameTest, TheWeaponRayFollowsTheCamera) {
  StartWeapon();
  Frames(1);
  struct Move {
    const char* what;
    Transform* moved;
  };
  for (const Move& m : {Move{"the player", player->transform()}, Move{"the pivot", camObj->transform()->parent()}}) {
    SCOPED_TRACE(m.what);
    const Vec3 before = weapon->weaponRay.origin;
    m.moved->SetPosition(m.moved->position() + Vec3(3, 0, -2));
    Frames(1);
    const Vec3 moved = weapon->weaponRay.origin - before;
    EXPECT_NEAR(moved.x, 3, 0.05f);
    EXPECT_NEAR(moved.z, -2, 0.05f);
  }
}

TEST_F(WeaponFrameTest, AMeleeWeaponNeverShowsTheAmmunitionCounters) {
  GameObject* counter = Make("Ammo");
  auto* text = counter->AddComponent<Text>();
  counter->AddComponent<AmmoText>();
  fps->ammoUiObj = counter;
  weapon->meleeSwingDelay = 0.3f;
  StartWeapon();
  Advance(2.1);
  Draw();
  EXPECT_FALSE(text->enabled());
  weapon->meleeSwingDelay = 0;
  Draw();
  EXPECT_TRUE(text->enabled());
}

TEST_F(WeaponFrameTest, DrawingPlaysTheReadySoundOnlyAfterTheLevelsFirstSecondsAndWhileSwitching) {
  weapon->readyTime = 0.6f;
  StartWeapon();
  const size_t sounds = weapon->otherfx->oneShots().size();
  Draw();  // within the first two seconds
  EXPECT_EQ(0, weapon->readyTimeAmt);
  Advance(2.1);
  weapon->InitializeWeapon();  // not switching
  EXPECT_EQ(0, weapon->readyTimeAmt);
  EXPECT_EQ(sounds, weapon->otherfx->oneShots().size());
  Draw();
  EXPECT_FLOAT_EQ(0.6f, weapon->readyTimeAmt);
  EXPECT_EQ(sounds + 1, weapon->otherfx->oneShots().size());
  // Back from an off-hand throw: a shorter delay and no sound (drawing
  // stops what the other source played).
  weapon->isOffhandThrow = true;
  Draw();
  EXPECT_FLOAT_EQ(0.6f * 0.4f, weapon->readyTimeAmt);
  EXPECT_FALSE(weapon->isOffhandThrow);
  EXPECT_TRUE(weapon->otherfx->oneShots().empty());
}

TEST_F(WeaponFrameTest, TheFireModeButtonCyclesTheModes) {
  struct Step {
    bool semi, burst;
  };
  auto Press = [&] {
    Hold("Fire Mode");
    Frames(1);
    Release("Fire Mode");
    Frames(1);
  };
  weapon->fireModeSelectable = true;
  weapon->semiAuto = true;
  weapon->burstAndAuto = true;
  ReadyGun();
  // semi -> burst -> automatic -> semi
  for (Step s : {Step{false, true}, Step{false, false}, Step{true, false}}) {
    Press();
    EXPECT_EQ(s.semi, weapon->semiAuto);
    EXPECT_EQ(s.burst, weapon->burstFire);
  }
  // Without burst: semi <-> automatic.
  weapon->burstAndAuto = false;
  Press();
  EXPECT_FALSE(weapon->semiAuto);
  EXPECT_FALSE(weapon->burstFire);
  EXPECT_FLOAT_EQ(6.5f, weapon->muzzleFlashReduction);
  Press();
  EXPECT_TRUE(weapon->semiAuto);
  EXPECT_FLOAT_EQ(3.5f, weapon->muzzleFlashReduction);
  // Held down, the button switches once.
  Hold("Fire Mode");
  Frames(10);
  EXPECT_FALSE(weapon->semiAuto);
  Release("Fire Mode");
  Frames(1);
}

TEST_F(WeaponFrameTest, TheEmptyClickWaitsUntilTheIdleMotionIsMostlyThrough) {
  auto* anim = weaponObj->AddComponent<Animator>();
  anim->runtimeAnimatorController = Assets::Load<AnimatorController>("anim/weapons/holder.json");
  ASSERT_TRUE(anim->runtimeAnimatorController);
  weapon->bulletsLeft = 0;
  weapon->ammo = 0;
  ReadyGun();
  anim->Play("Idle", -1, 0.0f);
  const size_t before = weapon->otherfx->oneShots().size();
  Hold("Fire");
  Frames(30);  // half of the one-second idle: no click yet
  EXPECT_EQ(before, weapon->otherfx->oneShots().size());
  Frames(15);
  EXPECT_EQ(before + 1, weapon->otherfx->oneShots().size());
}

TEST_F(WeaponFrameTest, ABowDrawnForTheFullHoldTimeReachesFullStrength) {
  weapon->fireOnRelease = true;
  weapon->doReload = false;
  weapon->ammo = 5;
  weapon->maxHoldTime = 3;
  ReadyGun();
  Hold("Fire");
  Advance(1.5);
  EXPECT_NEAR(weapon->fireHoldMult, 0.5f, 0.03f);
  EXPECT_TRUE(weapon->fireOnReleaseState);
  Advance(2.0);
  EXPECT_FLOAT_EQ(1.0f, weapon->fireHoldMult);
  // Let go: after the release time the shot is due and goes off.
  Release("Fire");
  Advance(weapon->releaseTime + 0.1);
  EXPECT_EQ(4, weapon->ammo);
}

TEST_F(WeaponFrameTest, InSlowMotionWeaponSoundsPlayAtTheReducedPitch) {
  ReadyGun();
  weapon->firePitch = 0.98f;
  Time::SetTimeScale(0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(0.5f, weapon->otherfx->pitch);
  EXPECT_FLOAT_EQ(0.49f, weapon->firefx->pitch);
  EXPECT_FLOAT_EQ(0.49f, weapon->autoFireAsource2->pitch);
}

TEST_F(WeaponFrameTest, TheMuzzleFlashFadesOutAndSwitchesOff) {
  GameObject* flash = Make("Flash");
  flash->transform()->SetParent(mesh->transform(), false);
  auto* r = flash->AddComponent<MeshRenderer>();
  weapon->muzzleFlash = flash->transform();
  weapon->semiAuto = true;
  ReadyGun();
  EXPECT_FALSE(r->enabled());  // off until a shot
  // What the flash sequence leaves behind after a shot.
  weapon->muzzleFlashColor.a = 0.5f;
  r->SetEnabled(true);
  Frames(3);
  EXPECT_NEAR(weapon->muzzleFlashColor.a, 0.5f - 3 * 3.5f / 60.0f, 1e-3f);
  EXPECT_NEAR(r->material()->GetColor("_TintColor").a, weapon->muzzleFlashColor.a, 1e-5f);
  Advance(0.3);
  EXPECT_EQ(0, weapon->muzzleFlashColor.a);
  EXPECT_FALSE(r->enabled());
}

}  // namespace
}  // namespace sniper::test

namespace sniper::test {
namespace {

// A weapon dropped into a scene without its rig: it says what is missing
// and keeps running instead of taking the frame down.
class LoneWeaponTest : public EngineFixture {};

TEST_F(LoneWeaponTest, AWeaponWithoutItsRigReportsItAndKeepsRunning) {
  GameObject* go = Make("Lone Gun");
  auto* w = go->AddComponent<WeaponBehavior>();
  Frames(3);
  EXPECT_TRUE(log->ContainsSubstring("the main camera has no CameraControl"));
  EXPECT_TRUE(log->ContainsSubstring("the player has no FPSPlayer"));
  // Every entry point copes with the missing pieces.
  w->InitializeWeapon();
  w->Fire();
  w->StartCoroutine("FireOneShot", w->FireOneShot());
  w->WeaponKick();
  w->CancelWeaponPull(true);
  w->CheckForReload();
  Frames(3);
  EXPECT_TRUE(go->activeInHierarchy());
}

}  // namespace
}  // namespace sniper::test
