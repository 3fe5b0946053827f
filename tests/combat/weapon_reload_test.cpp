// Reloads: magazine and shell by shell, their refusals and cancellations.
#include "levels/BulletTime.h"
#include "tests/combat/weapon_fixture.h"

namespace sniper::test {
namespace {

// The bullet-time coordinator as the reload sees it: it counts the requests
// to bring the off-screen indicators and the outlines back.
class CountingCoordinator : public Behaviour, public BulletTime {
 public:
  int reactivations = 0;
  void Awake() override { SetCurrent(this); }
  void OnDestroy() override { Withdraw(this); }
  void StartBulletTime() override {}
  void AddEnemyHealthBar(GameObject*) override {}
  void ReactivateIndicatorsAndOutline() override { ++reactivations; }
};

class WeaponReloadTest : public WeaponTest {
 protected:
  // A step equal to the clip size makes this a magazine gun, which reloads in one go. Set the
  // counts before ReadyGun or PressReload, since both run with whatever is in the weapon.
  void Magazine(int clip, int left, int reserve) {
    weapon->bulletsPerClip = weapon->bulletsToReload = clip;
    weapon->bulletsLeft = left;
    weapon->ammo = reserve;
    weapon->maxAmmo = 999;
  }
  // A step smaller than the clip makes the gun load shell by shell, perStep at a time.
  void Shells(int clip, int left, int perStep, int reserve) {
    weapon->bulletsPerClip = clip;
    weapon->bulletsToReload = perStep;
    weapon->bulletsLeft = left;
    weapon->ammo = reserve;
    weapon->maxAmmo = 999;
  }
  // Returns right after the frame that saw the press, so callers can check what the reload did at
  // once. The release is seen only in the next frame they run.
  void PressReload() {
    Hold("Reload");
    Frames(1);
    Release("Reload");
  }
};

// Every reload step starts by bringing the indicators and outlines back, even
// one that then ends at once.
TEST_F(WeaponReloadTest, EveryReloadStepBringsTheIndicatorsAndOutlinesBack) {
  auto* coordinator = Make("Bullet Time")->AddComponent<CountingCoordinator>();
  ASSERT_EQ(BulletTime::Current(), coordinator);
  Magazine(30, 12, 100);
  ReadyGun();
  PressReload();
  EXPECT_EQ(coordinator->reactivations, 1) << "a magazine reload is one step";
  Advance(weapon->reloadTime + 0.1);
  EXPECT_EQ(coordinator->reactivations, 1);

  coordinator->reactivations = 0;
  Shells(8, 6, 1, 20);
  PressReload();
  Advance(3 * weapon->reloadTime + 0.2);
  EXPECT_EQ(weapon->bulletsLeft, 8);
  // Two shells, each a step, and the step that finds the gun full.
  EXPECT_EQ(coordinator->reactivations, 3);
}

// The transfer is limited by both the room in the clip and the reserve. With 12 of 30 loaded, a
// reserve of 10 gives 22 and 0, while a reserve of 100 gives up 18 and leaves 82.
TEST_F(WeaponReloadTest, AMagazineReloadMovesWhatTheReserveHasAfterReloadTime) {
  struct Case {
    int clip, left, reserve, leftAfter, reserveAfter;
  };
  for (Case c : {Case{30, 12, 10, 22, 0}, Case{30, 12, 100, 30, 82}, Case{30, 0, 30, 30, 0}}) {
    SCOPED_TRACE(testing::Message() << c.left << "/" << c.reserve);
    Magazine(c.clip, c.left, c.reserve);
    // The first case draws the gun; later cases find it active and only change its counts.
    if (!weaponObj->activeSelf()) ReadyGun();
    PressReload();
    EXPECT_TRUE(sights->reloading);
    // Stops just short of the end to show that no round moves early; the next 0.2 seconds cross
    // it.
    Advance(weapon->reloadTime - 0.1);
    EXPECT_EQ(c.left, weapon->bulletsLeft);
    Advance(0.2);
    EXPECT_FALSE(sights->reloading);
    EXPECT_EQ(c.leftAfter, weapon->bulletsLeft);
    EXPECT_EQ(c.reserveAfter, weapon->ammo);
  }
}

// Starting from 5 of 8, the shells arrive at t0, t0 + reloadTime and t0 + 2 * reloadTime, taking
// three from the reserve of 20.
TEST_F(WeaponReloadTest, ShellsGoInOneAtOnceThenOneEveryReloadTimeAndTheLastClosesTheGun) {
  Shells(8, 5, 1, 20);
  ReadyGun();
  const float t0 = Time::time();
  PressReload();
  EXPECT_EQ(6, weapon->bulletsLeft);  // the first shell at once
  // The extra 0.02 carries over, so the next Advance also ends just past its shell.
  Advance(weapon->reloadTime + 0.02);
  EXPECT_EQ(7, weapon->bulletsLeft);
  EXPECT_EQ(weapon->reloadSnd, weapon->otherfx->clip);
  EXPECT_TRUE(sights->reloading);
  Advance(weapon->reloadTime);
  EXPECT_EQ(8, weapon->bulletsLeft);
  EXPECT_EQ(17, weapon->ammo);
  // The third shell closes the gun: the last sound and the closing motion.
  EXPECT_EQ(weapon->reloadLastSnd, weapon->otherfx->clip);
  EXPECT_FALSE(sights->reloading);
  EXPECT_NEAR(weapon->reloadLastStartTime, t0 + 2 * weapon->reloadTime, 0.05);
  EXPECT_TRUE(weapon->lastReload);
  Advance(weapon->reloadTime + 0.1);
  EXPECT_EQ(0, weapon->bulletsReloaded);  // the follow-up step found the gun full
  EXPECT_EQ(17, weapon->ammo);
}

// Only one shell fits, so the reserve falls from 20 to 19, but bulletsReloaded grows by the step
// of 2.
TEST_F(WeaponReloadTest, AStepLargerThanWhatIsMissingFillsTheMagazineAndCountsTheWholeStep) {
  Shells(8, 7, 2, 20);
  ReadyGun();
  PressReload();
  EXPECT_EQ(8, weapon->bulletsLeft);
  EXPECT_EQ(19, weapon->ammo);
  EXPECT_EQ(2, weapon->bulletsReloaded);
}

TEST_F(WeaponReloadTest, NoReloadInTheLevelsFirstSecondsWhileSprintingHardOrWithAFullMagazine) {
  Magazine(30, 10, 100);
  StartWeapon();  // within the first two seconds
  // Starting the coroutine directly bypasses the button handling, so it is Reload itself that
  // refuses.
  weapon->StartCoroutine("Reload", weapon->Reload());
  EXPECT_FALSE(sights->reloading);

  Advance(2.1);
  Draw();
  Advance(1);
  // With the walker off, its own update can't overwrite the sprint flag set here.
  walker->SetEnabled(false);
  walker->sprintActive = true;
  weapon->vertical = 1;
  weapon->StartCoroutine("Reload", weapon->Reload());
  EXPECT_FALSE(sights->reloading);
  walker->sprintActive = false;

  weapon->bulletsLeft = 30;
  PressReload();
  EXPECT_FALSE(sights->reloading);
}

TEST_F(WeaponReloadTest, ReloadingAlwaysLeavesTheScope) {
  Magazine(30, 10, 100);
  ReadyGun();
  fps->zoomed = true;
  PressReload();
  // One frame is enough: the scope is left when the reload begins, not when it ends.
  EXPECT_FALSE(fps->zoomed);
}

TEST_F(WeaponReloadTest, SprintingCancelsAReloadAndKeepsAMagazineThatWasMoreThanHalfIn) {
  struct Case {
    float before;  // seconds of reload before the sprint
    int leftAfter, reserveAfter;
  };
  const float reloadTime = 1.75f;
  // At 0.7 of the reload time, 1.225 seconds in, the 20 missing rounds are credited: 30 loaded and
  // 80 in reserve. At 0.3, 0.525 seconds in, nothing moves.
  for (Case c : {Case{reloadTime * 0.7f, 30, 80}, Case{reloadTime * 0.3f, 10, 100}}) {
    SCOPED_TRACE(c.before);
    Magazine(30, 10, 100);
    weapon->reloadTime = reloadTime;
    if (!weaponObj->activeSelf()) ReadyGun();
    walker->SetEnabled(false);
    // The ready posture first, so the button's sprint-reload mark is cleared.
    Frames(1);
    weapon->StartCoroutine("Reload", weapon->Reload());
    ASSERT_TRUE(sights->reloading);
    Advance(c.before);
    // The walker is disabled, so the test must supply both the sprint state and the forward input
    // on the walker and the weapon.
    walker->sprintActive = walker->moving = true;
    weapon->vertical = walker->inputY = 1;
    Frames(1);
    EXPECT_FALSE(sights->reloading);
    EXPECT_EQ(c.leftAfter, weapon->bulletsLeft);
    EXPECT_EQ(c.reserveAfter, weapon->ammo);
    Advance(reloadTime);  // the stopped sequence adds nothing later
    EXPECT_EQ(c.leftAfter, weapon->bulletsLeft);
    // Ends the sprint and runs a frame with it off, so the next case can start its reload.
    walker->sprintActive = walker->moving = false;
    weapon->vertical = walker->inputY = 0;
    Frames(1);
  }
}

TEST_F(WeaponReloadTest, AnEmptyMagazineReloadsByItselfAndAnEmptyGunClicksOncePerPress) {
  // One round is loaded, so a single shot empties the clip and the reload starts without the
  // button. The 5 in reserve then fill half of the clip of 10.
  Magazine(10, 1, 5);
  weapon->fireRate = 0.1f;
  ReadyGun();
  Hold("Fire");
  Frames(2);
  Release("Fire");
  EXPECT_EQ(0, weapon->bulletsLeft);
  Advance(0.3);
  EXPECT_TRUE(sights->reloading);
  Advance(weapon->reloadTime);
  EXPECT_EQ(5, weapon->bulletsLeft);
  EXPECT_EQ(0, weapon->ammo);

  // With clip and reserve both empty no reload can follow, which leaves only the click.
  weapon->bulletsLeft = 0;
  AudioSource* other = weapon->otherfx;
  // Earlier sounds are already in the list, so clicks are counted from this size.
  const size_t before = other->oneShots().size();
  Hold("Fire");
  Frames(30);
  EXPECT_EQ(before + 1, other->oneShots().size());
  Release("Fire");
  // The weapon needs a frame with the button up before the next hold counts as a new press.
  Frames(1);
  Hold("Fire");
  Frames(5);
  EXPECT_EQ(before + 2, other->oneShots().size());
}

}  // namespace
}  // namespace sniper::test
