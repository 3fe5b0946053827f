#include "combat/WeaponBehavior.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/fps/ShellEjection.h"
#include "platform/fps/SmoothMouseLook.h"
#include "platform/fps/TarnObjectPool.h"
#include "platform/fps/WeaponEffects.h"
#include "platform/fps/WeaponPivot.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace sniper {

// Shot effects, started with each shot: the flash with its light and muzzle
// smoke, smoke drifting from a hot barrel, an ejected case from the object
// pool, and a tracer along each bullet.
namespace {
constexpr float kMuzzleLightIntensity = 8.0f;  // at the shot; the frame tick fades it
constexpr float kFlashAlphaLow = 0.4f, kFlashAlphaHigh = 0.5f;  // random opacity of a fresh flash
constexpr float kBarrelSmokeWait = 0.45f;      // seconds before a hot barrel starts to smoke
constexpr float kStillFiringGap = 0.1f;        // seconds since the last shot that count as still firing
constexpr float kLargeShellScale = 3.0f;       // shellScale.x above which a case counts as large
constexpr float kThirdPersonLargeShell = 0.65f;  // third-person scale of a large case
constexpr float kThirdPersonShell = 1.5f;      // third-person scale (and impulse) of any other case
// Case ejection direction, each axis between low and low + range times the template's value.
constexpr float kShellSideLow = 0.7f, kShellSideRange = 0.4f;
constexpr float kShellUpLow = 0.6f, kShellUpRange = 0.5f;
constexpr float kShellForwardLow = 0.4f, kShellForwardRange = 0.2f;
}  // namespace

bool WeaponBehavior::HeldInThirdPerson(bool evenWhileReloading) const {
  return ThirdPerson() && !muzzActive && (evenWhileReloading || !Reloading());
}

Vec3 WeaponBehavior::CameraEffectPoint(const Vec3& offset, bool sideAndUp) const {
  Transform* cam = mainCamTransform;
  if (!cam) return Vector3::zero;
  Vec3 p = cam->position();
  if (sideAndUp) p += cam->right() * offset.x + cam->up() * offset.y;
  return p + cam->forward() * smokeForward + weaponLookDirection * offset.z;
}

Transform* WeaponBehavior::ThirdPersonEffectPoint() {
  if (Transform* t = thirdPersonSmokePos) return t;
  ReportOnce("thirdPersonSmokePos", Str("WeaponBehavior '", gameObject()->name(),
                                        "': no thirdPersonSmokePos; smoke and tracers skipped in third-person view"));
  return nullptr;
}

void WeaponBehavior::OnDisable() {
  // The sequences stop with the object; the next draw must be able to smoke again.
  barrelSmokeActive = false;
  if (Light* light = muzzleLightComponent) {
    light->intensity = 0;
    light->SetEnabled(false);
  }
}

