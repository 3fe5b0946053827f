// The paths of a shot other than the first-person bullet: the spread each
// projectile takes, the melee strike's reach, the third-person view's rays,
// which stop at the first thing they meet, and the physical projectiles a
// weapon launches from the object pool.
#include <algorithm>
#include <cmath>

#include "platform/core/Prefab.h"
#include "platform/fps/ArrowObject.h"
#include "platform/fps/GrenadeObject.h"
#include "platform/fps/TarnObjectPool.h"
#include "tests/combat/weapon_fixture.h"

namespace sniper::test {
namespace {

class WeaponPathsTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    weapon->damage = 20;
    weapon->fireRate = 0.5f;
    weapon->semiAuto = true;
    weapon->ammo = weapon->maxAmmo = 0;
  }
  void Shoot() {
    Hold("Fire");
    Frames(1);
    Release("Fire");
    Frames(1);
  }
};

// The spread is a square of half-width k * shotSpreadAmt one unit ahead of
// the gun: a fifth or a third of shotSpread in the scope, half of it for a
// selectable semi-automatic, three quarters of that when crouched.
TEST_F(WeaponPathsTest, SprayDirectionStaysInsideTheSquareOfItsSpread) {
  struct Row {
    const char* what;
    bool zoomed, selectableSemi, crouched;
    float halfWidth;  // for shotSpread 0.2
  };
  const Row rows[] = {
      {"hip", false, false, false, 0.2f},
      {"hip, selectable semi-automatic", false, true, false, 0.1f},
      {"hip, crouched", false, false, true, 0.15f},
      {"scoped", true, false, false, 0.2f / 3},
      {"scoped, selectable semi-automatic", true, true, false, 0.2f / 5},
      {"scoped, selectable semi-automatic, crouched", true, true, true, 0.2f / 5 * 0.75f},
  };
  ReadyGun();
  weapon->shotSpread = 0.2f;
  weapon->useRecoilIncrease = false;
  weaponObj->transform()->SetLocalEulerAngles(Vec3(0, 30, 0));  // the gun's own frame, not the world's
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fps->zoomed = r.zoomed;
    weapon->fireModeSelectable = r.selectableSemi;
    weapon->semiAuto = r.selectableSemi;
    walker->crouched = r.crouched;
    float widest = 0;
    for (int i = 0; i < 400; ++i) {
      const Vec3 local = weaponObj->transform()->InverseTransformDirection(weapon->SprayDirection());
      ASSERT_NEAR(local.z, 1.0f, 1e-4f);
      ASSERT_LE(std::fabs(local.x), r.halfWidth + 1e-5f);
      ASSERT_LE(std::fabs(local.y), r.halfWidth + 1e-5f);
      widest = std::max({widest, std::fabs(local.x), std::fabs(local.y)});
    }
    EXPECT_GT(widest, 0.9f * r.halfWidth) << "the draws reach the edge of the square";
    EXPECT_FLOAT_EQ(weapon->shotSpreadAmt, r.halfWidth);
  }
}

// A melee weapon strikes after its swing delay what is within its range, and
// nothing beyond it; it spends no ammunition.
TEST_F(WeaponPathsTest, AMeleeStrikeReachesOnlyItsRangeAfterTheSwing) {
  weapon->meleeSwingDelay = 0.3f;
  weapon->range = 2.0f;
  weapon->doReload = false;
  weapon->ammo = weapon->maxAmmo = 1;
  ReadyGun();
  Enemy near = MakeEnemy("Near", Vec3(0, 0, 1.5f));
  Enemy far = MakeEnemy("Far", Vec3(3, 0, 4.0f));
  Frames(1);
  Shoot();
  EXPECT_FLOAT_EQ(near.cd->hitPoints, 100) << "nothing is struck before the swing lands";
  Advance(0.4);
  EXPECT_LT(near.cd->hitPoints, 100) << "struck once the swing landed";
  EXPECT_EQ(weapon->ammo, 1) << "a swing spends nothing";

  // The same swing at the far one, beyond reach, strikes nothing.
  Object::Destroy(near.root);
  look->AimAt(far.chest->transform()->position());
  Advance(1.0);
  Shoot();
  Advance(0.4);
  EXPECT_FLOAT_EQ(far.cd->hitPoints, 100);
}

// In the first person a bullet passes through walls; seen from behind the
// player, the ray from the player stops at the first thing it meets.
TEST_F(WeaponPathsTest, ThirdPersonRaysStopAtTheFirstThingTheyMeet) {
  ReadyGun();
  MakeWall(Vec3(0, 1.5f, 5), Vec3(3, 3, 0.5f));
  Enemy behindWall = MakeEnemy("Behind", Vec3(0, 0, 10));
  Frames(1);
  Shoot();
  ASSERT_FLOAT_EQ(behindWall.cd->hitPoints, 80) << "first person: through the wall";

  cameraControl->allowThirdPerson = true;
  cameraControl->thirdPersonActive = true;  // the camera goes behind the player at once
  Advance(weapon->fireRate + 0.1);
  Shoot();
  EXPECT_FLOAT_EQ(behindWall.cd->hitPoints, 80) << "third person: the wall takes the shot";
  EXPECT_EQ(weapon->bulletsLeft, 28) << "the second shot was fired";
  EXPECT_GE(effects->impactsDrawn, 1) << "the wall shows its impact";
}

