// The shipped weapon templates and the test player rig: they load, their
// values fit their category, and the rig equips the stored gun and shoots
// an enemy template dead.
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/fps/TarnObjectPool.h"
#include "save/PrefsManager.h"
#include "tests/combat/weapon_fixture.h"

namespace sniper::test {
namespace {

class WeaponTemplatesTest : public EngineFixture {
 protected:
  // Preferences are cleared before anything is spawned, so no weapon choice stored earlier can
  // decide what a rig equips.
  void SetUp() override {
    EngineFixture::SetUp();
    PlayerPrefs::DeleteAll();
    engine->AddSystem<InputSystem>(true);
    PhysicsSystem::Get();
    AudioSystem::Get();
  }
  // Records a failure with the loader's message and returns null when the prefab can't be loaded.
  // A function that returns a value can't use ASSERT, so callers must check the result before
  // using it.
  GameObject* Spawn(const std::string& prefab, Vec3 at = Vec3(0), Quat rot = Quaternion::Identity()) {
    std::string error;
    auto p = Assets::Load<Prefab>(prefab, &error);
    EXPECT_TRUE(p) << error;
    return p ? Instantiate(p, at, rot) : nullptr;
  }
};

TEST_F(WeaponTemplatesTest, EachCategoryHasABelievableGun) {
  // Damage has only a lower bound and the clip only an upper one, range is held between two
  // limits, and the pellet count must match exactly.
  struct Case {
    const char* prefab;
    bool semi;
    int minDamage, maxClip;
    float minRange, maxRange;
    int pellets;
    bool magazine;
  };
  for (Case c : {Case{"prefabs/weapons/Pistol", true, 15, 15, 50, 120, 1, true},
                 Case{"prefabs/weapons/AssaultRifle", false, 20, 40, 150, 300, 1, true},
                 Case{"prefabs/weapons/Shotgun", true, 10, 8, 20, 60, 8, false},
                 Case{"prefabs/weapons/SniperRifle", true, 100, 5, 500, 1000, 1, true}}) {
    SCOPED_TRACE(c.prefab);
    GameObject* go = Spawn(c.prefab);
    ASSERT_TRUE(go);
    auto* w = go->GetComponent<WeaponBehavior>();
    ASSERT_TRUE(w);
    EXPECT_EQ(c.semi, w->semiAuto);
    EXPECT_GE(w->damage, c.minDamage);
    EXPECT_LE(w->bulletsPerClip, c.maxClip);
    EXPECT_GE(w->range, c.minRange);
    EXPECT_LE(w->range, c.maxRange);
    EXPECT_EQ(c.pellets, w->projectileCount);
    // A magazine gun reloads its whole clip in one step, so both counts are equal. The shotgun's
    // row expects them to differ, as it loads in smaller steps.
    EXPECT_EQ(c.magazine, w->bulletsToReload == w->bulletsPerClip);
    EXPECT_EQ(w->bulletsLeft, w->bulletsPerClip);
    EXPECT_LE(w->ammo, w->maxAmmo);
    EXPECT_TRUE(w->fireSnd && w->reloadSnd && w->noammoSnd);
    EXPECT_TRUE(w->weaponMesh && w->muzzleFlash);
    EXPECT_EQ(0, w->bulletMask & (1 << 8)) << "shots must not hit the player's own layer";
    EXPECT_NE(0, w->bulletMask & (1 << WeaponBehavior::kBodyPartLayer));
  }
}

TEST_F(WeaponTemplatesTest, TheRigEquipsTheStoredGunAndShootsAnEnemyDead) {
  PrefsManager::SetSelectedWeaponIndex(1);  // the assault rifle
  GameObject* floor = Make("Floor");
  floor->transform()->SetPosition(Vec3(0, -0.5f, 0));
  // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the enemy is placed.
  floor->AddComponent<BoxCollider>()->size = Vec3(100, 1, 100);
  GameObject* poolObj = Make("Pool");
  // The pool stays inactive while its registry is filled, so that it wakes with the full list of
  // effects.
  poolObj->SetActive(false);
  auto* pool = poolObj->AddComponent<TarnObjectPool>();
  for (const char* fx : {"prefabs/effects/ImpactDust", "prefabs/effects/ImpactBlood", "prefabs/effects/BulletMark",
                         "prefabs/effects/Tracer"})
    pool->objRegistry.push_back(PoolEntry{Assets::Load<Prefab>(fx), 8, 1.0f});
  poolObj->SetActive(true);
  GameObject* rig = Spawn("prefabs/test/PlayerRig", Vec3(0, 0.95f, 0));
  ASSERT_TRUE(rig);
  GameObject* enemy = Spawn("prefabs/characters/Soldier", Vec3(0, 0, 8), Quaternion::Euler(0, 180, 0));
  ASSERT_TRUE(enemy);
  auto* damage = enemy->GetComponent<CharacterDamage>();
  const float hp = damage->hitPoints;
  // Runs past the level's first two seconds, during which reloads are refused, and leaves time for
  // the gun to be drawn.
  Advance(2.5);

  auto* rifle = rig->transform()->Find("CameraPivot/WeaponPivot/Weapons/AssaultRifle")->gameObject();
  ASSERT_TRUE(rifle->activeSelf());
  auto* weapon = rifle->GetComponent<WeaponBehavior>();
  EXPECT_TRUE(weapon->haveWeapon);
  EXPECT_EQ(weapon->bulletsPerClip, weapon->bulletsLeft);

  Transform* chest = enemy->transform()->FindDeep("Chest");
  ASSERT_TRUE(chest);
  auto* look = rig->GetComponentInChildren<SmoothMouseLook>();
  InputSystem& input = InputSystem::Get();
  // At most 120 frames, about two seconds at 60 a second. The aim is renewed each frame because
  // the view and the chest can both move, while the button stays down, which keeps an automatic
  // rifle firing. The loop ends as soon as the hit points reach zero.
  for (int i = 0; i < 120 && damage->hitPoints > 0; ++i) {
    look->AimAt(chest->position());
    input.SimulateButton("Fire", true);
    Frames(1);
  }
  // Fire is released before the counter is read, since another shot would change bulletsLeft after
  // the text was written.
  input.SimulateButton("Fire", false);
  EXPECT_LT(damage->hitPoints, hp);
  EXPECT_LE(damage->hitPoints, 0);
  EXPECT_LT(weapon->bulletsLeft, weapon->bulletsPerClip);
  auto* counter = rig->transform()->Find("HUD/Ammo")->gameObject()->GetComponent<Text>();
  Frames(2);  // the counter shows what the weapon wrote in the frame before
  EXPECT_EQ(Str(weapon->bulletsLeft, " / ", weapon->ammo), counter->text);
}

}  // namespace
}  // namespace sniper::test
