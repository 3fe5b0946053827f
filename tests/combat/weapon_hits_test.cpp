// Hit resolution of first-person bullets: through walls and enemies, once
// per enemy and projectile, the dead, shotgun flesh effects and water.
#include "tests/combat/weapon_fixture.h"

namespace sniper::test {
namespace {

// Gives every test the same single-shot gun: with 20 damage, an enemy that starts at 100 hit
// points reads 80 after exactly one hit.
class WeaponHitsTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    weapon->damage = 20;
    weapon->fireRate = 0.5f;
    weapon->semiAuto = true;
    weapon->bulletsPerClip = weapon->bulletsToReload = weapon->bulletsLeft = 30;
    weapon->ammo = weapon->maxAmmo = 0;
    ReadyGun();
  }
  // Holds Fire for one frame, then runs a frame with it released, so that a second Shoot gives the
  // semi-automatic gun a new press.
  void Shoot() {
    Hold("Fire");
    Frames(1);
    Release("Fire");
    Frames(1);
  }
};

TEST_F(WeaponHitsTest, ABulletStrikesEveryEnemyOnItsPathThroughWallsAndEnemies) {
  MakeWall(Vec3(0, 1.5f, 5), Vec3(3, 3, 0.5f));
  Enemy nearer = MakeEnemy("Nearer", Vec3(0, 0, 10));
  Enemy farther = MakeEnemy("Farther", Vec3(0, 0, 15));
  Frames(1);
  Shoot();
  EXPECT_FLOAT_EQ(80, nearer.cd->hitPoints);
  EXPECT_FLOAT_EQ(80, farther.cd->hitPoints);
  EXPECT_EQ(log->Count("Comming here"), 2);
  EXPECT_NEAR(fps->lastHitTime, Time::time(), 0.05);
  // Scenery in a first-person bullet's path gets no effects and no marks.
  EXPECT_EQ(0, effects->marksPlaced);
}

TEST_F(WeaponHitsTest, AnEnemyWithTwoPartsOnThePathIsStruckOnce) {
  Enemy e = MakeEnemy("Enemy", Vec3(0, 0, 10));
  GameObject* back = Make("Back");
  back->transform()->SetParent(e.root->transform(), false);
  // This box sits 0.6 behind the body's middle and reports to the same AI, so one bullet crosses
  // two colliders of one enemy. Counting both would leave 60 hit points.
  back->transform()->SetLocalPosition(Vec3(0, 1.6f, 0.6f));
  back->SetLayer(13);
  back->AddComponent<BoxCollider>()->size = Vec3(0.5f);
  back->AddComponent<LocationDamage>()->AIComponent = e.ai;
  Frames(1);
  Shoot();
  EXPECT_FLOAT_EQ(80, e.cd->hitPoints);
}

TEST_F(WeaponHitsTest, TheDeadTakeNoDamageAndGiveNoHitTimeButTheHitStillShows) {
  Enemy e = MakeEnemy("Dead", Vec3(0, 0, 10));
  // A disabled AI is what marks the enemy as dead here; its hit points stay at 100.
  e.ai->SetEnabled(false);
  Frames(1);
  Shoot();
  EXPECT_FLOAT_EQ(100, e.cd->hitPoints);
  EXPECT_FLOAT_EQ(-16, fps->lastHitTime);
  EXPECT_EQ(1, effects->impactsDrawn);
}

TEST_F(WeaponHitsTest, AShotgunDrawsAtMostThreeFleshImpactsPerShotButEveryPelletHurts) {
  weapon->projectileCount = 12;
  // The spread is narrow enough for all twelve pellets to strike the body, which hitCount confirms
  // below.
  weapon->shotSpread = 0.005f;
  weapon->damage = 5;
  Enemy e = MakeEnemy("Enemy", Vec3(0, 0, 10), 1000);
  Frames(1);
  Shoot();
  EXPECT_FLOAT_EQ(1000 - 12 * 5, e.cd->hitPoints);
  EXPECT_EQ(3, effects->impactsDrawn);
  EXPECT_EQ(12, weapon->hitCount);
  // Waits out the 0.5 second fire rate. The second shot gets its own allowance of three impacts,
  // giving 6, while the damage reaches 24 * 5 = 120.
  Advance(0.6);
  Shoot();
  EXPECT_FLOAT_EQ(1000 - 24 * 5, e.cd->hitPoints);
  EXPECT_EQ(6, effects->impactsDrawn);
}

TEST_F(WeaponHitsTest, AnEnemyBehindWaterIsStruckOnceByTheCastThroughTheWaterWithoutEffects) {
  GameObject* water = MakeWall(Vec3(0, 1.5f, 5), Vec3(3, 3, 0.2f));
  water->SetTag("Water");
  water->SetLayer(WeaponBehavior::kWaterLayer);
  water->GetComponent<BoxCollider>()->isTrigger = true;
  Enemy e = MakeEnemy("Swimmer", Vec3(0, 0, 10));
  Frames(1);
  Shoot();
  EXPECT_FLOAT_EQ(80, e.cd->hitPoints);
  EXPECT_EQ(0, effects->impactsDrawn);
  // The enemy lost 20 hit points, yet the hit is not counted on the weapon.
  EXPECT_EQ(0, weapon->hitCount);
}

}  // namespace
}  // namespace sniper::test