Routine WeaponBehavior::MuzzFlash() {
  if (!muzzleFlash) co_return;
  while (HeldInThirdPerson(false)) co_await NextFrame{};
  const bool thirdPerson = ThirdPerson();
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  const bool underwater = walker && walker->holdingBreath;
  // 2. Light and smoke: none under water.
  if (!underwater) {
    if (muzzleLightObj && !thirdPerson)
      if (Light* light = muzzleLightComponent) {
        light->intensity = kMuzzleLightIntensity;
        light->SetEnabled(true);
      }
    if (ParticleSystem* smoke = useMuzzleSmoke ? muzzleSmokeParticles.Get() : nullptr) {
      muzzleSmokeColor.a = muzzleSmokeAlpha;
      if (Renderer* r = muzzleSmokeComponent) r->material()->SetColor("_TintColor", muzzleSmokeColor);
      Transform* from = thirdPerson ? ThirdPersonEffectPoint() : nullptr;
      if (!thirdPerson || from) {
        smoke->transform()->SetPosition(thirdPerson ? from->position() : CameraEffectPoint(muzzleSmokeOffset, !Zoomed()));
        smoke->Emit(static_cast<int>(std::lround(smoke->emissionRate)));
      }
    }
  }
  // 3. One barrel-smoke sequence at a time.
  if (useBarrelSmoke && barrelSmokeParticles && bulletsJustFired >= barrelSmokeShots && !barrelSmokeActive) {
    barrelSmokeActive = true;
    StartCoroutine("BarrelSmoke", BarrelSmoke());
  }
  // 4. The flash; the frame tick fades it.
  Color flash = Color::White();
  if (underwater)
    if (WeaponHolder* inv = PlayerWeaponsComponent) {
      const Color water = inv->WaterMuzzleFlashColor();
      flash = Color(water.r, water.g, water.b, 1);
    }
  flash.a = Random::Range(kFlashAlphaLow, kFlashAlphaHigh);
  muzzleFlashColor = flash;
  if (Renderer* r = muzzleRendererComponent) {
    r->material()->SetColor("_TintColor", muzzleFlashColor);
    r->SetEnabled(true);
  }
  // 5. A new turn each shot, so no two flashes look alike.
  const Quat spin = Quaternion::AngleAxis(Random::Range(0.0f, 360.0f), Vector3::forward);
  if (thirdPerson) {
    if (Renderer* r = TPmuzzleRenderer) r->transform()->SetLocalRotation(r->transform()->localRotation() * spin);
  } else {
    muzzleFlash->SetLocalRotation(spin);
  }
}

Routine WeaponBehavior::BarrelSmoke() {
  while (HeldInThirdPerson(true)) co_await NextFrame{};
  // Taken before the wait: only the part of barrelSmokeDuration past the wait smokes.
  const float startTime = Time::time();
  co_await WaitForSeconds(kBarrelSmokeWait);
  while (Time::time() < startTime + barrelSmokeDuration) {
    const float now = Time::time();
    FPSRigidBodyWalker* walker = FPSWalkerComponent;
    WeaponHolder* inv = PlayerWeaponsComponent;
    if (now - lastMeleeTime < meleeAttackTime || (walker && walker->sprintActive) || (inv && inv->OffhandThrowActive()))
      break;
    const std::optional<FPSInputState> input = Buttons();
    // A gun still firing keeps its smoke in; it drifts out between shots.
    if (input && input->fireHold && !Reloading() && now - shootStartTime <= kStillFiringGap) {
      co_await NextFrame{};
      continue;
    }
    ParticleSystem* smoke = barrelSmokeParticles;
    if (!smoke) break;  // gone with its object
    Transform* from = ThirdPerson() ? ThirdPersonEffectPoint() : nullptr;
    if (!ThirdPerson() || from) {
      WeaponPivot* pivot = WeaponPivotComponent;
      const bool sideAndUp = !(Zoomed() && !(pivot && pivot->deadzoneZooming));
      smoke->transform()->SetPosition(from ? from->position() : CameraEffectPoint(barrelSmokeOffset, sideAndUp));
      if (Time::timeScale() > 0) smoke->Emit(static_cast<int>(std::lround(smoke->emissionRate)));
    }
    co_await NextFrame{};
  }
  barrelSmokeActive = false;
}

