#pragma once
// The weapon rig with its shot effects fitted: a muzzle flash with its light,
// a third-person flash, muzzle and barrel smoke, shell ejection points for
// each view, and an object pool with the shipped shell and tracer prefabs.
// The smoke systems keep every particle where it was born, so a test can
// count what was emitted and see where.
#include <cmath>
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/fps/ShellEjection.h"
#include "platform/fps/TarnObjectPool.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "tests/combat/weapon_fixture.h"

namespace sniper::test {

inline void ExpectNear(const Vec3& expected, const Vec3& actual, float tolerance, const std::string& what) {
  EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
  EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
  EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

class EffectsTest : public WeaponTest {
 protected:
  static constexpr int kShellSlot = 0;
  static constexpr int kTracerSlot = 1;

  void SetUp() override {
    WeaponTest::SetUp();
    BuildPool(shellCopies);
    FitEffects();
  }

  // The scene's pool: shells in slot 0 (`shells` copies), tracers in slot 1.
  void BuildPool(int shells) {
    poolObj = Make("Effects Pool");
    poolObj->SetActive(false);
    pool = poolObj->AddComponent<TarnObjectPool>();
    std::string error;
    auto shellPrefab = Assets::Load<Prefab>("prefabs/effects/Shell", &error);
    ASSERT_TRUE(shellPrefab) << error;
    auto tracerPrefab = Assets::Load<Prefab>("prefabs/effects/Tracer", &error);
    ASSERT_TRUE(tracerPrefab) << error;
    pool->objRegistry.push_back(PoolEntry{shellPrefab, shells, 0.0f});
    pool->objRegistry.push_back(PoolEntry{tracerPrefab, 8, 0.0f});
    poolObj->SetActive(true);
    effects->tracerPoolIndex = kTracerSlot;
  }

  ParticleSystem* MakeSmoke(const std::string& name, float perShot) {
    GameObject* go = Make(name);
    go->SetActive(false);  // set up before it wakes: it must never play on its own
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->shape = ParticleSystemShapeType::Point;
    ps->startSpeed = 0;
    ps->startLifetime = 1000;
    ps->maxParticles = 100000;
    ps->emissionRate = perShot;
    go->AddComponent<ParticleSystemRenderer>();
    go->SetActive(true);
    return ps;
  }

  void FitEffects() {
    // No kick: effect positions are checked against the camera as it stands.
    weapon->useWeaponKick = false;
    weapon->semiAuto = true;
    weapon->fireRate = 0.2f;

    flashObj = Make("Muzzle Flash");
    flashObj->transform()->SetParent(mesh->transform(), false);
    flashObj->transform()->SetLocalPosition(Vec3(0, 0, 0.5f));
    flashRenderer = flashObj->AddComponent<MeshRenderer>();
    weapon->muzzleFlash = flashObj->transform();
    GameObject* lightObj = Make("Muzzle Light");
    lightObj->transform()->SetParent(flashObj->transform(), false);
    light = lightObj->AddComponent<Light>();
    weapon->muzzleLightObj = lightObj;

    GameObject* tpFlash = Make("TP Flash");
    tpFlash->transform()->SetParent(player->transform(), false);
    tpFlash->transform()->SetLocalPosition(Vec3(0.3f, 0.4f, 0.8f));
    tpFlash->transform()->SetLocalRotation(Quaternion::Euler(10, 20, 0));
    tpFlashRenderer = tpFlash->AddComponent<MeshRenderer>();
    weapon->TPmuzzleRenderer = tpFlashRenderer;

    tpPoint = Make("TP Muzzle")->transform();
    tpPoint->SetParent(player->transform(), false);
    tpPoint->SetLocalPosition(Vec3(0.3f, 0.4f, 0.9f));
    weapon->thirdPersonSmokePos = tpPoint;

    muzzleSmoke = MakeSmoke("Muzzle Smoke", 3);
    weapon->muzzleSmokeParticles = muzzleSmoke;
    weapon->muzzleSmokeOffset = Vec3(0.1f, -0.08f, 0.4f);
    barrelSmoke = MakeSmoke("Barrel Smoke", 1);
    weapon->barrelSmokeParticles = barrelSmoke;
    weapon->barrelSmokeOffset = Vec3(0.12f, -0.1f, 0.35f);

    ejectPoint = Make("Shell Eject")->transform();
    ejectPoint->SetParent(weaponObj->transform(), false);
    ejectPoint->SetLocalPosition(Vec3(0.12f, -0.05f, 0.3f));
    ejectZoomPoint = Make("Shell Eject Zoom")->transform();
    ejectZoomPoint->SetParent(weaponObj->transform(), false);
    ejectZoomPoint->SetLocalPosition(Vec3(0.02f, -0.06f, 0.3f));
    ejectTpPoint = Make("Shell Eject TP")->transform();
    ejectTpPoint->SetParent(player->transform(), false);
    ejectTpPoint->SetLocalPosition(Vec3(0.35f, 0.3f, 0.5f));
    ejectTpPoint->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    weapon->shellEjectPosition = ejectPoint;
    weapon->shellEjectPositionTP = ejectTpPoint;
    weapon->shellRBPoolIndex = kShellSlot;
  }

  // One trigger pull of the semi-automatic gun; the shot goes in this frame.
  void FireOnce() {
    const int before = weapon->bulletsLeft;
    Hold("Fire");
    Frames(1);
    Release("Fire");
    ASSERT_EQ(before - 1, weapon->bulletsLeft) << "the gun did not fire";
  }

  void ThirdPerson(bool on) {
    cameraControl->allowThirdPerson = true;
    cameraControl->thirdPersonActive = on;  // at once, without the camera's move
  }

  // Frames until the physics has stepped `body` once after a push.
  Vec3 VelocityAfterFirstStep(Rigidbody* body) {
    for (int i = 0; i < 4 && body->velocity == Vector3::zero; ++i) Frames(1);
    return body->velocity;
  }

  Color FlashTint() { return flashRenderer->material()->GetColor("_TintColor"); }

  // Where the weapon puts camera-relative effects: right and up by the
  // offset, forward by smokeForward, along the weapon's aim by its z.
  Vec3 InFrontOfCamera(const Vec3& offset, bool sideAndUp) const {
    Transform* cam = camObj->transform();
    Vec3 p = cam->position();
    if (sideAndUp) p += cam->right() * offset.x + cam->up() * offset.y;
    return p + cam->forward() * weapon->smokeForward + weapon->weaponLookDirection * offset.z;
  }

  int shellCopies = 4;  // cases in the pool; set before SetUp
  GameObject* poolObj = nullptr;
  TarnObjectPool* pool = nullptr;
  GameObject* flashObj = nullptr;
  MeshRenderer* flashRenderer = nullptr;
  MeshRenderer* tpFlashRenderer = nullptr;
  Light* light = nullptr;
  Transform* tpPoint = nullptr;
  ParticleSystem* muzzleSmoke = nullptr;
  ParticleSystem* barrelSmoke = nullptr;
  Transform* ejectPoint = nullptr;
  Transform* ejectZoomPoint = nullptr;
  Transform* ejectTpPoint = nullptr;
};

}  // namespace sniper::test