// A weapon whose shots are physical projectiles: slot `slot` of the scene's
// object pool holds `root` (a prefab built here), slot 0 something else.
class ProjectileTest : public WeaponPathsTest {
 protected:
  void MakePool(const Json& root, int slot = 1) {
    GameObject* poolObj = Make("Pool");
    poolObj->SetActive(false);
    auto* pool = poolObj->AddComponent<TarnObjectPool>();
    auto filler = std::make_shared<Prefab>();
    filler->root = Json{{"name", "Filler"}};
    auto prefab = std::make_shared<Prefab>();
    prefab->root = root;
    pool->objRegistry.resize(static_cast<size_t>(slot) + 1);
    for (PoolEntry& e : pool->objRegistry) {
      e.prefab = filler;
      e.poolSize = 2;
    }
    pool->objRegistry[static_cast<size_t>(slot)].prefab = prefab;
    poolObj->SetActive(true);
    weapon->projectilePoolIndex = slot;
  }
  static Json Body(const char* name, Json extra) {
    Json comps = Json::array({Json{{"type", "BoxCollider"}, {"fields", {{"size", {0.05, 0.05, 0.4}}}}},
                              Json{{"type", "Rigidbody"}, {"fields", {{"useGravity", false}, {"mass", 0.1}}}}});
    comps.push_back(std::move(extra));
    return Json{{"name", name}, {"components", comps}};
  }
};

// The arrow leaves from the pool ahead of the camera along the aim, flies,
// strikes the enemy's body part and hurts him by its damage on the player's
// account; the player's own capsule never stops it.
TEST_F(ProjectileTest, AnArrowLeavesThePoolAlongTheAimAndHurtsTheEnemyItStrikes) {
  MakePool(Body("Arrow", Json{{"type", "ArrowObject"}, {"fields", {{"damage", 35}, {"damageAdd", 0}}}}));
  weapon->projectileForce = 3;  // N·s on 0.1 kg: 30 m/s
  weapon->projSpawnForward = 0.5f;
  weapon->shotSpread = 0;
  weapon->ammo = weapon->maxAmmo = 10;
  Enemy e = MakeEnemy("Enemy", {0, 0, 12}, 100);
  ReadyGun();
  look->AimAtObject("Enemy/Chest");
  Frames(1);
  const Vec3 eye = camObj->transform()->position();
  const Vec3 ahead = camObj->transform()->forward();
  Shoot();
  GameObject* arrow = weapon->projectile;
  ASSERT_NE(arrow, nullptr) << "no projectile from the pool";
  ASSERT_NE(arrow->GetComponent<ArrowObject>(), nullptr);
  Rigidbody* body = arrow->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  Advance(0.05);  // the launch impulse is applied at the next physics step
  EXPECT_GT(glm::dot(glm::normalize(body->velocity), ahead), 0.99f) << "it does not fly along the aim";
  EXPECT_NEAR(glm::length(body->velocity), 30.0f, 1.0f);
  EXPECT_LT(glm::length(arrow->transform()->position() - (eye + ahead * 0.5f)), 2.5f) << "not launched ahead of the eye";
  EXPECT_EQ(e.cd->hitPoints, 100) << "an arrow hurts on arrival, not at the shot";
  Advance(1.0);
  EXPECT_TRUE(arrow->GetComponent<ArrowObject>()->hit);
  EXPECT_FLOAT_EQ(e.cd->hitPoints, 65) << "the arrow's damage, once";
}

// A thrown grenade's fuse is the weapon's fuseTime (at no draw) and 0.2 s
// more; it goes off then and hurts the enemy within its radius.
TEST_F(ProjectileTest, AGrenadeGoesOffAfterTheWeaponsFuseAndHurtsTheEnemyNearIt) {
  MakePool(Body("Grenade", Json{{"type", "GrenadeObject"},
                                {"fields", {{"radius", 6}, {"explosionDamage", 200}, {"explosionForce", 0}}}}));
  weapon->projectileForce = 0.2f;  // a slow lob: 2 m/s
  weapon->fuseTime = 1.0f;
  weapon->ammo = weapon->maxAmmo = 10;
  Enemy e = MakeEnemy("Enemy", {0, 0, 4}, 100);
  ReadyGun();
  look->AimAtObject("Enemy/Chest");
  Frames(1);
  Shoot();
  GameObject* thrown = weapon->projectile;
  ASSERT_NE(thrown, nullptr);
  auto* grenade = thrown->GetComponent<GrenadeObject>();
  ASSERT_NE(grenade, nullptr);
  EXPECT_FLOAT_EQ(grenade->fuseTimeAmt, 1.2f);
  Advance(1.0);
  EXPECT_FALSE(grenade->exploded) << "it went off before its fuse";
  EXPECT_EQ(e.cd->hitPoints, 100);
  Advance(0.4);
  EXPECT_TRUE(grenade->exploded);
  EXPECT_LT(e.cd->hitPoints, 100) << "the blast missed the enemy beside it";
}

}  // namespace
}  // namespace sniper::test
