// The shipped guns on the weapon range: each one's flash, muzzle smoke, barrel
// smoke and ejected case come out of its template and the scene's pool.
#include <algorithm>

#include "platform/core/SceneManager.h"
#include "platform/fps/ShellEjection.h"
#include "platform/fps/TarnObjectPool.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "save/PrefsManager.h"
#include "tests/combat/weapon_fixture.h"

namespace sniper::test {
namespace {

struct Gun {
  int index;  // in the test rig's weapon order
  const char* name;
};

class EffectsRangeTest : public EngineFixture, public ::testing::WithParamInterface<Gun> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PlayerPrefs::DeleteAll();
    engine->AddSystem<InputSystem>(true);
    PhysicsSystem::Get();
    AudioSystem::Get();
  }
};

TEST_P(EffectsRangeTest, AShotFlashesSmokesAndEjectsACaseFromThePool) {
  const Gun gun = GetParam();
  PrefsManager::SetSelectedWeaponIndex(gun.index);
  std::string error;
  ASSERT_TRUE(engine->scenes().LoadSceneNow("WeaponRange", &error)) << error;
  Advance(2.5);
  Transform* t = GameObject::Find("Player")->transform()->Find(Str("CameraPivot/WeaponPivot/Weapons/", gun.name));
  ASSERT_TRUE(t);
  ASSERT_TRUE(t->gameObject()->activeSelf());
  auto* weapon = t->gameObject()->GetComponent<WeaponBehavior>();
  TarnObjectPool* pool = TarnObjectPool::Current();
  ASSERT_TRUE(pool);
  ASSERT_TRUE(weapon->spawnShell) << "a real gun throws out its cases";
  ASSERT_TRUE(weapon->muzzleSmokeParticles && weapon->barrelSmokeParticles && weapon->muzzleLightObj);
  EXPECT_GT(weapon->barrelSmokeDuration, 0.45f) << "the barrel would never smoke";

  InputSystem& input = InputSystem::Get();
  int shots = 0;
  for (int i = 0; i <= weapon->barrelSmokeShots; ++i) {
    const int left = weapon->bulletsLeft;
    input.SimulateButton("Fire", true);
    Frames(1);
    input.SimulateButton("Fire", false);
    shots += left - weapon->bulletsLeft;
    if (i == 0) {
      EXPECT_TRUE(weapon->muzzleFlash->gameObject()->GetComponent<MeshRenderer>()->enabled());
      EXPECT_GT(weapon->muzzleSmokeParticles->particleCount(), 0);
    }
    Advance(weapon->fireRate + 0.02);
  }
  ASSERT_EQ(weapon->barrelSmokeShots + 1, shots) << "one shot per pull";
  // Cases out of the pool (some guns throw them out after their action
  // cycles) and smoke from the barrel, within the next two seconds.
  int casesOut = 0;
  bool barrelSmoked = false;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    casesOut = std::max(casesOut, pool->InUse(weapon->shellRBPoolIndex));
    barrelSmoked = barrelSmoked || weapon->barrelSmokeParticles->particleCount() > 0;
  }
  EXPECT_EQ(shots, casesOut);
  ASSERT_TRUE(weapon->shell);
  EXPECT_TRUE(weapon->shell->GetComponent<ShellEjection>());
  EXPECT_TRUE(barrelSmoked);
  EXPECT_FALSE(log->ContainsSubstring("shells skipped"));
}

INSTANTIATE_TEST_SUITE_P(Guns, EffectsRangeTest,
                         ::testing::Values(Gun{0, "Pistol"}, Gun{1, "AssaultRifle"}, Gun{2, "Shotgun"},
                                           Gun{3, "SniperRifle"}),
                         [](const ::testing::TestParamInfo<Gun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sniper::test