Routine WeaponBehavior::SpawnShell() {
  while (HeldInThirdPerson(false)) co_await NextFrame{};
  if (shellEjectDelay > 0) co_await WaitForSeconds(shellEjectDelay);
  const bool thirdPerson = ThirdPerson();
  // 2. Where the case leaves the gun.
  WeaponPivot* pivot = WeaponPivotComponent;
  const bool scoped = Zoomed() && !(pivot && pivot->deadzoneZooming);
  if (thirdPerson)
    shellEjectPos = shellEjectPositionTP;
  else
    shellEjectPos = (shellEjectPositionZoom && scoped) ? shellEjectPositionZoom : shellEjectPosition;
  Transform* at = shellEjectPos;
  if (!at) {
    ReportOnce(thirdPerson ? "shellEjectPositionTP" : "shellEjectPosition",
               Str("WeaponBehavior '", gameObject()->name(), "': no ",
                   thirdPerson ? "shellEjectPositionTP" : "shellEjectPosition", "; shells skipped"));
    co_return;
  }
  TarnObjectPool* pool = TarnObjectPool::Current();
  if (!pool || shellRBPoolIndex < 0 || shellRBPoolIndex >= static_cast<int>(pool->objRegistry.size())) {
    ReportOnce("shellPool", Str("WeaponBehavior '", gameObject()->name(), "': the object pool has no slot ",
                                shellRBPoolIndex, " for shells; shells skipped"));
    co_return;
  }
  // 3. A case from the pool, told who ejected it.
  GameObject* obj = TarnObjectPool::SpawnPooledObj(shellRBPoolIndex, at->position(), at->rotation());
  shell = obj;
  if (!obj) co_return;
  Rigidbody* body = obj->GetComponent<Rigidbody>();
  ShellEjection* ejection = obj->GetComponent<ShellEjection>();
  SmoothMouseLook* look = MouseLookComponent;
  const bool dzAiming = look && look->dzAiming;
  if (ejection) {
    ejection->playerObj = playerObj;
    ejection->dzAiming = dzAiming;
    ejection->PlayerRigidbodyComponent = playerObj ? playerObj->GetComponent<Rigidbody>() : nullptr;
    ejection->WeaponBehaviorComponent = this;
    ejection->RigidbodyComponent = body;
    ejection->FPSPlayerComponent = FPSPlayerComponent;
    ejection->gunObj = gameObject();
    ejection->RBPoolIndex = shellRBPoolIndex;
    // How long the case rides with the gun before it falls free.
    if (WeaponHolder* inv = PlayerWeaponsComponent)
      ejection->parentTime = inv->ShellParentTime(dzAiming, Time::timeScale() < 1.0f);
  }
  if (Transform* holder = shellEjectPosition ? shellEjectPosition->parent() : nullptr)
    obj->transform()->SetParent(holder, true);
  // A case thrown out of the ejection port must not knock against the player's own body.
  if (CharacterController* playerBody = capsule)
    for (Collider* col : obj->GetComponentsInChildren<Collider>(true)) Physics::IgnoreCollision(col, playerBody);
  // 4. Scale: the third-person model's cases are drawn at a size that reads from behind.
  Vec3 scale = shellScale;
  if (thirdPerson) scale *= shellScale.x > kLargeShellScale ? kThirdPersonLargeShell : kThirdPersonShell;
  obj->transform()->SetLocalScale(scale);
  // 5-6. Out to the side, up and a little forward, each a little different.
  const float a = Random::value(), b = Random::value(), c = Random::value();
  shellEjectDirection = Vec3(shellSide * (kShellSideLow + kShellSideRange * a),
                             shellUp * (kShellUpLow + kShellUpRange * b),
                             shellForward * (kShellForwardLow + kShellForwardRange * c));
  Vec3 impulse;
  if (thirdPerson) {
    impulse = at->TransformDirection(shellEjectDirection) * shellForce;
    if (shellScale.x < kLargeShellScale) impulse *= kThirdPersonShell;
  } else {
    Transform* gun = myTransform ? myTransform.Get() : transform();
    impulse = gun->TransformDirection(shellEjectDirection) * shellForce;
  }
  if (body) {
    // A reused case starts from rest, not with the fall it ended on.
    body->velocity = Vector3::zero;
    body->angularVelocity = Vector3::zero;
    body->AddForce(impulse, ForceMode::Impulse);
  }
  // 7. Spin and lifetime.
  if (ejection) ejection->InitializeShell();
}

Routine WeaponBehavior::EmitTracers(Vec3 tracerDirection) {
  while (HeldInThirdPerson(false)) co_await NextFrame{};
  WeaponEffects* effects = WeaponEffectsComponent;
  if (!effects || !mainCamTransform) co_return;
  if (ThirdPerson()) {
    if (Transform* from = ThirdPersonEffectPoint())
      effects->BulletTracers(lookDirection + tracerDirection, from->position(), tracerDistTp, 0, true);
    co_return;
  }
  effects->BulletTracers(weaponLookDirection + tracerDirection, CameraEffectPoint(tracerOffset, true), tracerDist,
                         tracerSwimDist, true);
}

}  // namespace sniper
