/*
 * Drives one held weapon, be it gun, blade, bow or grenade, from button input to damage, effects,
 * recoil and reload. Start and InitializeWeapon gather the player's components; each frame
 * FrameTick settles aim, reload and posture before TriggerDispatch decides whether to call Fire.
 * Fire checks ammunition, readiness and rate, then starts FireOneShot, which sends bullets,
 * projectiles or swings towards HitObject, while flash, smoke, shells and tracers run as
 * coroutines of their own. The stages talk through member flags such as canShoot, meleeActive and
 * doReleaseFire and through the reloading flag in Ironsights, so their order within a frame
 * matters.
 */
#include "combat/WeaponBehavior.h"

#include <algorithm>
#include <cmath>

#include "combat/CharacterDamage.h"
#include "combat/LocationDamage.h"
#include "combat/UpgradeApplication.h"
#include "levels/Level.h"
#include "levels/LevelsController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fps/AI.h"
#include "platform/fps/AmmoText.h"
#include "platform/fps/AppleFall.h"
#include "platform/fps/ArrowObject.h"
#include "platform/fps/BreakableObject.h"
#include "platform/fps/CamAndWeapAnims.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/ExplosiveObject.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/fps/GrenadeObject.h"
#include "platform/fps/Ironsights.h"
#include "platform/fps/MineExplosion.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/ShellEjection.h"
#include "platform/fps/SmoothMouseLook.h"
#include "platform/fps/TarnObjectPool.h"
#include "platform/fps/WeaponEffects.h"
#include "platform/fps/WeaponPivot.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "levels/UIController.h"
#include "save/Constants.h"

namespace sniper {

namespace {

// A missing animator is skipped, so callers can name optional animators without testing them
// first.
void Trigger(Animator* a, const char* name) {
  if (a) a->SetTrigger(name);
}

// An animator with no controller assigned counts as absent; the third-person pistol, shotgun and
// bow animators are tested this way before they are triggered.
bool Initialised(Animator* a) { return a && a->runtimeAnimatorController; }

void SetSpeed(Animator* a, float speed) {
  if (a) a->speed = speed;
}

void Enable(Behaviour* b, bool on) {
  if (b) b->SetEnabled(on);
}

Vec3 SafeNormalized(const Vec3& v) { return Vector3::Normalized(v); }

}  // namespace

// ---- reflection -------------------------------------------------------------

void UpgradesOfWeaponfromPrefs::ReflectStruct(TypeBuilder<UpgradesOfWeaponfromPrefs>& t) {
  // The strings repeat the member names letter for letter, so renaming a member means deciding
  // here whether its registered name changes too.
  t.Field("name", &UpgradesOfWeaponfromPrefs::name)
      .Field("upgradeType", &UpgradesOfWeaponfromPrefs::upgradeType)
      .Field("item", &UpgradesOfWeaponfromPrefs::item);
}
SNIPER_STRUCT(UpgradesOfWeaponfromPrefs, "UpgradesOfWeaponfromPrefs")

void OtherWeaponPaint::ReflectStruct(TypeBuilder<OtherWeaponPaint>& t) {
  t.Field("renderer", &OtherWeaponPaint::renderer)
      .Field("OriginalMaterial", &OtherWeaponPaint::OriginalMaterial)
      .Field("MeshEffect", &OtherWeaponPaint::MeshEffect);
}
SNIPER_STRUCT(OtherWeaponPaint, "OtherWeaponPaint")

void BulletComponents::ReflectStruct(TypeBuilder<BulletComponents>& t) {
  t.Field("BulletRenderer", &BulletComponents::BulletRenderer).Field("MeshEffect", &BulletComponents::MeshEffect);
}
SNIPER_STRUCT(BulletComponents, "BulletComponents")

void WeaponBehavior::Reflect(TypeBuilder<WeaponBehavior>& t) {
  // Registered names follow the members exactly, odd spellings such as weaponMeshInitalPos and
  // orignalFire included. A string does not follow a C++ rename by itself, so both have to be
  // looked at together.
  t
      .Field("upgrades", &WeaponBehavior::upgrades)
      .Field("ReloadAnimation", &WeaponBehavior::ReloadAnimation)
      .Field("PlayerModelAnim", &WeaponBehavior::PlayerModelAnim)
      .Field("tpPistolAnim", &WeaponBehavior::tpPistolAnim)
      .Field("tpShotgunAnim", &WeaponBehavior::tpShotgunAnim)
      .Field("tpBowAnim", &WeaponBehavior::tpBowAnim)
      .Field("playerObj", &WeaponBehavior::playerObj)
      .Field("weaponObj", &WeaponBehavior::weaponObj)
      .Field("ammoUiObj", &WeaponBehavior::ammoUiObj)
      .Field("ammoUiObjShadow", &WeaponBehavior::ammoUiObjShadow)
      .Field("AmmoText1", &WeaponBehavior::AmmoText1)
      .Field("AmmoText2", &WeaponBehavior::AmmoText2)
      .Field("myTransform", &WeaponBehavior::myTransform)
      .Field("mainCamTransform", &WeaponBehavior::mainCamTransform)
      .Field("FPSWalkerComponent", &WeaponBehavior::FPSWalkerComponent)
      .Field("PlayerWeaponsComponent", &WeaponBehavior::PlayerWeaponsComponent)
      .Field("IronsightsComponent", &WeaponBehavior::IronsightsComponent)
      .Field("FPSPlayerComponent", &WeaponBehavior::FPSPlayerComponent)
      .Field("InputComponent", &WeaponBehavior::InputComponent)
      .Field("MouseLookComponent", &WeaponBehavior::MouseLookComponent)
      .Field("WeaponEffectsComponent", &WeaponBehavior::WeaponEffectsComponent)
      .Field("CameraControlComponent", &WeaponBehavior::CameraControlComponent)
      .Field("WeaponPivotComponent", &WeaponBehavior::WeaponPivotComponent)
      .Field("CamAndWeapAnimsComponent", &WeaponBehavior::CamAndWeapAnimsComponent)
      .Field("PlayerCharacterComponent", &WeaponBehavior::PlayerCharacterComponent)
      .Field("weaponDropObj", &WeaponBehavior::weaponDropObj)
      .Field("weaponMesh", &WeaponBehavior::weaponMesh)
      .Field("initialWeaponMeshScale", &WeaponBehavior::initialWeaponMeshScale)
      .Field("thirdpersonState", &WeaponBehavior::thirdpersonState)
      .Field("weaponMeshInitalPos", &WeaponBehavior::weaponMeshInitalPos)
      .Field("AnimatorComponent", &WeaponBehavior::AnimatorComponent)
      .Field("WeaponAnimatorComponent", &WeaponBehavior::WeaponAnimatorComponent)
      .Field("CameraAnimatorComponent", &WeaponBehavior::CameraAnimatorComponent)
      .Field("haveWeapon", &WeaponBehavior::haveWeapon)
      .Field("cycleSelect", &WeaponBehavior::cycleSelect)
      .Field("droppable", &WeaponBehavior::droppable)
      .Field("addsToTotalWeaps", &WeaponBehavior::addsToTotalWeaps)
      .Field("weaponNumber", &WeaponBehavior::weaponNumber)
      .Field("ammo", &WeaponBehavior::ammo)
      .Field("bulletsLeft", &WeaponBehavior::bulletsLeft)
      .Field("bulletsPerClip", &WeaponBehavior::bulletsPerClip)
      .Field("bulletsToReload", &WeaponBehavior::bulletsToReload)
      .Field("maxAmmo", &WeaponBehavior::maxAmmo)
      .Field("damage", &WeaponBehavior::damage)
      .Field("damageAmt", &WeaponBehavior::damageAmt)
      .Field("force", &WeaponBehavior::force)
      .Field("range", &WeaponBehavior::range)
      .Field("rangeAmt", &WeaponBehavior::rangeAmt)
      .Field("fireRate", &WeaponBehavior::fireRate)
      .Field("projectileCount", &WeaponBehavior::projectileCount)
      .Field("hitCount", &WeaponBehavior::hitCount)
      .Field("projectilePoolIndex", &WeaponBehavior::projectilePoolIndex)
      .Field("projSpawnForward", &WeaponBehavior::projSpawnForward)
      .Field("projectile", &WeaponBehavior::projectile)
      .Field("projBody", &WeaponBehavior::projBody)
      .Field("projectileForce", &WeaponBehavior::projectileForce)
      .Field("pullProjectileForce", &WeaponBehavior::pullProjectileForce)
      .Field("minimumProjForce", &WeaponBehavior::minimumProjForce)
      .Field("projectileForceAmt", &WeaponBehavior::projectileForceAmt)
      .Field("projRotUp", &WeaponBehavior::projRotUp)
      .Field("projRotSide", &WeaponBehavior::projRotSide)
      .Field("fireOnRelease", &WeaponBehavior::fireOnRelease)
      .Field("fireOnReleaseState", &WeaponBehavior::fireOnReleaseState)
      .Field("doReleaseFire", &WeaponBehavior::doReleaseFire)
      .Field("doCamReleaseAnim1", &WeaponBehavior::doCamReleaseAnim1)
      .Field("doCamReleaseAnim2", &WeaponBehavior::doCamReleaseAnim2)
      .Field("CamReleaseAnim1speed", &WeaponBehavior::CamReleaseAnim1speed)
      .Field("CamReleaseAnim2speed", &WeaponBehavior::CamReleaseAnim2speed)
      .Field("doCamPullAnim1", &WeaponBehavior::doCamPullAnim1)
      .Field("doCamPullAnim2", &WeaponBehavior::doCamPullAnim2)
      .Field("CamPullAnim1speed", &WeaponBehavior::CamPullAnim1speed)
      .Field("CamPullAnim2speed", &WeaponBehavior::CamPullAnim2speed)
      .Field("useWeaponKick", &WeaponBehavior::useWeaponKick)
      .Field("pullTime", &WeaponBehavior::pullTime)
      .Field("pullTimer", &WeaponBehavior::pullTimer)
      .Field("releaseTime", &WeaponBehavior::releaseTime)
      .Field("releaseTimer", &WeaponBehavior::releaseTimer)
      .Field("maxHoldTime", &WeaponBehavior::maxHoldTime)
      .Field("fireHoldTimer", &WeaponBehavior::fireHoldTimer)
      .Field("fireHoldMult", &WeaponBehavior::fireHoldMult)
      .Field("pullBackAmt", &WeaponBehavior::pullBackAmt)
      .Field("pullAnimState", &WeaponBehavior::pullAnimState)
      .Field("releaseAnimState", &WeaponBehavior::releaseAnimState)
      .Field("fuseTime", &WeaponBehavior::fuseTime)
      .Field("fireModeSelectable", &WeaponBehavior::fireModeSelectable)
      .Field("fireModeState", &WeaponBehavior::fireModeState)
      .Field("semiAuto", &WeaponBehavior::semiAuto)
      .Field("semiState", &WeaponBehavior::semiState)
      .Field("burstFire", &WeaponBehavior::burstFire)
      .Field("burstAndAuto", &WeaponBehavior::burstAndAuto)
      .Field("burstShots", &WeaponBehavior::burstShots)
      .Field("burstState", &WeaponBehavior::burstState)
      .Field("burstHold", &WeaponBehavior::burstHold)
      .Field("burstShotsFired", &WeaponBehavior::burstShotsFired)
      .Field("silentShots", &WeaponBehavior::silentShots)
      .Field("initialSilentShots", &WeaponBehavior::initialSilentShots)
      .Field("fireableUnderwater", &WeaponBehavior::fireableUnderwater)
      .Field("waterFireState", &WeaponBehavior::waterFireState)
      .Field("unarmed", &WeaponBehavior::unarmed)
      .Field("doReload", &WeaponBehavior::doReload)
      .Field("nonReloadWeapon", &WeaponBehavior::nonReloadWeapon)
      .Field("swingSide", &WeaponBehavior::swingSide)
      .Field("shootStartTime", &WeaponBehavior::shootStartTime)
      .Field("showAimingCrosshair", &WeaponBehavior::showAimingCrosshair)
      .Field("showZoomedCrosshair", &WeaponBehavior::showZoomedCrosshair)
      .Field("meleeSwingDelay", &WeaponBehavior::meleeSwingDelay)
      .Field("tpMeleeSwingDelay", &WeaponBehavior::tpMeleeSwingDelay)
      .Field("offhandMeleeAttack", &WeaponBehavior::offhandMeleeAttack)
      .Field("meleeAttackTime", &WeaponBehavior::meleeAttackTime)
      .Field("offhandMeleeDelay", &WeaponBehavior::offhandMeleeDelay)
      .Field("offhandMeleeRange", &WeaponBehavior::offhandMeleeRange)
      .Field("offhandMeleeDamage", &WeaponBehavior::offhandMeleeDamage)
      .Field("allowDownwardMelee", &WeaponBehavior::allowDownwardMelee)
      .Field("meleeIfNoAmmo", &WeaponBehavior::meleeIfNoAmmo)
      .Field("lastMeleeTime", &WeaponBehavior::lastMeleeTime)
      .Field("meleeBlendState", &WeaponBehavior::meleeBlendState)
      .Field("meleeActive", &WeaponBehavior::meleeActive)
      .Field("verticalDZUpper", &WeaponBehavior::verticalDZUpper)
      .Field("verticalDZLower", &WeaponBehavior::verticalDZLower)
      .Field("horizontalDZ", &WeaponBehavior::horizontalDZ)
      .Field("canZoom", &WeaponBehavior::canZoom)
      .Field("imageZoom", &WeaponBehavior::imageZoom)
      .Field("zoomIsBlock", &WeaponBehavior::zoomIsBlock)
      .Field("canJumpZoom", &WeaponBehavior::canJumpZoom)
      .Field("hitCancelsBlock", &WeaponBehavior::hitCancelsBlock)
      .Field("slomoBackstab", &WeaponBehavior::slomoBackstab)
      .Field("blockDefenseAmt", &WeaponBehavior::blockDefenseAmt)
      .Field("blockCoverage", &WeaponBehavior::blockCoverage)
      .Field("onlyBlockMelee", &WeaponBehavior::onlyBlockMelee)
      .Field("shootFromBlock", &WeaponBehavior::shootFromBlock)
      .Field("zoomFOV", &WeaponBehavior::zoomFOV)
      .Field("zoomFOVTp", &WeaponBehavior::zoomFOVTp)
      .Field("zoomFOVDz", &WeaponBehavior::zoomFOVDz)
      .Field("zoomSensitivity", &WeaponBehavior::zoomSensitivity)
      .Field("fpZoomForTp", &WeaponBehavior::fpZoomForTp)
      .Field("dropWillDupe", &WeaponBehavior::dropWillDupe)
      .Field("unzoomXPosition", &WeaponBehavior::unzoomXPosition)
      .Field("unzoomYPosition", &WeaponBehavior::unzoomYPosition)
      .Field("unzoomZPosition", &WeaponBehavior::unzoomZPosition)
      .Field("zoomXPosition", &WeaponBehavior::zoomXPosition)
      .Field("zoomYPosition", &WeaponBehavior::zoomYPosition)
      .Field("zoomZPosition", &WeaponBehavior::zoomZPosition)
      .Field("blockRoll", &WeaponBehavior::blockRoll)
      .Field("backstabXPosition", &WeaponBehavior::backstabXPosition)
      .Field("backstabYPosition", &WeaponBehavior::backstabYPosition)
      .Field("backstabZPosition", &WeaponBehavior::backstabZPosition)
      .Field("backstabRoll", &WeaponBehavior::backstabRoll)
      .Field("weapRollAmt", &WeaponBehavior::weapRollAmt)
      .Field("rollAngleVel", &WeaponBehavior::rollAngleVel)
      .Field("weapRollAmtSmoothed", &WeaponBehavior::weapRollAmtSmoothed)
      .Field("strafeSmoothed", &WeaponBehavior::strafeSmoothed)
      .Field("crouchWalkYPosition", &WeaponBehavior::crouchWalkYPosition)
      .Field("crouchYPosition", &WeaponBehavior::crouchYPosition)
      .Field("crouchXPosition", &WeaponBehavior::crouchXPosition)
      .Field("walkYPosition", &WeaponBehavior::walkYPosition)
      .Field("sprintXPosition", &WeaponBehavior::sprintXPosition)
      .Field("sprintYPosition", &WeaponBehavior::sprintYPosition)
      .Field("sprintZPosition", &WeaponBehavior::sprintZPosition)
      .Field("walkBobAngles", &WeaponBehavior::walkBobAngles)
      .Field("walkBobPosition", &WeaponBehavior::walkBobPosition)
      .Field("sprintBobAngles", &WeaponBehavior::sprintBobAngles)
      .Field("sprintBobPosition", &WeaponBehavior::sprintBobPosition)
      .Field("zoomBobAngles", &WeaponBehavior::zoomBobAngles)
      .Field("zoomBobPosition", &WeaponBehavior::zoomBobPosition)
      .Field("crouchBobAngles", &WeaponBehavior::crouchBobAngles)
      .Field("crouchBobPosition", &WeaponBehavior::crouchBobPosition)
      .Field("proneBobAngles", &WeaponBehavior::proneBobAngles)
      .Field("proneBobPosition", &WeaponBehavior::proneBobPosition)
      .Field("swayAmountUnzoomed", &WeaponBehavior::swayAmountUnzoomed)
      .Field("swayAmountZoomed", &WeaponBehavior::swayAmountZoomed)
      .Field("idleSwayAmt", &WeaponBehavior::idleSwayAmt)
      .Field("swimIdleSwayAmt", &WeaponBehavior::swimIdleSwayAmt)
      .Field("zoomIdleSwayAmt", &WeaponBehavior::zoomIdleSwayAmt)
      .Field("PistolSprintAnim", &WeaponBehavior::PistolSprintAnim)
      .Field("verticalWeapon", &WeaponBehavior::verticalWeapon)
      .Field("hideAnimState", &WeaponBehavior::hideAnimState)
      .Field("rollRot", &WeaponBehavior::rollRot)
      .Field("rollNeutralAngle", &WeaponBehavior::rollNeutralAngle)
      .Field("initialRollAngle", &WeaponBehavior::initialRollAngle)
      .Field("rollSwayAmt", &WeaponBehavior::rollSwayAmt)
      .Field("strafeRoll", &WeaponBehavior::strafeRoll)
      .Field("strafeSideUnzoom", &WeaponBehavior::strafeSideUnzoom)
      .Field("strafeSideZoom", &WeaponBehavior::strafeSideZoom)
      .Field("strafeSideSprint", &WeaponBehavior::strafeSideSprint)
      .Field("tpWeaponAnimType", &WeaponBehavior::tpWeaponAnimType)
      .Field("tpUseShotgunAnims", &WeaponBehavior::tpUseShotgunAnims)
      .Field("tpOffhandMeleeIsBash", &WeaponBehavior::tpOffhandMeleeIsBash)
      .Field("tpSwingTimeL", &WeaponBehavior::tpSwingTimeL)
      .Field("tpSwingTimeR", &WeaponBehavior::tpSwingTimeR)
      .Field("bulletMask", &WeaponBehavior::bulletMask)
      .Field("liquidMask", &WeaponBehavior::liquidMask)
      .Field("gunAngleVel", &WeaponBehavior::gunAngleVel)
      .Field("gunAnglesTarget", &WeaponBehavior::gunAnglesTarget)
      .Field("gunAngles", &WeaponBehavior::gunAngles)
      .Field("canShoot", &WeaponBehavior::canShoot)
      .Field("shooting", &WeaponBehavior::shooting)
      .Field("sprintAnimState", &WeaponBehavior::sprintAnimState)
      .Field("sprintState", &WeaponBehavior::sprintState)
      .Field("recoveryTime", &WeaponBehavior::recoveryTime)
      .Field("horizontal", &WeaponBehavior::horizontal)
      .Field("vertical", &WeaponBehavior::vertical)
      .Field("bulletsNeeded", &WeaponBehavior::bulletsNeeded)
      .Field("bulletsReloaded", &WeaponBehavior::bulletsReloaded)
      .Field("reloadTime", &WeaponBehavior::reloadTime)
      .Field("reloadStartTime", &WeaponBehavior::reloadStartTime)
      .Field("reloadEndTime", &WeaponBehavior::reloadEndTime)
      .Field("reloadState", &WeaponBehavior::reloadState)
      .Field("sprintReloadState", &WeaponBehavior::sprintReloadState)
      .Field("readyTime", &WeaponBehavior::readyTime)
      .Field("offhandThrowReadyMod", &WeaponBehavior::offhandThrowReadyMod)
      .Field("readyTimeAmt", &WeaponBehavior::readyTimeAmt)
      .Field("isOffhandThrow", &WeaponBehavior::isOffhandThrow)
      .Field("recoveryTimeAmt", &WeaponBehavior::recoveryTimeAmt)
      .Field("startTime", &WeaponBehavior::startTime)
      .Field("reloadLastTime", &WeaponBehavior::reloadLastTime)
      .Field("reloadLastStartTime", &WeaponBehavior::reloadLastStartTime)
      .Field("lastReload", &WeaponBehavior::lastReload)
      .Field("cantFireState", &WeaponBehavior::cantFireState)
      .Field("shotOrigin", &WeaponBehavior::shotOrigin)
      .Field("origin", &WeaponBehavior::origin)
      .Field("direction", &WeaponBehavior::direction)
      .Field("shotOriginDist", &WeaponBehavior::shotOriginDist)
      .Field("weaponLookDirection", &WeaponBehavior::weaponLookDirection)
      .Field("lookDirection", &WeaponBehavior::lookDirection)
      .Field("muzzleFlash", &WeaponBehavior::muzzleFlash)
      .Field("muzzleFlashReduction", &WeaponBehavior::muzzleFlashReduction)
      .Field("muzzleFlashColor", &WeaponBehavior::muzzleFlashColor)
      .Field("muzzleLightObj", &WeaponBehavior::muzzleLightObj)
      .Field("muzzleLightDelay", &WeaponBehavior::muzzleLightDelay)
      .Field("muzzleLightReduction", &WeaponBehavior::muzzleLightReduction)
      .Field("FPmuzzleRenderer", &WeaponBehavior::FPmuzzleRenderer)
      .Field("TPmuzzleRenderer", &WeaponBehavior::TPmuzzleRenderer)
      .Field("muzzleRendererComponent", &WeaponBehavior::muzzleRendererComponent)
      .Field("muzzleLightComponent", &WeaponBehavior::muzzleLightComponent)
      .Field("muzzleSmokeComponent", &WeaponBehavior::muzzleSmokeComponent)
      .Field("thirdPersonSmokePos", &WeaponBehavior::thirdPersonSmokePos)
      .Field("fireActive", &WeaponBehavior::fireActive)
      .Field("muzzActive", &WeaponBehavior::muzzActive)
      .Field("disableFiring", &WeaponBehavior::disableFiring)
      .Field("useBarrelSmoke", &WeaponBehavior::useBarrelSmoke)
      .Field("barrelSmokeShots", &WeaponBehavior::barrelSmokeShots)
      .Field("smokeForward", &WeaponBehavior::smokeForward)
      .Field("barrelSmokeParticles", &WeaponBehavior::barrelSmokeParticles)
      .Field("barrelSmokeOffset", &WeaponBehavior::barrelSmokeOffset)
      .Field("bulletsJustFired", &WeaponBehavior::bulletsJustFired)
      .Field("emitBarrelSmoke", &WeaponBehavior::emitBarrelSmoke)
      .Field("barrelSmokeTime", &WeaponBehavior::barrelSmokeTime)
      .Field("barrelSmokeDuration", &WeaponBehavior::barrelSmokeDuration)
      .Field("barrelSmokeActive", &WeaponBehavior::barrelSmokeActive)
      .Field("useMuzzleSmoke", &WeaponBehavior::useMuzzleSmoke)
      .Field("muzzleSmokeParticles", &WeaponBehavior::muzzleSmokeParticles)
      .Field("muzzleSmokeOffset", &WeaponBehavior::muzzleSmokeOffset)
      .Field("muzzleSmokeColor", &WeaponBehavior::muzzleSmokeColor)
      .Field("muzzleSmokeAlpha", &WeaponBehavior::muzzleSmokeAlpha)
      .Field("useTracers", &WeaponBehavior::useTracers)
      .Field("tracerOffset", &WeaponBehavior::tracerOffset)
      .Field("tracerDist", &WeaponBehavior::tracerDist)
      .Field("tracerSwimDist", &WeaponBehavior::tracerSwimDist)
      .Field("tracerDistTp", &WeaponBehavior::tracerDistTp)
      .Field("capsule", &WeaponBehavior::capsule)
      .Field("shadeWeapon", &WeaponBehavior::shadeWeapon)
      .Field("manualShadingMode", &WeaponBehavior::manualShadingMode)
      .Field("shaded", &WeaponBehavior::shaded)
      .Field("sunLightObj", &WeaponBehavior::sunLightObj)
      .Field("litPos", &WeaponBehavior::litPos)
      .Field("ignoreMeshShading", &WeaponBehavior::ignoreMeshShading)
      .Field("meshRenderers", &WeaponBehavior::meshRenderers)
      .Field("tempWeapMaterials", &WeaponBehavior::tempWeapMaterials)
      .Field("materialList", &WeaponBehavior::materialList)
      .Field("updateInterval", &WeaponBehavior::updateInterval)
      .Field("lastUpdate", &WeaponBehavior::lastUpdate)
      .Field("shadeColor", &WeaponBehavior::shadeColor)
      .Field("smoothedColor", &WeaponBehavior::smoothedColor)
      .Field("initSpec", &WeaponBehavior::initSpec)
      .Field("smoothedSpec", &WeaponBehavior::smoothedSpec)
      .Field("shotSpread", &WeaponBehavior::shotSpread)
      .Field("shotSpreadAmt", &WeaponBehavior::shotSpreadAmt)
      .Field("kickRotation", &WeaponBehavior::kickRotation)
      .Field("kickUp", &WeaponBehavior::kickUp)
      .Field("kickSide", &WeaponBehavior::kickSide)
      .Field("kickRoll", &WeaponBehavior::kickRoll)
      .Field("kickRollState", &WeaponBehavior::kickRollState)
      .Field("kickUpAmt", &WeaponBehavior::kickUpAmt)
      .Field("kickSideAmt", &WeaponBehavior::kickSideAmt)
      .Field("kickRollAmt", &WeaponBehavior::kickRollAmt)
      .Field("kickBackAmtUnzoom", &WeaponBehavior::kickBackAmtUnzoom)
      .Field("kickBackAmtZoom", &WeaponBehavior::kickBackAmtZoom)
      .Field("useViewClimb", &WeaponBehavior::useViewClimb)
      .Field("viewClimbUp", &WeaponBehavior::viewClimbUp)
      .Field("viewClimbSide", &WeaponBehavior::viewClimbSide)
      .Field("viewClimbRight", &WeaponBehavior::viewClimbRight)
      .Field("useRecoilIncrease", &WeaponBehavior::useRecoilIncrease)
      .Field("shotsBeforeRecoil", &WeaponBehavior::shotsBeforeRecoil)
      .Field("viewKickIncrease", &WeaponBehavior::viewKickIncrease)
      .Field("aimDirRecoilIncrease", &WeaponBehavior::aimDirRecoilIncrease)
      .Field("randZkick", &WeaponBehavior::randZkick)
      .Field("spawnShell", &WeaponBehavior::spawnShell)
      .Field("shellRBPoolIndex", &WeaponBehavior::shellRBPoolIndex)
      .Field("shell", &WeaponBehavior::shell)
      .Field("shell2", &WeaponBehavior::shell2)
      .Field("shellEjectDirection", &WeaponBehavior::shellEjectDirection)
      .Field("shellEjectPosition", &WeaponBehavior::shellEjectPosition)
      .Field("shellEjectPositionZoom", &WeaponBehavior::shellEjectPositionZoom)
      .Field("shellEjectPositionTP", &WeaponBehavior::shellEjectPositionTP)
      .Field("shellEjectPos", &WeaponBehavior::shellEjectPos)
      .Field("shellScale", &WeaponBehavior::shellScale)
      .Field("shellEjectDelay", &WeaponBehavior::shellEjectDelay)
      .Field("shellForce", &WeaponBehavior::shellForce)
      .Field("shellUp", &WeaponBehavior::shellUp)
      .Field("shellSide", &WeaponBehavior::shellSide)
      .Field("shellForward", &WeaponBehavior::shellForward)
      .Field("shellRotateUp", &WeaponBehavior::shellRotateUp)
      .Field("shellRotateSide", &WeaponBehavior::shellRotateSide)
      .Field("shellDuration", &WeaponBehavior::shellDuration)
      .Field("aSources", &WeaponBehavior::aSources)
      .Field("firefx", &WeaponBehavior::firefx)
      .Field("otherfx", &WeaponBehavior::otherfx)
      .Field("fireSnd", &WeaponBehavior::fireSnd)
      .Field("meleeSnd", &WeaponBehavior::meleeSnd)
      .Field("fireVol", &WeaponBehavior::fireVol)
      .Field("reloadSnd", &WeaponBehavior::reloadSnd)
      .Field("reloadLastSnd", &WeaponBehavior::reloadLastSnd)
      .Field("noammoSnd", &WeaponBehavior::noammoSnd)
      .Field("readySnd", &WeaponBehavior::readySnd)
      .Field("pullSnd", &WeaponBehavior::pullSnd)
      .Field("blockSound", &WeaponBehavior::blockSound)
      .Field("nextFireTime", &WeaponBehavior::nextFireTime)
      .Field("lastFireTime", &WeaponBehavior::lastFireTime)
      .Field("schedulingTime", &WeaponBehavior::schedulingTime)
      .Field("firingPauseMinimumTime", &WeaponBehavior::firingPauseMinimumTime)
      .Field("autoFireAsource1", &WeaponBehavior::autoFireAsource1)
      .Field("autoFireAsource2", &WeaponBehavior::autoFireAsource2)
      .Field("curAutofireAsource", &WeaponBehavior::curAutofireAsource)
      .Field("firePitch", &WeaponBehavior::firePitch)
      .Field("time", &WeaponBehavior::time)
      .Field("oldTime", &WeaponBehavior::oldTime)
      .Field("oldTimeChecked", &WeaponBehavior::oldTimeChecked)
      .Field("audioDisabled", &WeaponBehavior::audioDisabled)
      .Field("useLight", &WeaponBehavior::useLight)
      .Field("lightBaseObj", &WeaponBehavior::lightBaseObj)
      .Field("flipLightFacing", &WeaponBehavior::flipLightFacing)
      .Field("lightOnState", &WeaponBehavior::lightOnState)
      .Field("useZoomSwitch", &WeaponBehavior::useZoomSwitch)
      .Field("lightOn", &WeaponBehavior::lightOn)
      .Field("lightConeMesh", &WeaponBehavior::lightConeMesh)
      .Field("spot", &WeaponBehavior::spot)
      .Field("point", &WeaponBehavior::point)
      .Field("pointRange2Cam", &WeaponBehavior::pointRange2Cam)
      .Field("pointRange1Cam", &WeaponBehavior::pointRange1Cam)
      .Field("SilencedFire", &WeaponBehavior::SilencedFire)
      .Field("orignalFire", &WeaponBehavior::orignalFire)
      .Field("SkinRenderers", &WeaponBehavior::SkinRenderers)
      .Field("SkinMaterials", &WeaponBehavior::SkinMaterials)
      .Field("MeshEffects", &WeaponBehavior::MeshEffects)
      .Field("otherWeaponPaints", &WeaponBehavior::otherWeaponPaints)
      .Field("ActionBullet", &WeaponBehavior::ActionBullet)
      .Method("InitializeWeapon", &WeaponBehavior::InitializeWeapon)
      .Method("SetUpgrades", &WeaponBehavior::SetUpgrades)
      .Method("Fire", &WeaponBehavior::Fire)
      .Method("SprayDirection", &WeaponBehavior::SprayDirection)
      .Method("WeaponKick", &WeaponBehavior::WeaponKick)
      .Method("CancelWeaponPull", &WeaponBehavior::CancelWeaponPull)
      .Method("StopfireSound", &WeaponBehavior::StopfireSound)
      .Method("CheckForReload", &WeaponBehavior::CheckForReload)
      .Coroutine("FireOneShot", &WeaponBehavior::FireOneShot)
      .Coroutine("Reload", &WeaponBehavior::Reload)
      .Coroutine("MuzzFlash", &WeaponBehavior::MuzzFlash)
      .Coroutine("BarrelSmoke", &WeaponBehavior::BarrelSmoke)
      .Coroutine("SpawnShell", &WeaponBehavior::SpawnShell);
}
SNIPER_COMPONENT(WeaponBehavior)

// ---- small queries ----------------------------------------------------------

bool WeaponBehavior::ThirdPerson() const {
  // Without a camera control the answer is false, so the weapon falls back to first-person
  // behaviour.
  CameraControl* cc = CameraControlComponent;
  return cc && cc->thirdPersonActive;
}
bool WeaponBehavior::Reloading() const {
  // The reloading flag lives in Ironsights, not here. Fire, Reload, ReloadSupervision,
  // OffhandStrike and InitializeWeapon all write that one flag, and stopping the Reload coroutine
  // does not clear it; whoever stops the coroutine has to do so.
  Ironsights* s = IronsightsComponent;
  return s && s->reloading;
}
bool WeaponBehavior::Switching() const {
  // Weapon changes are tracked by the inventory; with no inventory the weapon counts as settled
  // and may fire.
  PlayerWeapons* p = PlayerWeaponsComponent;
  return p && p->switching;
}
bool WeaponBehavior::Hidden() const {
  // Set from several places: here for an empty consumable, and read by reload, draw and off-hand
  // strike to hold them back while the gun is lowered.
  FPSRigidBodyWalker* w = FPSWalkerComponent;
  return w && w->hideWeapon;
}
bool WeaponBehavior::Zoomed() const {
  // Zoom belongs to the player component. Reload clears it there, which is how a reload takes the
  // weapon out of its sights.
  FPSPlayer* p = FPSPlayerComponent;
  return p && p->zoomed;
}

float WeaponBehavior::AnimatorIdleProgress() const {
  // The callers wait for a progress above 0.65, so the 1 returned below lets a weapon without this
  // animator click on empty and change fire mode at once.
  Animator* a = AnimatorComponent;
  // Without a sprint animator there is no idle motion to wait for.
  if (!a || !a->runtimeAnimatorController) return 1.0f;
  return a->GetCurrentAnimatorStateInfo(0).normalizedTime;
}

// Plays a clip once at full volume whatever the source's own volume is.
void WeaponBehavior::PlayOnce(AudioSource* source, const std::shared_ptr<AudioClip>& clip) {
  // PlayOneShot multiplies its scale by the source's volume, so the reciprocal cancels it: at
  // volume 0.25 the scale is 4 and 0.25 x 4 gives 1. At volume 0 there is nothing to divide by and
  // the scale stays 1.
  if (!source || !clip) return;
  source->PlayOneShot(clip, source->volume > 0 ? 1.0f / source->volume : 1.0f);
}

void WeaponBehavior::ReportOnce(const std::string& key, const std::string& message) {
  // Looks up the key, not the message, so one cause is logged once per component even when its
  // text changes or a coroutine meets it on each frame.
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
  reported_.push_back(key);
  Log::Warning(message);
}

FPSWeaponInfo WeaponBehavior::WeaponInfo() const {
  // Builds a snapshot by value: later changes to the weapon, such as a new shot time, do not reach
  // a copy handed out earlier.
  FPSWeaponInfo w;
  w.unarmed = unarmed;
  // A nonzero swing delay is what marks a melee weapon throughout this class; there is no separate
  // flag for it.
  w.melee = meleeSwingDelay != 0;
  w.canZoom = canZoom;
  w.imageZoom = imageZoom;
  w.zoomFOV = zoomFOV;
  w.zoomSensitivity = zoomSensitivity;
  w.unzoomPosition = {unzoomXPosition, unzoomYPosition, unzoomZPosition};
  w.zoomPosition = {zoomXPosition, zoomYPosition, zoomZPosition};
  w.sprintPosition = {sprintXPosition, sprintYPosition, sprintZPosition};
  w.crouchYPosition = crouchYPosition;
  w.crouchXPosition = crouchXPosition;
  w.walkYPosition = walkYPosition;
  w.swayAmountUnzoomed = swayAmountUnzoomed;
  w.swayAmountZoomed = swayAmountZoomed;
  w.kickBackAmtUnzoom = kickBackAmtUnzoom;
  w.kickBackAmtZoom = kickBackAmtZoom;
  // shootStartTime is -1 after Start until the first shot, so a reader of lastShotTime can meet a
  // negative time.
  w.lastShotTime = shootStartTime;
  w.horizontalDZ = horizontalDZ;
  w.verticalDZUpper = verticalDZUpper;
  w.verticalDZLower = verticalDZLower;
  w.shellDuration = shellDuration;
  w.shellRotateUp = shellRotateUp;
  w.shellRotateSide = shellRotateSide;
  return w;
}

// ---- set-up -----------------------------------------------------------------

void WeaponBehavior::Start() {
  // 1-3: the camera, the player and its framework pieces.
  myTransform = transform();
  // A missing main camera leaves all camera-derived members null; the code below tests for that
  // and logs instead of stopping, so the weapon still finishes its own set-up.
  Camera* cam = Camera::main();
  mainCamTransform = cam ? cam->transform() : nullptr;
  CameraControl* cc = cam ? cam->GetComponent<CameraControl>() : nullptr;
  if (cc) {
    playerObj = cc->playerObj;
    weaponObj = cc->weaponObj;
  } else {
    Log::Error(Str("WeaponBehavior '", gameObject()->name(), "': the main camera has no CameraControl"));
  }
  AnimatorComponent = GetComponent<Animator>();
  CameraAnimatorComponent = cam ? cam->GetComponent<Animator>() : nullptr;
  if (GameObject* mesh = weaponMesh) WeaponAnimatorComponent = mesh->GetComponent<Animator>();
  FPSPlayer* player = playerObj ? playerObj->GetComponent<FPSPlayer>() : nullptr;
  FPSPlayerComponent = player;
  if (player) {
    FPSWalkerComponent = player->FPSWalkerComponent;
    IronsightsComponent = player->IronsightsComponent;
    // The player holds these two through broader types. If the object is of another class the cast
    // gives null, and the rest of the code then behaves as if there were no inventory or no input.
    PlayerWeaponsComponent = dynamic_cast<PlayerWeapons*>(player->PlayerWeaponsComponent.Get());
    InputComponent = dynamic_cast<InputControl*>(player->InputComponent.Get());
    MouseLookComponent = player->MouseLookComponent;
    WeaponEffectsComponent = player->WeaponEffectsComponent;
    WeaponPivotComponent = player->WeaponPivotComponent;
  } else {
    Log::Error(Str("WeaponBehavior '", gameObject()->name(), "': the player has no FPSPlayer"));
  }
  CameraControlComponent = cc;
  if (cc) PlayerCharacterComponent = cc->PlayerCharacterComponent;
  if (Ironsights* s = IronsightsComponent) CamAndWeapAnimsComponent = s->CamAndWeapAnimsComponent;
  // 4.
  if (GameObject* mesh = weaponMesh) {
    // The rest pose is recorded before anything moves the mesh. LateUpdate pulls the zoomed model
    // back to this position, and FrameTick restores this scale on leaving third-person view.
    weaponMeshInitalPos = mesh->transform()->localPosition();
    initialWeaponMeshScale = mesh->transform()->localScale();
  }
  // 5.
  if (player) {
    AmmoText1 = player->ammoUiObj ? player->ammoUiObj->GetComponent<AmmoText>() : nullptr;
    AmmoText2 = player->ammoUiObjShadow ? player->ammoUiObjShadow->GetComponent<AmmoText>() : nullptr;
  }
  // 6.
  aSources.clear();
  // The sources sit on the shared weapon holder rather than on this gun, so another weapon using
  // the same holder plays through the same ones; InitializeWeapon therefore puts this weapon's
  // clip back.
  if (GameObject* w = weaponObj)
    for (AudioSource* s : w->GetComponents<AudioSource>()) aSources.emplace_back(s);
  if (aSources.size() >= 3) {
    // The order of the components on the holder decides their roles: the first fires, the second
    // plays reload, ready and click sounds, the third alternates with the first for automatic
    // fire. Reordering them swaps the sounds.
    otherfx = aSources[1];
    firefx = aSources[0];
    firefx->clip = fireSnd;
    autoFireAsource1 = aSources[0];
    autoFireAsource2 = aSources[2];
  } else {
    Log::Error(Str("WeaponBehavior '", gameObject()->name(), "': the weapon holder needs three audio sources"));
  }
  // 7.
  if (PlayerWeapons* inv = PlayerWeaponsComponent) {
    shadeColor = inv->shadeColor;
    sunLightObj = inv->sunLightObj;
  }
  meshRenderers.clear();
  // The argument true includes inactive children, so attachments that are hidden at this moment
  // are still collected for tinting.
  if (GameObject* mesh = weaponMesh)
    for (Renderer* r : mesh->GetComponentsInChildren<Renderer>(true)) meshRenderers.emplace_back(r);
  // The tint needs materials to reach; a shaded weapon tints its own.
  if (shadeWeapon && materialList.empty())
    for (auto& r : meshRenderers)
      if (Renderer* rr = r) materialList.push_back(rr->material());
  if (FPSRigidBodyWalker* w = FPSWalkerComponent) capsule = w->capsule;
  // 8-9.
  if (!shotOrigin && muzzleFlash) muzzleFlash->SetLocalEulerAngles(Vector3::zero);
  if (Transform* flash = muzzleFlash) {
    // The first-person flash is drawn by the renderer on the muzzle object itself; the
    // third-person one is a separate field, and FrameTick picks between them by view.
    FPmuzzleRenderer = flash->gameObject()->GetComponent<Renderer>();
    if (GameObject* light = muzzleLightObj) muzzleLightComponent = light->GetComponent<Light>();
  }
  if (ParticleSystem* smoke = muzzleSmokeParticles) muzzleSmokeComponent = smoke->GetComponent<Renderer>();
  // 10.
  if (unarmed) return;
  // 11.
  if (meleeSwingDelay != 0) {
    // A melee weapon gets a full count so that Fire's test for an empty magazine does not refuse
    // its swings.
    bulletsLeft = bulletsPerClip;
  } else {
    if (muzzleFlash) {
      if (Renderer* r = FPmuzzleRenderer) {
        // Flashes start hidden. MuzzFlash enables the renderer at a shot and FlashAndLightFade
        // disables it again once its alpha has run out.
        r->SetEnabled(false);
        muzzleFlashColor = r->material()->GetColor("_TintColor");
      }
      Enable(TPmuzzleRenderer, false);
      if (muzzleLightObj) Enable(muzzleLightComponent, false);
    }
    // std::clamp needs its upper bound not to lie below the lower one, hence the max with 0 for a
    // negative magazine size. With a magazine of 30, a stored count of 40 becomes 30 and -2
    // becomes 0.
    bulletsLeft = std::clamp(bulletsLeft, 0, std::max(0, bulletsPerClip));
  }
  // 12.
  muzzleFlashReduction = projectileCount >= 2 ? 2.0f : (semiAuto ? 3.5f : 6.5f);
  // 13.
  liquidMask = bulletMask & ~(1 << kWaterLayer);
  // Places the last shot one second before time zero, so tests of the form now - shootStartTime >
  // fireRate already pass at the start for any rate under one second.
  shootStartTime = -1;
  shotSpreadAmt = shotSpread;
  gunAngles = gunAnglesTarget;
  // The model's own roll is kept as neutral; LateUpdate adds strafe, sway and block roll on top of
  // it.
  if (GameObject* mesh = weaponMesh) initialRollAngle = mesh->transform()->localEulerAngles().z;
  myTransform->SetLocalEulerAngles(gunAngles);
  // 14.
  initialSilentShots = silentShots;
  // The reserve is held between 0 and maxAmmo, and a negative maximum counts as 0 so that the
  // clamp stays valid.
  ammo = std::clamp(ammo, 0, std::max(0, maxAmmo));
  // Equality of bulletsToReload and bulletsPerClip means the whole magazine is swapped; anything
  // smaller means shell by shell. The clamp turns an oversized step into a swap: 50 against a
  // magazine of 30 becomes 30.
  bulletsToReload = std::clamp(bulletsToReload, 0, std::max(0, bulletsPerClip));
  // 15.
  recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
}

// Prepares the weapon for being drawn. References are fetched again, a half-finished draw is
// dropped and the ammunition counter is shown or hidden before any early return; the ready
// animation and the readiness timer start only during a weapon switch.
void WeaponBehavior::InitializeWeapon() {
  // 1.
  myTransform = transform();
  Camera* cam = Camera::main();
  mainCamTransform = cam ? cam->transform() : nullptr;
  // If the camera has no control component, the playerObj and weaponObj found earlier are kept.
  if (CameraControl* cc = cam ? cam->GetComponent<CameraControl>() : nullptr) {
    playerObj = cc->playerObj;
    weaponObj = cc->weaponObj;
    CameraControlComponent = cc;
  }
  FPSPlayer* player = playerObj ? playerObj->GetComponent<FPSPlayer>() : nullptr;
  FPSPlayerComponent = player;
  if (player) IronsightsComponent = player->IronsightsComponent;
  // Taken from the holder object here, while Start takes it from the player; both routes are meant
  // to be in place when the weapon is drawn.
  PlayerWeaponsComponent = weaponObj ? weaponObj->GetComponent<PlayerWeapons>() : nullptr;
  if (GameObject* mesh = weaponMesh) WeaponAnimatorComponent = mesh->GetComponent<Animator>();
  FPSWalkerComponent = playerObj ? playerObj->GetComponent<FPSRigidBodyWalker>() : nullptr;
  // 2.
  aSources.clear();
  if (GameObject* w = weaponObj)
    for (AudioSource* s : w->GetComponents<AudioSource>()) aSources.emplace_back(s);
  // With fewer than three sources the earlier audio members stay as they are; Start has already
  // logged the shortage.
  if (aSources.size() >= 3) {
    otherfx = aSources[1];
    firefx = aSources[0];
    firefx->clip = fireSnd;
    // A blend of 0 plays the shot as plain 2D sound and the pan of 0 centres it, so settings left
    // on the shared source by other users do not carry over.
    firefx->spatialBlend = 0;
    firefx->panStereo = 0;
    firefx->velocityUpdateMode = AudioVelocityUpdateMode::Auto;
    autoFireAsource1 = aSources[0];
    autoFireAsource2 = aSources[2];
    // Both alternating sources need the clip, since PlayerAltAutoFireSources may begin with either
    // of them.
    autoFireAsource2->clip = fireSnd;
  }
  // 3-4.
  firingPauseMinimumTime = fireRate;
  // Clears a bow or grenade draw left from before the weapon was put away; otherwise
  // DrawAndRelease could carry on from the old flags. No neutral animation is asked for, because
  // the ready animation may follow.
  CancelWeaponPull(false);
  // 5.
  if (FPSRigidBodyWalker* w = FPSWalkerComponent) capsule = w->capsule;
  // While this is true HeldInThirdPerson is false, so flash, smoke, shell and tracer coroutines go
  // ahead without waiting.
  muzzActive = true;
  if (player) {
    AmmoText1 = player->ammoUiObj ? player->ammoUiObj->GetComponent<AmmoText>() : nullptr;
    AmmoText2 = player->ammoUiObjShadow ? player->ammoUiObjShadow->GetComponent<AmmoText>() : nullptr;
    if (GameObject* canvas = player->canvasObj) canvas->SetActive(true);
    // Blades and bare hands have no count worth showing, so their counters are hidden even when
    // the player's showAmmo is on.
    bool show = player->showAmmo && !unarmed && meleeSwingDelay == 0;
    for (AmmoText* counter : {AmmoText1.Get(), AmmoText2.Get()})
      if (counter) Enable(counter->textComponent.Get(), show);
  }
  // 6.
  if (!unarmed && !doReload && !nonReloadWeapon && ammo <= 0)
    if (FPSRigidBodyWalker* w = FPSWalkerComponent) w->hideWeapon = true;
  // 7.
  if (useLight) {
    // The lamp's parts are set from the remembered lightOn, so a lamp left on when the gun was
    // lowered is on again when it returns, with cone, spot and point in step.
    Enable(lightConeMesh, lightOn);
    Enable(spot, lightOn);
    Enable(point, lightOn);
  }
  // 8.
  if (unarmed) return;
  // An empty consumable is not drawn: no ready sound, no animation and no new readiness timer.
  if (ammo <= 0 && !doReload && meleeSwingDelay <= 0) return;
  // The first two seconds of a level skip the draw; Reload refuses to run in the same period.
  if (Time::timeSinceLevelLoad() < 2.0f) return;
  if (!Switching()) return;
  // 9.
  StopCoroutine("Reload");
  // The stopped coroutine can no longer clear this itself, and a flag left true would keep Fire
  // closed for a magazine weapon.
  if (Ironsights* s = IronsightsComponent) s->reloading = false;
  // Opens the readiness window: Fire refuses, and a bow or grenade release waits, until startTime
  // + readyTimeAmt has passed.
  startTime = Time::time();
  gunAngles = gunAnglesTarget;
  myTransform->SetLocalEulerAngles(gunAngles);
  // 10.
  if (isOffhandThrow) {
    // The flag serves one draw only, so the next ordinary draw gets the full readyTime and its
    // sound again.
    isOffhandThrow = false;
    readyTimeAmt = readyTime * offhandThrowReadyMod;
  } else {
    readyTimeAmt = readyTime;
    PlayOnce(otherfx, readySnd);
    // During an off-hand throw the main weapon stays out of its ready animation, though its sound
    // has already played.
    PlayerWeapons* inv = PlayerWeaponsComponent;
    if (!inv || !inv->offhandThrowActive) Trigger(WeaponAnimatorComponent, "Ready");
  }
}

// The changes have to be in before Start runs: it copies silentShots into initialSilentShots, and
// Fire restores from that copy at each gun shot, so a silencer applied later would be undone.
void WeaponBehavior::SetUpgrades() { UpgradeApplication::SetUpgrades(*this); }

// ---- firing -----------------------------------------------------------------

void WeaponBehavior::RefillPrompt() {
  // A full reserve needs no refill. Below the maximum the button is shown, and nothing in this
  // class hides it again.
  if (ammo >= maxAmmo) return;
  Log::Info("Fire2");
  // Without a UI controller the prompt is dropped with a single warning, since a held trigger
  // brings the code here frame after frame.
  if (UIController* ui = UIController::instence) {
    if (GameObject* button = ui->RefillButton) button->SetActive(true);
    return;
  }
  ReportOnce("UIController", "WeaponBehavior: no in-game UI controller; the ammunition refill button is not shown");
}

// Gate and scheduler for one shot or swing. It may be called on each frame while the trigger is
// held: refusals return early, and a shot starts only when its scheduled time is due.
// TriggerDispatch calls it for the held weapon, OffhandStrike for the off-hand blow.
void WeaponBehavior::Fire() {
  const float now = Time::time();
  // Read once, as meleeActive is set by OffhandStrike just before it calls here. An off-hand
  // strike bypasses the ammunition, water, reload and recovery checks below, but not the readiness
  // window.
  const bool offhand = meleeActive;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  // 1. Ammunition.
  if (!offhand) {
    // Reloading weapons are judged by the magazine, others by the reserve, because FireOneShot
    // takes the round from bulletsLeft or from ammo on the same test.
    if (doReload && bulletsLeft <= 0) return;
    if (!doReload && ammo <= 0) return;
    // semiState is set by TriggerDispatch after the first shot of a press and holds until release,
    // which makes one press one shot.
    if (semiAuto && semiState) return;
  }
  // 2. Camera.
  if (CameraControl* cc = CameraControlComponent; cc && cc->rotating) return;
  // Applies in third-person view alone; the same flag has no effect in first person.
  if (ThirdPerson() && disableFiring) return;
  // 3. Under water.
  if (walker && walker->holdingBreath && !offhand && !(fireableUnderwater && !walker->lowerGunForSwim)) {
    // One click per press: the flag is cleared here and set again by FireButtonBookkeeping on
    // release. waterFireState meanwhile keeps a release-fired weapon from firing in
    // TriggerDispatch.
    if (cantFireState) {
      if (AudioSource* fx = otherfx) {
        fx->volume = 1;
        PlayOnce(fx, noammoSnd);
      }
      cantFireState = false;
      waterFireState = true;
    }
    return;
  }
  // 4. Reload gate.
  const bool magazine = bulletsToReload == bulletsPerClip;
  const bool reloading = Reloading();
  // Open for an off-hand strike, for a magazine gun not reloading, for a consumable with
  // ammunition, and for a shell-loaded gun that has rounds. A running shell reload can be broken
  // off: with a step of 1 it needs 2 rounds in the gun and a full reloadTime since the last shell
  // went in.
  const bool reloadOk = offhand || (magazine && !reloading) || (!doReload && ammo > 0) ||
                        (!magazine && !reloading && bulletsLeft > 0) ||
                        (!magazine && reloading && bulletsLeft >= 2 * bulletsToReload && reloadEndTime + reloadTime < now);
  if (!reloadOk) {
    // A refusal still offers the refill, so a player who cannot fire sees the button.
    RefillPrompt();
    return;
  }
  // 5. Readiness.
  const bool ready = ((canShoot && !Switching()) || doReleaseFire || offhand) &&
                     (recoveryTime + recoveryTimeAmt < now || ThirdPerson() || doReleaseFire || offhand) &&
                     now > startTime + readyTimeAmt;
  if (!ready) {
    RefillPrompt();
    return;
  }
  // 6. The clock: the audio clock places automatic fire exactly on the
  // timeline; game time stands in while the audio clock is frozen.
  const double dsp = AudioSettings::dspTime();
  // oldTime is a reading taken up to two seconds or more before, while the trigger was idle. If
  // the audio clock still shows that same value it is standing still and cannot schedule anything.
  // Weapons with a fireRate of 0.3 or longer use game time in any case.
  if (dsp != oldTime && fireRate < 0.3f) {
    // Coming back from game time: its schedule means nothing on the audio clock.
    if (audioDisabled) lastFireTime = nextFireTime = 0;
    time = dsp;
    audioDisabled = false;
  } else {
    time = Time::timeAsDouble();
    // The two clocks have different zero points, so a schedule made on one is meaningless on the
    // other. It is cleared once on the change, not each frame, or the rate limit would be lost.
    if (!audioDisabled) {
      lastFireTime = nextFireTime = 0;
      audioDisabled = true;
    }
  }
  // 7. Rate limits.
  if (time < lastFireTime + 0.8 * fireRate) return;
  // After a pause the schedule restarts at the present instead of catching up. With fireRate 0.1
  // and a shot at 5.0, a call at 5.05 was refused above, while one at 5.3 sets the next shot to
  // 5.3 rather than 5.1.
  if (time > lastFireTime + firingPauseMinimumTime) nextFireTime = time;
  // In slow motion the audio clock still runs at full speed, so game time has to limit the rate as
  // well; otherwise the gun would fire too fast for the slowed world.
  if (Time::timeScale() < 1.0f && now < shootStartTime + fireRate) return;
  // 8. Fire when the schedule is due.
  if (time > nextFireTime - schedulingTime) {
    // A slightly different pitch per shot keeps automatic fire from sounding mechanical. FrameTick
    // goes on applying this value, multiplied by the time scale, until the next shot.
    firePitch = Random::Range(0.96f, 1.0f);
    if (offhand) {
      if (AudioSource* fx = firefx) fx->PlayOneShot(meleeSnd, fireVol);
      // An off-hand strike counts as silent; the next gun shot restores the weapon's own setting
      // below.
      silentShots = true;
    } else {
      // Scheduling is kept for normal speed. At any other scale the sound plays at once, pitched
      // down or up with time: at scale 0.5 the pitch is about 0.48 to 0.5.
      if (Time::timeScale() == 1.0f) {
        PlayerAltAutoFireSources(nextFireTime);
      } else if (AudioSource* fx = firefx) {
        fx->pitch = firePitch * Time::timeScale();
        fx->PlayOneShot(fireSnd, fireVol);
      }
      silentShots = initialSilentShots;
    }
    // The planned time is stored, not the frame's time, so frame jitter does not slow the rate.
    // With fireRate 0.1 and a shot planned for 5.0 but handled at 5.013, the next is due at 5.1,
    // not 5.113.
    lastFireTime = nextFireTime;
    nextFireTime += fireRate;
    // A shot ends a shell-by-shell reload: the count starts over, and the times go to -16, far
    // enough back that no timer still counts as running.
    if (bulletsToReload != bulletsPerClip) {
      bulletsReloaded = 0;
      reloadStartTime = reloadEndTime = reloadLastStartTime = -16;
    }
    // Restarting under the same name drops a swing still waiting for its delay, so two swings
    // never overlap in this coroutine.
    StopCoroutine("FireOneShot");
    StartCoroutine("FireOneShot", FireOneShot());
    StopCoroutine("Reload");
    // The reload was stopped from outside, so its flag has to be lowered here.
    if (Ironsights* s = IronsightsComponent) s->reloading = false;
    if (AudioSource* fx = otherfx) fx->clip = nullptr;
    if (meleeSwingDelay == 0 && !offhand) {
      // Length of the current string of shots. It widens the spread, strengthens the kick and lets
      // the barrel smoke, and FireModeButton sets it back to 0 after a pause.
      bulletsJustFired += 1;
      StartCoroutine("MuzzFlash", MuzzFlash());
      if (spawnShell) StartCoroutine("SpawnShell", SpawnShell());
    }
    if (!walker || !walker->holdingObject) {
      // Starts the game-time gap that reload, recoil roll, off-hand strike and shell smoke all
      // measure from. The release request is used up at the same time, so one release gives one
      // shot.
      shootStartTime = now;
      shooting = true;
      doReleaseFire = false;
    }
  }
  // 10.
  RefillPrompt();
}

// Queues the shot on one of two sources in turn, so scheduling a new shot does not cut off the
// tail of the one before. playTime is the planned time from Fire, which keeps the sounds evenly
// spaced even when frames are not.
void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
  AudioSource* a1 = autoFireAsource1;
  AudioSource* a2 = autoFireAsource2;
  if (AudioSource* fx = firefx) fx->clip = fireSnd;
  if (a2) a2->clip = fireSnd;
  AudioSource* source = curAutofireAsource ? a1 : a2;
  if (source) {
    source->volume = fireVol;
    // The frame tick keeps the pitch afterwards; a first shot must not start at pitch 0.
    source->pitch = firePitch * Time::timeScale();
    source->PlayScheduled(playTime);
  }
  // Switched even when the chosen source is missing, so the other one still gets its turn at the
  // next shot.
  curAutofireAsource = !curAutofireAsource;
}

// Carries out the shot Fire has approved. A swing animates first and tests for hits after its
// delay; a gun kicks, spends a round and tests at once. Both then go through the same loop over
// projectileCount.
Routine WeaponBehavior::FireOneShot() {
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  // A strike begun in a sprint is held back briefly before its animation starts.
  if (meleeActive && walker && walker->sprintActive) co_await WaitForSeconds(0.15f);
  // HitObject counts flesh effects per shot with this and stops drawing them after the third.
  hitCount = 0;
  if (meleeSwingDelay != 0 || meleeActive) {
    // A swing: left or right, the hit test after the swing delay.
    FPSPlayer* player = FPSPlayerComponent;
    const bool backstab = player && player->canBackstab;
    // Plain swings alternate left and right through swingSide. A possible backstab takes the right
    // swing whatever the turn, and the off-hand strike takes the left camera motion without using
    // up a turn.
    if (meleeActive || (!swingSide && !backstab)) {
      SetSpeed(CameraAnimatorComponent, 1.6f);
      Trigger(CameraAnimatorComponent, "CamMeleeSwingLeft");
      if (meleeActive) {
        Trigger(WeaponAnimatorComponent, "Melee");
        Trigger(PlayerModelAnim, "OffhandMelee");
      } else {
        Trigger(WeaponAnimatorComponent, "MeleeSwingLeft");
        Trigger(PlayerModelAnim, "SwingLeft");
        swingSide = true;
      }
    } else {
      SetSpeed(CameraAnimatorComponent, 1.7f);
      Trigger(CameraAnimatorComponent, "CamMeleeSwingRight");
      Trigger(WeaponAnimatorComponent, "MeleeSwingRight");
      Trigger(PlayerModelAnim, "SwingRight");
      swingSide = false;
    }
    // The hit test waits until the swing has visually arrived. The off-hand strike has its own
    // delay; otherwise the view decides, as the two models swing at different speeds.
    co_await WaitForSeconds(meleeActive ? offhandMeleeDelay : (ThirdPerson() ? tpMeleeSwingDelay : meleeSwingDelay));
  } else {
    // A gun shot: the level's start trigger goes, recoil, one bullet spent.
    if (LevelsController* lc = LevelsController::instence)
      if (Level* level = lc->currentLevel)
        if (Transform* start = level->playerStartPosition; start && start->childCount() > 0)
          start->GetChild(0)->gameObject()->SetActive(false);
    if (useWeaponKick) {
      // The kick turns the camera before the loop below reads its position and forward vector, so
      // first-person rays already start from the kicked view.
      WeaponKick();
      Trigger(WeaponAnimatorComponent, "Fire");
    }
    if (doReload) {
      // Weapons that do not reload are fed straight from the reserve, which is why Fire tested
      // ammo for them.
      bulletsLeft -= 1;
    } else {
      Log::Info("FIre");
      ammo -= 1;
    }
    // TriggerDispatch compares this count with burstShots right after calling Fire to know when
    // the burst is complete.
    if (burstFire) burstShotsFired += 1;
    Trigger(PlayerModelAnim, "Fire");
    if (tpUseShotgunAnims && Initialised(tpShotgunAnim)) tpShotgunAnim->SetTrigger("Pump");
    if (Initialised(tpPistolAnim)) tpPistolAnim->SetTrigger("Fire");
  }

  Transform* cam = mainCamTransform;
  GameObject* player = playerObj;
  // Nothing can be aimed without camera and player; a round taken above stays spent.
  if (!cam || !player) co_return;
  // Each pellet draws its own spray, so a gun with projectileCount 8 makes eight separate tests
  // for the price of one round.
  for (int i = 0; i < projectileCount; ++i) {
    const Vec3 camPos = cam->position();
    const Vec3 camForward = cam->forward();
    // Stored in the member because the helpers called below, WaterFollowUp among them, read it
    // there and not through a parameter.
    direction = SprayDirection();
    // Aim point for the third-person view: what lies ahead of the player.
    const Vec3 aimFrom = player->transform()->position() + player->transform()->up() * 0.8f;
    // The aim ray starts this far ahead of the camera, about level with the player, so that
    // scenery between camera and player is not taken as the target. If it meets nothing, a point
    // 20 units along stands in.
    const float d = Vector3::Distance(camPos, aimFrom);
    const Vec3 aimDir = camForward + direction;
    RaycastHit aimHit;
    const Vec3 aimPoint = Physics::Raycast(camPos + camForward * d, aimDir, aimHit, range, bulletMask)
                              ? aimHit.point
                              : camPos + aimDir * 20.0f;
    lookDirection = SafeNormalized(aimPoint - aimFrom);
    // Nine tenths of the way from camera to player: with the camera 3 units back this is 2.7.
    // Third-person bullets and projectiles start there.
    const float a = 0.9f * Vector3::Distance(player->transform()->position(), camPos);

    // Pool index 0 means the weapon casts rays instead of launching objects. An off-hand strike
    // with a launcher still takes the melee path.
    if (projectilePoolIndex != 0 && !meleeActive) {
      LaunchProjectile(camPos, camForward, cam->rotation(), a);
      continue;
    }
    if (meleeSwingDelay != 0 || meleeActive) {
      MeleeCast(camPos, camForward);
      // The off-hand strike is one blow, even with a shotgun in hand whose projectileCount is
      // higher.
      if (meleeActive) break;
      continue;
    }
    if (ThirdPerson())
      ThirdPersonBullet(camPos, camForward, aimFrom, a);
    else
      FirstPersonBullet(camPos, camForward);
    if (useTracers) StartCoroutine("EmitTracers", EmitTracers(direction));
  }
}

// Continues a shot below a water surface. It casts again from the point of entry with liquidMask,
// which lacks the water layer, so the surface itself is not hit twice. The hit is passed on as a
// second cast: damage is done, but no impact effects are drawn.
void WeaponBehavior::WaterFollowUp(const RaycastHit& hit, const Vec3& passedDirection, bool oncePerEnemy) {
  RaycastHit below;
  if (!Physics::Raycast(hit.point, direction, below, range, liquidMask)) return;
  if (oncePerEnemy) {
    // The all-hits ray goes on below the surface too: an enemy struck through
    // the water is struck once, not once more by the ray itself.
    Collider* col = below.collider;
    if (LocationDamage* part = col ? col->gameObject()->GetComponent<LocationDamage>() : nullptr) {
      AI* ai = part->AIComponent;
      GameObject* enemy = ai ? ai->gameObject() : nullptr;
      if (std::find(struckEnemies_.begin(), struckEnemies_.end(), enemy) != struckEnemies_.end()) return;
      struckEnemies_.push_back(enemy);
    }
  }
  HitObject(below, passedDirection, true);
}

void WeaponBehavior::FirstPersonBullet(const Vec3& camPos, const Vec3& camForward) {
  // All hits: a bullet passes through scenery and strikes each enemy on its
  // path once, so a wall does not save the enemy behind it.
  SmoothMouseLook* look = MouseLookComponent;
  // In dead-zone aiming the gun points away from the screen centre, so its own direction is added
  // to the spray.
  const Vec3 rayDir = (look && look->dzAiming) ? weaponLookDirection + direction : direction;
  const Vec3 passed = weaponLookDirection + direction;
  // hits_ is a reused member buffer, which spares an allocation per shot.
  Physics::RaycastAll(Ray(camPos, rayDir), hits_, range, bulletMask);
  struckEnemies_.clear();
  for (size_t h = 0; h < hits_.size(); ++h) {
    const RaycastHit hit = hits_[h];  // a copy: a water follow-up may not reuse the buffer, but be safe
    Collider* col = hit.collider;
    if (!col) continue;
    GameObject* go = col->gameObject();
    if (LocationDamage* part = go->GetComponent<LocationDamage>()) {
      AI* ai = part->AIComponent;
      // Hits are counted by owning enemy, not by collider: a bullet through arm and chest damages
      // once, and the entry met first in hits_ decides which body part it is. Colliders without
      // LocationDamage are passed through.
      GameObject* enemy = ai ? ai->gameObject() : nullptr;
      if (std::find(struckEnemies_.begin(), struckEnemies_.end(), enemy) == struckEnemies_.end()) {
        struckEnemies_.push_back(enemy);
        HitObject(hit, passed, false);
      }
    }
    // The true lets the follow-up share struckEnemies_ with this loop; it may add an enemy there,
    // and later entries of the loop then skip it.
    if (go->CompareTag("Water")) WaterFollowUp(hit, passed, true);
  }
}

// Decides a third-person shot in two steps. The first ray runs from the player, and something
// within 1.5 units of him takes the bullet, so a wall at arm's length cannot be shot over because
// the camera sees past it. Farther away the camera's ray decides, so the bullet lands where the
// screen shows.
void WeaponBehavior::ThirdPersonBullet(const Vec3& camPos, const Vec3& camForward, const Vec3& aimFrom, float a) {
  RaycastHit hit;
  // When even the player's ray meets nothing within range, the shot ends without a camera ray.
  if (!Physics::Raycast(aimFrom, lookDirection, hit, range, bulletMask)) return;
  if (hit.distance <= 1.5f) {
    HitObject(hit, lookDirection, false);
    // The last argument is false because single-hit rays keep no list of struck enemies.
    if (Collider* col = hit.collider; col && col->CompareTag("Water")) WaterFollowUp(hit, lookDirection, false);
    return;
  }
  const Vec3 dir = camForward + direction;
  RaycastHit far;
  // Starting nine tenths of the way to the player keeps objects behind him from stopping the
  // bullet.
  if (Physics::Raycast(camPos + camForward * a, dir, far, range, bulletMask)) {
    HitObject(far, dir, false);
    if (Collider* col = far.collider; col && col->CompareTag("Water")) WaterFollowUp(far, dir, false);
  }
}

// Tests a swing with a thick sphere first and a thin ray second. A sphere cast does not report
// colliders it already overlaps at its start, and the ray can still find a target standing that
// close.
void WeaponBehavior::MeleeCast(const Vec3& camPos, const Vec3& camForward) {
  rangeAmt = meleeActive ? offhandMeleeRange : range;
  CharacterController* body = capsule;
  // The thickness follows the player's body: a capsule radius of 0.4 gives 0.12, and without a
  // capsule 0.5 is assumed, giving 0.15.
  const float radius = 0.3f * (body ? body->radius : 0.5f);
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  const float heightMod = walker ? walker->playerHeightMod : 0.0f;
  RaycastHit hit;
  if (ThirdPerson()) {
    CameraControl* cc = CameraControlComponent;
    const float zoomDistance = cc ? cc->zoomDistance : 0.0f;
    // The camera stands zoomDistance behind the player, so that distance is added or the swing
    // would end short of him. Height adds half its share: range 2 with a height modifier of 0.5
    // gains 0.5.
    const float length = rangeAmt + zoomDistance + rangeAmt * heightMod * 0.5f;
    if (Physics::SphereCast(camPos, radius, camForward, hit, length, bulletMask) ||
        Physics::Raycast(camPos, camForward, hit, rangeAmt + zoomDistance, bulletMask))
      HitObject(hit, camForward, false);
    return;
  }
  // In first person the gun's look direction joins the spray, so the blow follows the weapon and
  // not merely the screen centre.
  const Vec3 dir = weaponLookDirection + direction;
  if (Physics::SphereCast(camPos, radius, dir, hit, rangeAmt + rangeAmt * heightMod * 0.5f, bulletMask) ||
      Physics::Raycast(camPos, dir, hit, rangeAmt, bulletMask))
    HitObject(hit, direction, false);
}

// Takes an arrow, grenade or similar object from the pool and throws it with the strength built up
// by DrawAndRelease in fireHoldMult, then resets that strength. The last parameter is the spawn
// distance used in third-person view.
void WeaponBehavior::LaunchProjectile(const Vec3& camPos, const Vec3& camForward, const Quat& camRot, float a) {
  SmoothMouseLook* look = MouseLookComponent;
  const bool dz = look && look->dzAiming;
  // Dead-zone aiming spawns at a fixed half unit; third-person view overrides either value, since
  // its camera is far behind the player.
  float spawnDistance = dz ? 0.5f : projSpawnForward;
  if (ThirdPerson()) spawnDistance = a;
  GameObject* obj = TarnObjectPool::SpawnPooledObj(projectilePoolIndex, camPos + camForward * spawnDistance, camRot);
  projectile = obj;
  // No object from the pool means no shot, and the rest of the set-up is skipped.
  if (!obj) return;
  // The projectile appears close to the player's capsule and would otherwise bounce off its own
  // shooter.
  if (Collider* col = obj->GetComponent<Collider>())
    if (CharacterController* body = capsule) Physics::IgnoreCollision(col, body);
  if (ArrowObject* arrow = obj->GetComponent<ArrowObject>()) {
    arrow->InitializeProjectile();
    // The per-shot values are written after InitializeProjectile, so they stand whatever that call
    // resets on a reused arrow.
    arrow->damageAddAmt = arrow->damageAdd * fireHoldMult;
    // The force cancels out and the factor equals fireHoldMult; the test is there to keep a
    // projectileForce of 0 from dividing by zero.
    arrow->velFactor = projectileForce != 0 ? projectileForce * fireHoldMult / projectileForce : 0.0f;
    arrow->objectPoolIndex = projectilePoolIndex;
    Camera* cam = Camera::main();
    const bool nearCam = cam && cam->nearClipPlane < 0.1f;
    arrow->visibleDelay = ((nearCam || ThirdPerson()) && !dz) ? 0.2f : 0.0f;
  }
  Rigidbody* body = obj->GetComponent<Rigidbody>();
  projBody = body;
  if (body) {
    // A pooled body can still carry the motion of its last flight, which would add to the new
    // impulse.
    body->velocity = Vector3::zero;
    body->angularVelocity = Vector3::zero;
    // A drawn weapon scales with the hold: force 30, half drawn, minimum 10 gives 30 x 0.5 + 10 =
    // 25. Without pullProjectileForce the full force applies however short the hold.
    projectileForceAmt = pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
    const Vec3 along = ThirdPerson() ? camForward : direction;
    body->AddForce(along * projectileForceAmt, ForceMode::Impulse);
    if (projRotUp > 0 || projRotSide > 0) {
      // Sets the cap on spin before the torques are added; each torque varies between its setting
      // and one and a half times that.
      body->maxAngularVelocity = 10;
      body->AddRelativeTorque(Vector3::up * Random::Range(projRotSide, 1.5f * projRotSide));
      body->AddRelativeTorque(Vector3::right * Random::Range(projRotUp, 1.5f * projRotUp));
    }
  }
  // A grenade cooks in the hand. With fuseTime 4 and the hold at 0.75 there are 4 x 0.25 + 0.2 =
  // 1.2 left, and even a full hold leaves 0.2.
  if (GrenadeObject* grenade = obj->GetComponent<GrenadeObject>())
    grenade->fuseTimeAmt = fuseTime * (1 - fireHoldMult) + 0.2f;
  // The next draw starts from nothing, and OffhandStrike, which requires a fireHoldMult of 0,
  // becomes possible again.
  fireHoldTimer = fireHoldMult = 0;
}

// Returns a world-space direction with random sideways error, measured per unit of forward
// distance; it is not exactly unit length. Sights, semi-automatic mode and crouching shrink the
// error, a long string of shots enlarges it.
Vec3 WeaponBehavior::SprayDirection() {
  // Only a gun whose mode can be switched is rewarded for semi-automatic. With shotSpread 0.06 the
  // hip gives 0.06, sights 0.02, and sights with selected semi-automatic 0.012; crouching takes a
  // further quarter off.
  const bool selectableSemi = fireModeSelectable && semiAuto;
  float s;
  if (Zoomed() && meleeSwingDelay == 0)
    s = selectableSemi ? shotSpread / 5 : shotSpread / 3;
  else
    s = selectableSemi ? shotSpread * 0.5f : shotSpread;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  shotSpreadAmt = (walker && walker->crouched) ? s * 0.75f : s;
  float k = 1;
  // Growth over a string of shots: below the threshold the factor is 1.2. With shotsBeforeRecoil
  // 4, aimDirRecoilIncrease 2 and bulletsJustFired at 6 it is 3 to the power 0.6, about 1.93.
  // aimDirRecoilIncrease divides, so larger values mean slower growth and 0 is not usable.
  if (useRecoilIncrease)
    k = bulletsJustFired > shotsBeforeRecoil
            ? std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1), 1.2f / aimDirRecoilIncrease)
            : 1.2f;
  const float u = Random::value(), v = Random::value();
  // Two random numbers between 0 and 1 become offsets from minus to plus the spread, filling a
  // square rather than a circle. At 0.05 a shot can land 5 units off to the side at distance 100.
  const Vec3 local(k * shotSpreadAmt * (1 - 2 * u), k * shotSpreadAmt * (1 - 2 * v), 1);
  // First person sprays around the gun's own transform, so sway and gun angles move the shots;
  // third person sprays around the camera.
  Transform* frame = ThirdPerson() ? mainCamTransform.Get() : myTransform.Get();
  return frame ? frame->TransformDirection(local) : local;
}

// Applies one hit: a push, damage chosen by the struck object's layer, then surface effects.
// isSecondCast marks a hit below water, which keeps the push and damage but returns before the
// effects.
void WeaponBehavior::HitObject(const RaycastHit& hit, const Vec3& directionArg, bool isSecondCast) {
  Collider* col = hit.collider;
  if (!col) return;
  // 1. Push what the physics moves.
  if (Rigidbody* rb = hit.rigidbody; rb && rb->useGravity)
    rb->AddForceAtPosition(directionArg * (force / (Time::fixedDeltaTime() * 100)), hit.point);
  // 2-3. Damage by what was struck.
  damageAmt = meleeActive ? offhandMeleeDamage : static_cast<float>(damage);
  GameObject* go = col->gameObject();
  Transform* struck = col->transform();
  Transform* cam = mainCamTransform;
  // Victims are told the camera's position as the place the attack came from, or the origin when
  // there is no camera.
  const Vec3 attackerPos = cam ? cam->position() : Vector3::zero;
  FPSPlayer* player = FPSPlayerComponent;
  // Called only where something actually took damage, so shots into scenery do not update the
  // player's hit time.
  auto hitTime = [player] {
    if (player) player->UpdateHitTime();
  };
  switch (go->layer()) {
    case kBodyPartLayer: {
      CharacterDamage* character = go->GetComponent<CharacterDamage>();
      AI* ai = go->GetComponent<AI>();
      // An AI that is switched off takes no damage and does not count as a hit; its body can still
      // be pushed by the step above.
      if (character && ai && ai->enabled()) {
        character->ApplyDamage(struck, damageAmt, directionArg, attackerPos, myTransform, true, false, nullptr, 0.0f);
        hitTime();
      }
      LocationDamage* part = go->GetComponent<LocationDamage>();
      if (AI* partAi = part ? part->AIComponent.Get() : nullptr; partAi && partAi->enabled()) {
        Log::Info("Comming here");
        part->ApplyDamage(struck, damageAmt, directionArg, attackerPos, myTransform, true, false);
        hitTime();
      }
      break;
    }
    case kBreakableLayer:
      // A layer match alone is not enough: an object without the expected component passes through
      // without damage or hit time.
      if (BreakableObject* b = go->GetComponent<BreakableObject>()) {
        b->ApplyDamage(damageAmt);
        hitTime();
      }
      break;
    case kDefaultLayer:
      if (AppleFall* apple = go->GetComponent<AppleFall>()) {
        apple->ApplyDamage(damageAmt);
        hitTime();
      }
      // Breakable, explosive and mine exclude each other in this order, so an object with two of
      // these components is damaged through the first.
      if (BreakableObject* b = go->GetComponent<BreakableObject>()) {
        b->ApplyDamage(damageAmt);
        hitTime();
      } else if (ExplosiveObject* e = go->GetComponent<ExplosiveObject>()) {
        e->ApplyDamage(damageAmt);
        hitTime();
      } else if (MineExplosion* m = go->GetComponent<MineExplosion>()) {
        m->ApplyDamage(damageAmt);
        hitTime();
      }
      break;
    default:
      break;
  }
  // 4-6. Effects, none behind a water surface.
  if (isSecondCast) return;
  WeaponEffects* effects = WeaponEffectsComponent;
  if (!effects) return;
  const bool melee = meleeSwingDelay != 0 || meleeActive;
  if (!go->CompareTag("Flesh")) {
    // Triggers may give off an impact effect but get no bullet mark, as they have no solid surface
    // to carry one.
    effects->ImpactEffects(col, hit.point, false, melee, hit.normal);
    if (!col->isTrigger) effects->BulletMarks(hit, melee);
  } else if (Constants::ShowFleshEffect) {
    // Counts flesh hits of this shot so that at most three effects are drawn, however many pellets
    // strike. The point is moved 0.2 towards the camera to show in front of the body instead of
    // inside it.
    hitCount += 1;
    const Vec3 camForward = cam ? cam->forward() : Vector3::forward;
    if (hitCount <= 3) effects->ImpactEffects(col, hit.point - camForward * 0.2f, false, melee, hit.normal);
  }
}

// ---- shot effects -----------------------------------------------------------

namespace {
constexpr float kMuzzleLightIntensity = 8.0f;  // at the shot; the frame tick fades it
constexpr float kBarrelSmokeWait = 0.45f;      // seconds before a hot barrel starts to smoke
constexpr float kStillFiringGap = 0.1f;        // seconds since the last shot that count as still firing
constexpr float kLargeShellScale = 3.0f;       // shellScale.x above which a case counts as large
}  // namespace

bool WeaponBehavior::HeldInThirdPerson(bool evenWhileReloading) const {
  // Tells an effect coroutine to wait: in third-person view while muzzActive is off. A running
  // reload ends the wait, except for callers passing true, such as BarrelSmoke.
  return ThirdPerson() && !muzzActive && (evenWhileReloading || !Reloading());
}

// Turns an offset into a world point before the camera. x and y follow the camera's right and up,
// z follows the gun's look direction, and smokeForward pushes the point ahead. Without sideAndUp
// the point stays on the centre line, as when looking through sights.
Vec3 WeaponBehavior::CameraEffectPoint(const Vec3& offset, bool sideAndUp) const {
  Transform* cam = mainCamTransform;
  if (!cam) return Vector3::zero;
  Vec3 p = cam->position();
  if (sideAndUp) p += cam->right() * offset.x + cam->up() * offset.y;
  return p + cam->forward() * smokeForward + weaponLookDirection * offset.z;
}

// Callers treat null as a reason to skip the effect; the warning appears once, not per shot.
Transform* WeaponBehavior::ThirdPersonEffectPoint() {
  if (Transform* t = thirdPersonSmokePos) return t;
  ReportOnce("thirdPersonSmokePos", Str("WeaponBehavior '", gameObject()->name(),
                                        "': no thirdPersonSmokePos; smoke and tracers skipped in third-person view"));
  return nullptr;
}

void WeaponBehavior::OnDisable() {
  // The sequences stop with the object; the next draw must be able to smoke again.
  barrelSmokeActive = false;
  // The fade runs in the frame tick, which a disabled weapon no longer gets, so the light would
  // come back still burning at the next draw.
  if (Light* light = muzzleLightComponent) {
    light->intensity = 0;
    light->SetEnabled(false);
  }
}

// Shows one shot's light, smoke and flash and starts the barrel smoke if the gun is hot. It only
// switches things on; FlashAndLightFade dims them on later frames.
Routine WeaponBehavior::MuzzFlash() {
  if (!muzzleFlash) co_return;
  while (HeldInThirdPerson(false)) co_await NextFrame{};
  // Sampled once, after the wait, so light, smoke and flash agree on the same view.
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
      // The tint is set again before each emission, with the alpha taken from its own field.
      if (Renderer* r = muzzleSmokeComponent) r->material()->SetColor("_TintColor", muzzleSmokeColor);
      Transform* from = thirdPerson ? ThirdPersonEffectPoint() : nullptr;
      if (!thirdPerson || from) {
        // Through the sights the smoke is centred; otherwise it is shifted sideways and up to
        // where the barrel is on screen.
        smoke->transform()->SetPosition(thirdPerson ? from->position() : CameraEffectPoint(muzzleSmokeOffset, !Zoomed()));
        smoke->Emit(static_cast<int>(std::lround(smoke->emissionRate)));
      }
    }
  }
  // 3. One barrel-smoke sequence at a time.
  if (useBarrelSmoke && barrelSmokeParticles && bulletsJustFired >= barrelSmokeShots && !barrelSmokeActive) {
    // Raised before the coroutine starts so that the next shot finds it taken. BarrelSmoke lowers
    // it at its end and OnDisable does so when the coroutine is cut short.
    barrelSmokeActive = true;
    StartCoroutine("BarrelSmoke", BarrelSmoke());
  }
  // 4. The flash; the frame tick fades it.
  Color flash = Color::White();
  if (underwater)
    if (PlayerWeapons* inv = PlayerWeaponsComponent) {
      // Under water only the colour changes; the alpha given here is replaced by the random one
      // below.
      const Color& water = inv->waterMuzzleFlashColor;
      flash = Color(water.r, water.g, water.b, 1);
    }
  // This is also the flash's lifetime: an alpha of 0.45 with a reduction of 6.5 per second is gone
  // in about 0.07 seconds.
  flash.a = Random::Range(0.4f, 0.5f);
  muzzleFlashColor = flash;
  // FrameTick has already pointed this at the first-person or third-person renderer for the
  // current view.
  if (Renderer* r = muzzleRendererComponent) {
    r->material()->SetColor("_TintColor", muzzleFlashColor);
    r->SetEnabled(true);
  }
  // 5. A new turn each shot, so no two flashes look alike.
  const Quat spin = Quaternion::AngleAxis(Random::Range(0.0f, 360.0f), Vector3::forward);
  if (thirdPerson) {
    // The third-person flash is turned on from where it is, which keeps its axis; the first-person
    // one is replaced by the new turn outright.
    if (Renderer* r = TPmuzzleRenderer) r->transform()->SetLocalRotation(r->transform()->localRotation() * spin);
  } else {
    muzzleFlash->SetLocalRotation(spin);
  }
}

// Lets a hot barrel smoke after a string of shots. All ways out of the loop lead to the last
// statement, which frees barrelSmokeActive; a return from inside the loop would leave it set until
// the weapon is disabled.
Routine WeaponBehavior::BarrelSmoke() {
  while (HeldInThirdPerson(true)) co_await NextFrame{};
  // Taken before the wait: only the part of barrelSmokeDuration past the wait smokes.
  const float startTime = Time::time();
  // With a barrelSmokeDuration of 2, smoke shows for about 1.55 seconds; a duration of 0.45 or
  // less shows none.
  co_await WaitForSeconds(kBarrelSmokeWait);
  while (Time::time() < startTime + barrelSmokeDuration) {
    const float now = Time::time();
    FPSRigidBodyWalker* walker = FPSWalkerComponent;
    PlayerWeapons* inv = PlayerWeaponsComponent;
    // An off-hand strike, a sprint or a throw moves the gun away from the point where the smoke
    // would appear, so the sequence ends for good.
    if (now - lastMeleeTime < meleeAttackTime || (walker && walker->sprintActive) || (inv && inv->offhandThrowActive))
      break;
    InputControl* input = InputComponent;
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
      // Dead-zone zooming does not centre the gun, so there the side and up offsets remain even
      // while zoomed.
      const bool sideAndUp = !(Zoomed() && !(pivot && pivot->deadzoneZooming));
      smoke->transform()->SetPosition(from ? from->position() : CameraEffectPoint(barrelSmokeOffset, sideAndUp));
      // Frames go on during a pause while game time stands still, so without this test particles
      // would pile up at the muzzle.
      if (Time::timeScale() > 0) smoke->Emit(static_cast<int>(std::lround(smoke->emissionRate)));
    }
    co_await NextFrame{};
  }
  barrelSmokeActive = false;
}

// Throws one empty case out of the gun: waits for the ejection moment, picks the port for the
// view, takes a case from the pool, sets its owner data, scale and push, and starts its lifetime
// last, when all of that is in place.
Routine WeaponBehavior::SpawnShell() {
  while (HeldInThirdPerson(false)) co_await NextFrame{};
  // Weapons that eject later than they fire hold the case back here; the view is read after the
  // delay, since it may have changed meanwhile.
  if (shellEjectDelay > 0) co_await WaitForSeconds(shellEjectDelay);
  const bool thirdPerson = ThirdPerson();
  // 2. Where the case leaves the gun.
  WeaponPivot* pivot = WeaponPivotComponent;
  // Looking through the sights moves the gun on screen, so a separate port position is used if one
  // is set; with none set, the ordinary port serves.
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
  // The index is checked against the registry before it is used, so a wrong setting costs the
  // shells and one warning rather than an access past the end.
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
    // The case is told its player, weapon, body and pool slot on each ejection, because a pooled
    // case may last have belonged to another gun.
    ejection->playerObj = playerObj;
    ejection->dzAiming = dzAiming;
    ejection->PlayerRigidbodyComponent = playerObj ? playerObj->GetComponent<Rigidbody>() : nullptr;
    ejection->WeaponBehaviorComponent = this;
    ejection->RigidbodyComponent = body;
    ejection->FPSPlayerComponent = FPSPlayerComponent;
    ejection->gunObj = gameObject();
    ejection->RBPoolIndex = shellRBPoolIndex;
    // How long the case rides with the gun before it falls free.
    if (PlayerWeapons* inv = PlayerWeaponsComponent)
      ejection->parentTime = dzAiming ? inv->shellDzParentTime
                                      : (Time::timeScale() < 1.0f ? inv->shellBtParentTime : inv->shellParentTime);
  }
  // The case first rides along with the gun. The argument true keeps its world position while it
  // changes parent.
  if (Transform* holder = shellEjectPosition ? shellEjectPosition->parent() : nullptr)
    obj->transform()->SetParent(holder, true);
  // A case thrown out of the ejection port must not knock against the player's own body.
  if (CharacterController* playerBody = capsule)
    for (Collider* col : obj->GetComponentsInChildren<Collider>(true)) Physics::IgnoreCollision(col, playerBody);
  // 4. Scale: the third-person model's cases are drawn at a size that reads from behind.
  Vec3 scale = shellScale;
  // Large cases shrink and ordinary ones grow: a scale of 4 becomes 2.6, a scale of 1 becomes 1.5.
  if (thirdPerson) scale *= shellScale.x > kLargeShellScale ? 0.65f : 1.5f;
  // Has to follow SetParent, which alters the local scale when it preserves the world pose.
  obj->transform()->SetLocalScale(scale);
  // 5-6. Out to the side, up and a little forward, each a little different.
  const float a = Random::value(), b = Random::value(), c = Random::value();
  // Random shares per axis: 0.7 to 1.1 of the side force, 0.6 to 1.1 of the upward and 0.4 to 0.6
  // of the forward, so cases do not all follow the same arc.
  shellEjectDirection = Vec3(shellSide * (0.7f + 0.4f * a), shellUp * (0.6f + 0.5f * b), shellForward * (0.4f + 0.2f * c));
  Vec3 impulse;
  if (thirdPerson) {
    impulse = at->TransformDirection(shellEjectDirection) * shellForce;
    // Small cases were enlarged for this view, and they are thrown half as hard again to match.
    if (shellScale.x < kLargeShellScale) impulse *= 1.5f;
  } else {
    Transform* gun = myTransform ? myTransform.Get() : transform();
    impulse = gun->TransformDirection(shellEjectDirection) * shellForce;
  }
  if (body) {
    // A reused case starts from rest, not with the fall it ended on.
    body->velocity = Vector3::zero;
    // Spin is cleared for the same reason as velocity, and both before the impulse, which would
    // otherwise be wiped out.
    body->angularVelocity = Vector3::zero;
    body->AddForce(impulse, ForceMode::Impulse);
  }
  // 7. Spin and lifetime.
  if (ejection) ejection->InitializeShell();
}

// Takes the direction by value: the member is overwritten by the next pellet while this coroutine
// may still be waiting, and all tracers would then share one path.
Routine WeaponBehavior::EmitTracers(Vec3 tracerDirection) {
  while (HeldInThirdPerson(false)) co_await NextFrame{};
  WeaponEffects* effects = WeaponEffectsComponent;
  if (!effects || !mainCamTransform) co_return;
  if (ThirdPerson()) {
    // Third person draws from the gun in the model's hands and with its own distance; if that
    // point is missing the tracer is skipped rather than drawn from the camera.
    if (Transform* from = ThirdPersonEffectPoint())
      effects->BulletTracers(lookDirection + tracerDirection, from->position(), tracerDistTp, 0, true);
    co_return;
  }
  effects->BulletTracers(weaponLookDirection + tracerDirection, CameraEffectPoint(tracerOffset, true), tracerDist,
                         tracerSwimDist, true);
}

// ---- recoil -----------------------------------------------------------------

void WeaponBehavior::WeaponKick() {
  if (ThirdPerson()) return;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  const bool prone = walker && walker->prone;
  const bool crouched = walker && walker->crouched;
  // Zoomed or prone the settings apply as they are. From the hip the turn is 1.75 times as strong,
  // or 2.75 times when moving crouched, while the roll is halved. Melee weapons take the hip
  // values.
  if ((Zoomed() || prone) && meleeSwingDelay == 0) {
    kickUpAmt = kickUp;
    kickSideAmt = kickSide;
    kickRollAmt = kickRoll;
  } else {
    kickRollAmt = kickRoll * 0.5f;
    const float m = (crouched && (horizontal != 0 || vertical != 0)) ? 2.75f : 1.75f;
    kickUpAmt = kickUp * m;
    kickSideAmt = kickSide * m;
  }
  // Sideways the kick goes either way, upwards it has a floor: a zoomed kickUp of 2 gives 3 to 4
  // degrees, and from the hip standing 5.25 to 7.
  const float s = Random::Range(-2 * kickSideAmt, 2 * kickSideAmt);
  const float u = Random::Range(1.5f * kickUpAmt, 2 * kickUpAmt);
  SmoothMouseLook* look = MouseLookComponent;
  const bool dz = look && look->dzAiming;
  if (!dz) {
    // The roll goes left or right with equal chance but at no less than half strength, so it is
    // visible each time. Scaled by 1.5 it is capped again: with kickRollAmt 4, a draw of 3 becomes
    // 4.5 and is cut to 4. fabs keeps the bounds in order for a negative setting.
    const float r = Random::value() > 0.5f ? Random::Range(0.5f * kickRollAmt, kickRollAmt)
                                           : Random::Range(-kickRollAmt, -0.5f * kickRollAmt);
    randZkick = std::clamp(1.5f * r, -std::fabs(kickRollAmt), std::fabs(kickRollAmt));
  }
  if (Transform* cam = mainCamTransform) {
    const Vec3 e = cam->localEulerAngles();
    // Subtracting from the pitch raises the view. The blend of 0.1 then applies about a tenth of
    // it, so a kick of 4 degrees moves the camera by roughly 0.4 per shot.
    kickRotation = Quaternion::Euler(e.x - u, e.y - s, e.z);
    cam->SetLocalRotation(Quaternion::Slerp(cam->localRotation(), kickRotation, 0.1f));
  }
  // This part is added to the mouse look itself, so the player has to pull the aim back down.
  // Dead-zone aiming is left out.
  if (useViewClimb && !dz && look) {
    // Grows with the string of shots like the spread does in SprayDirection, but prone holds it at
    // 0.5 however long the string.
    float d = 1;
    if (useRecoilIncrease)
      d = (bulletsJustFired > shotsBeforeRecoil && !prone)
              ? std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1), 1.2f / viewKickIncrease)
              : (prone ? 0.5f : 1.2f);
    if (viewClimbUp > 0) {
      // With a kick of 4 and viewClimbUp 1 the aim rises 0.5; with useRecoilIncrease and a growth
      // factor of 1.2 this is multiplied by 0.2 and comes to 0.1.
      float add = u * 0.125f * viewClimbUp;
      if (useRecoilIncrease) add *= d / 6;
      look->recoilY += add;
    }
    if (viewClimbSide > 0 || viewClimbRight > 0) {
      // The random side kick goes both ways, while viewClimbRight is a steady drift to one side
      // added on each shot.
      float add = s * 0.25f * viewClimbSide + viewClimbRight;
      if (useRecoilIncrease) add *= d * 0.5f;
      look->recoilX += add;
    }
  }
}

// Eases the gun's angles towards gunAnglesTarget, shifted in yaw by the pivot's animation offset.
// gunAngleVel carries the speed from frame to frame, so resetting it would make the motion jerk.
void WeaponBehavior::GunAngles() {
  const float sdt = Time::smoothDeltaTime();
  // The smoothing divides by the time step, so a step of 0 must not reach it.
  if (sdt <= 0 || unarmed || !myTransform) return;
  WeaponPivot* pivot = WeaponPivotComponent;
  const float yOffset = pivot ? pivot->animOffsetTarg.y : 0.0f;
  gunAngles.x = Mathf::SmoothDampAngle(gunAngles.x, gunAnglesTarget.x, gunAngleVel.x, 0.14f, sdt);
  gunAngles.y = Mathf::SmoothDampAngle(gunAngles.y, gunAnglesTarget.y + yOffset, gunAngleVel.y, 0.14f, sdt);
  gunAngles.z = Mathf::SmoothDampAngle(gunAngles.z, gunAnglesTarget.z, gunAngleVel.z, 0.14f, sdt);
  myTransform->SetLocalEulerAngles(gunAngles);
}

// Rolls the model about the barrel after the frame's other updates, from strafing, sway, blocking
// and the backstab pose.
void WeaponBehavior::LateUpdate() {
  const float sdt = Time::smoothDeltaTime();
  if (Time::timeScale() <= 0 || Time::deltaTime() <= 0 || sdt <= 0) return;
  const float now = Time::time();
  FPSPlayer* player = FPSPlayerComponent;
  const bool backstab = player && player->canBackstab;
  // The block or backstab roll is released for one fireRate after a shot or swing, so the swing
  // plays from an upright weapon.
  if (now - shootStartTime > fireRate) {
    if (Zoomed() && zoomIsBlock)
      weapRollAmt = backstab ? backstabRoll : blockRoll;
    else
      weapRollAmt = backstab ? backstabRoll : 0.0f;
  } else {
    weapRollAmt = 0;
  }
  weapRollAmtSmoothed = Mathf::SmoothDampAngle(weapRollAmtSmoothed, weapRollAmt, rollAngleVel, 0.1f, sdt);
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  strafeSmoothed = Mathf::Lerp(strafeSmoothed, walker ? walker->inputX : 0.0f, sdt * 7);
  Ironsights* sights = IronsightsComponent;
  WeaponPivot* pivot = WeaponPivotComponent;
  CamAndWeapAnims* anims = CamAndWeapAnimsComponent;
  // Sums the sources of roll in degrees on top of the model's own angle; pieces whose component is
  // missing count as 0.
  rollRot = initialRollAngle + weapRollAmtSmoothed + (sights ? sights->side * rollSwayAmt : 0.0f) +
            (pivot ? pivot->animOffsetTarg.z : 0.0f) - strafeSmoothed * strafeRoll -
            (anims && sights ? anims->weapAngleAnim.z * sights->weapAngleBobAmt.z : 0.0f);
  GameObject* mesh = weaponMesh;
  if (!mesh) return;
  Transform* mt = mesh->transform();
  // The shortest signed turn from the present roll to the wanted one: from 350 to 10 it is +20,
  // not -340. RotateAround needs this difference, as it turns relative to the current pose.
  rollNeutralAngle = Mathf::DeltaAngle(mt->localEulerAngles().z, rollRot);
  // Turning about a point off the model's centre also shifts its position a little each frame.
  // While zoomed this draws it slowly back to the rest position so that the sights stay lined up.
  if (Zoomed() && !zoomIsBlock)
    mt->SetLocalPosition(Vector3::MoveTowards(mt->localPosition(), weaponMeshInitalPos, 0.05f * sdt));
  Transform* pivotPoint = muzzleFlash ? muzzleFlash.Get() : shotOrigin.Get();
  // Without a muzzle or shot origin there is no barrel to turn about, and the roll is left out.
  if (!pivotPoint) return;
  // About the barrel, not the model's centre.
  mt->RotateAround(pivotPoint->position(), mt->forward(), rollNeutralAngle);
}

// ---- frame tick -------------------------------------------------------------

void WeaponBehavior::CancelWeaponPull(bool neutralAnim) {
  // All three flags have to fall together: DrawAndRelease starts a new pull only when both
  // animation flags are down, and a leftover fireOnReleaseState would count as a draw to be
  // released.
  fireOnReleaseState = pullAnimState = releaseAnimState = false;
  fireHoldTimer = fireHoldMult = 0;
  if (AudioSource* fx = otherfx) fx->Stop();
  // The neutral animation is asked for only on request, and not for weapon number 0.
  if (neutralAnim && weaponNumber != 0) Trigger(WeaponAnimatorComponent, "Neutral");
}

void WeaponBehavior::StopfireSound() {
  if (AudioSource* fx = firefx; fx && fx->isPlaying()) fx->Stop();
}

// Starts a reload if the gun can take one and the trigger is free. True means the coroutine was
// started; Reload has checks of its own, such as sprinting, and may still end at once.
bool WeaponBehavior::CheckForReload() {
  InputControl* input = InputComponent;
  const bool fireHold = input && input->fireHold;
  if (!Reloading() && ammo > 0 && doReload && bulletsLeft < bulletsPerClip &&
      Time::time() - shootStartTime > fireRate && !fireHold) {
    // While this is set, ReloadSupervision does not credit a cancelled reload as finished.
    // ReadyPosture clears it again when the gun is held ready.
    sprintReloadState = true;
    StartCoroutine("Reload", Reload());
    return true;
  }
  return false;
}

void WeaponBehavior::RefreshAmmoText() {
  // Melee weapons and bare hands still get their numbers written, but leave the magazine display
  // as the last gun set it.
  const bool gun = !unarmed && meleeSwingDelay == 0;
  for (AmmoText* counter : {AmmoText1.Get(), AmmoText2.Get()}) {
    if (!counter) continue;
    counter->ammoGui = bulletsLeft;
    counter->ammoGui2 = ammo;
    if (gun) counter->showMags = doReload;
  }
}

void WeaponBehavior::Update() { FrameTick(); }

// Returns the camera's world position from a small cache, as several steps of a frame ask for it.
// It is read again when another transform is passed or when the camera or a parent has moved since
// the last reading.
Vec3 WeaponBehavior::CameraPosition(const Transform* cam) const {
  // A new Transform at a freed one's address has a stamp past any counter read before.
  if (cam != camSeen_ || cam->ChainStamp() > camCounter_) {
    camPosition_ = cam->position();
    camCounter_ = Transform::ChangeCounter();
    camSeen_ = cam;
  }
  return camPosition_;
}

// One frame of the weapon in a fixed order: aim, view, reload and posture first, sounds next even
// when paused, then fading, drawing, striking and firing, and last the pose with the lamp that
// follows it. Later steps read flags set by the earlier ones.
void WeaponBehavior::FrameTick() {
  const float now = Time::time();
  const float dt = Time::deltaTime();
  const float scale = Time::timeScale();
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  FPSPlayer* player = FPSPlayerComponent;
  // A weapon without a player counts as held by someone alive, with 100 points.
  const float hitPoints = player ? player->hitPoints : 100.0f;

  if (scale > 0 && dt > 0) {
    // 1-2. Move input and the weapon's aim.
    if (walker) {
      horizontal = walker->inputX;
      vertical = walker->inputY;
    }
    if (Transform* cam = mainCamTransform) {
      Transform* parent = myTransform ? myTransform->parent() : nullptr;
      const Vec3 camPos = CameraPosition(cam);
      // The parent's forward is used, not the gun's own, so the smoothed gun angles do not bend
      // the aim line.
      weaponRay = Ray(camPos, parent ? parent->forward() : cam->forward());
      weaponLookDirection = SafeNormalized(weaponRay.GetPoint(20.0f) - camPos);
    }
    // 3. Third-person view shrinks the model out of the way.
    if (GameObject* mesh = weaponMesh) {
      if (ThirdPerson()) {
        // The flag limits the scaling to the moment the view changes, which leaves the mesh scale
        // alone in between.
        if (!thirdpersonState) {
          // Shrinking instead of deactivating keeps the mesh object and what hangs on it active.
          mesh->transform()->SetLocalScale(Vec3(0.001f));
          thirdpersonState = true;
        }
        // Written on each third-person frame, so the readiness wait there is a fifth of readyTime
        // whatever InitializeWeapon chose.
        readyTimeAmt = readyTime * 0.2f;
      } else if (thirdpersonState) {
        mesh->transform()->SetLocalScale(initialWeaponMeshScale);
        thirdpersonState = false;
      }
    }
    // 4. An empty consumable is lowered.
    if (!doReload && !nonReloadWeapon && ammo < 1 && walker) walker->hideWeapon = true;
    // 5-7.
    Shading(now);
    if (shotOrigin)
      origin = shotOrigin->position();
    else if (muzzleFlash)
      origin = muzzleFlash->position() - muzzleFlash->forward() * shotOriginDist;
    RefreshAmmoText();
    // 8-13.
    if (!unarmed) {
      // Below 1 point the player no longer reloads, changes mode or updates posture. Reload
      // supervision comes before Posture and so works with the canShoot of the previous frame,
      // while firing further down sees the new one.
      if (hitPoints >= 1) {
        lastReload = now < reloadLastStartTime + reloadLastTime;
        if (doReload && !meleeActive) ReloadSupervision(now);
        Posture(now);
        FireButtonBookkeeping(now);
        FireModeButton(now);
      }
      SprintAnimation(now);
    }
  }

  // 14. Weapon sounds follow the time scale.
  if (AudioSource* fx = otherfx) fx->pitch = scale;
  // Done before the pause check below on purpose: at time scale 0 the pitch becomes 0 and holds
  // the sounds still until time runs again.
  const float firePitchNow = firePitch * scale;
  if (AudioSource* fx = firefx) fx->pitch = firePitchNow;
  if (AudioSource* a = autoFireAsource1) a->pitch = firePitchNow;
  if (AudioSource* a = autoFireAsource2) a->pitch = firePitchNow;
  // 15.
  if (scale == 0) return;
  // 16.
  if (ThirdPerson()) {
    // Chosen before firing, so that MuzzFlash and the fade work on the renderer of the current
    // view. The first-person flash is also hidden, in case the view changed in mid-flash.
    muzzleRendererComponent = TPmuzzleRenderer;
    Enable(FPmuzzleRenderer, false);
  } else {
    muzzleRendererComponent = FPmuzzleRenderer;
  }
  // 17-22.
  if (!unarmed && hitPoints > 0) {
    FlashAndLightFade(dt, now);
    InputControl* input = InputComponent;
    const bool fireHold = input && input->fireHold;
    // The reload key follows the same conditions as CheckForReload: a reserve, room in the
    // magazine, the last shot over and the trigger released.
    if (input && input->reloadPress && !Reloading() && ammo > 0 && doReload && bulletsLeft < bulletsPerClip &&
        now - shootStartTime > fireRate && !fireHold) {
      sprintReloadState = true;
      StartCoroutine("Reload", Reload());
    }
    // The order counts: DrawAndRelease may raise doReleaseFire and OffhandStrike may raise
    // meleeActive, and TriggerDispatch acts on both in the same frame.
    DrawAndRelease(now, dt);
    OffhandStrike(now);
    TriggerDispatch(now);
  } else if (!unarmed && hitPoints <= 0 && doReleaseFire) {
    // Death during a throw would otherwise leave the inventory believing the throw still goes on.
    if (PlayerWeapons* inv = PlayerWeaponsComponent) inv->offhandThrowActive = false;
  }
  // The pose, then the light that follows it.
  GunAngles();
  WeaponLight();
}

// Starts the automatic reload of an empty gun and breaks off a running one when the player
// sprints, lowers the weapon or fires between shells.
void WeaponBehavior::ReloadSupervision(float now) {
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  InputControl* input = InputComponent;
  const bool fireHold = input && input->fireHold;
  const bool magazine = bulletsToReload == bulletsPerClip;
  const bool sprintReload = walker && walker->sprintReload;
  // Three reasons to break off: a sprint the player may not reload in, a held trigger once two
  // shell steps are in and a further reloadTime has passed, or a lowered weapon.
  const bool cancel =
      (walker && walker->sprintActive && walker->moving && !sprintReload && !walker->cancelSprint && !fireHold) ||
      (fireHold && !magazine && bulletsReloaded >= 2 * bulletsToReload && reloadEndTime + reloadTime < now) ||
      Hidden();
  if (!cancel) {
    // An empty magazine reloads by itself once the shot is over and the gun is ready. The
    // reloading test keeps it from starting a second coroutine on each following frame.
    if (bulletsLeft <= 0 && now - shootStartTime > fireRate && (canShoot || sprintReload) && ammo >= 1 &&
        !Reloading() && !Switching() && !Hidden() && now > startTime + readyTimeAmt)
      StartCoroutine("Reload", Reload());
    return;
  }
  Ironsights* sights = IronsightsComponent;
  // With no reload running, the reasons above have nothing to undo.
  if (!sights || !sights->reloading) return;
  sights->reloading = false;
  StopCoroutine("Reload");
  if (!magazine) {
    // The shell count starts over and the timers go far into the past, so Fire does not take the
    // abandoned reload for a running one.
    bulletsReloaded = 0;
    reloadStartTime = reloadEndTime = reloadLastStartTime = -16;
  }
  SetSpeed(CameraAnimatorComponent, 1);
  Trigger(CameraAnimatorComponent, "CamIdle");
  if (magazine && reloadStartTime + reloadTime * 0.5f < now && !sprintReloadState) {
    // More than half done: the new magazine is in, do not lose it.
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    // A short reserve gives what it has: with a magazine of 30, 8 rounds in it and 15 in reserve,
    // 22 are needed, so the gun ends at 23 and the reserve at 0.
    if (ammo < bulletsNeeded) {
      bulletsLeft += ammo;
      ammo = 0;
    } else {
      ammo -= bulletsNeeded;
      bulletsLeft = bulletsPerClip;
    }
    sprintReloadState = true;
  } else {
    if (AudioSource* fx = otherfx) fx->clip = nullptr;
    if (magazine) Trigger(WeaponAnimatorComponent, "Reload");
  }
}

// Declares the weapon held ready. The recovery time is stamped only on the change from a sprint,
// since stamping it each frame would keep Fire waiting for recoveryTimeAmt without end.
void WeaponBehavior::ReadyPosture(float now, bool clearSprintReload) {
  if (!sprintState) {
    recoveryTime = now;
    sprintState = true;
  }
  canShoot = true;
  if (clearSprintReload) sprintReloadState = false;
}

// Decides each frame whether the gun is up and may fire, from the walker's state. The outcome is
// canShoot, plus sprintState, whose change starts the recovery delay.
void WeaponBehavior::Posture(float now) {
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  Ironsights* sights = IronsightsComponent;
  InputControl* input = InputComponent;
  const bool fireHold = input && input->fireHold;
  // With no walker there is no sprint or climb to lower the gun, so it counts as ready.
  if (!walker) {
    ReadyPosture(now, true);
    return;
  }
  if (walker->hideWeapon) {
    // A lowered weapon drops its draw, and the grenade flags in the inventory fall with it so that
    // no throw is left half done.
    CancelWeaponPull(false);
    hideAnimState = true;
    if (PlayerWeapons* inv = PlayerWeaponsComponent) inv->pullGrenadeState = inv->offhandThrowActive = inv->grenadeThrownState = false;
    if (walker->lowerGunForClimb) {
      // Climbing pulls the weapon out of view, a melee weapon farther than a gun, and blocks
      // firing until it comes back.
      if (sights) sights->climbMove = meleeSwingDelay == 0 ? -0.4f : -1.4f;
      canShoot = false;
      sprintState = false;
    } else {
      // Lowered for other reasons, the weapon keeps canShoot, and sprintReloadState is left
      // untouched.
      ReadyPosture(now, false);
    }
    return;
  }
  hideAnimState = false;
  if (sights) sights->climbMove = 0;
  const bool zoomedGun = Zoomed() && meleeSwingDelay == 0;
  const bool reloadingNoSprint = Reloading() && !walker->sprintReload;
  // Any one of these keeps the gun up even with the sprint key down: a reload that may not run in
  // a sprint, crouching, sights, a cancelled sprint, a jump, a fall of more than 0.75, or a held
  // trigger while not prone.
  if ((!walker->sprintActive && !walker->prone) || reloadingNoSprint || walker->crouched || zoomedGun ||
      walker->cancelSprint || (!walker->grounded && walker->jumping) || walker->fallingDistance > 0.75f ||
      (fireHold && !walker->prone)) {
    ReadyPosture(now, true);
  } else if ((walker->forwardSprintOnly && vertical != 0) || (!walker->forwardSprintOnly && walker->moving) ||
             (walker->prone && horizontal != 0)) {
    // Sprinting or crawling sideways lowers the gun; clearing sprintState makes the next
    // ReadyPosture stamp a fresh recovery time.
    sprintState = false;
    canShoot = zoomedGun && !reloadingNoSprint;
  } else {
    ReadyPosture(now, false);
  }
}

void WeaponBehavior::FireButtonBookkeeping(float now) {
  InputControl* input = InputComponent;
  const bool fireHold = input && input->fireHold;
  // Release re-arms the empty click and the underwater click for the next press.
  if (!fireHold) {
    cantFireState = true;
    waterFireState = false;
    // Samples the audio clock at intervals of more than two seconds, so a running clock has
    // visibly moved on by the time Fire compares it with oldTime.
    if (now - oldTimeChecked > 2) {
      oldTime = AudioSettings::dspTime();
      oldTimeChecked = now;
    }
    return;
  }
  // The empty click, once per press, after the idle motion has settled.
  if (cantFireState && canShoot && bulletsLeft <= 0 && ammo <= 0 && doReload && !meleeIfNoAmmo &&
      AnimatorIdleProgress() > 0.65f) {
    if (AudioSource* fx = otherfx) {
      fx->volume = 1;
      PlayOnce(fx, noammoSnd);
    }
    shooting = false;
    cantFireState = false;
  }
}

// Switches the fire mode once per press and ends the string of shots after a pause. fireModeState
// is the latch: down after a change, up again when the button is released.
void WeaponBehavior::FireModeButton(float now) {
  InputControl* input = InputComponent;
  const bool pressed = input && (input->fireModePress || input->xboxDpadUpPress);
  if (!pressed) {
    fireModeState = true;
  } else if (fireModeState && canShoot && !Reloading() && AnimatorIdleProgress() > 0.65f) {
    // A burst or a pending release from the old mode must not carry over into the new one.
    burstState = false;
    burstShotsFired = 0;
    doReleaseFire = false;
    if (fireModeSelectable) {
      fireModeState = false;
      PlayOnce(otherfx, noammoSnd);
      // With burstAndAuto the order is semi-automatic, burst, automatic and back; without it the
      // button toggles between semi-automatic and the other mode.
      if (semiAuto) {
        semiAuto = false;
        if (burstAndAuto && !burstFire) burstFire = true;
        muzzleFlashReduction = projectileCount >= 2 ? 2.0f : 6.5f;
      } else {
        if (burstAndAuto && burstFire)
          burstFire = false;
        else
          semiAuto = true;
        muzzleFlashReduction = projectileCount >= 2 ? 2.0f : 3.5f;
      }
    }
  }
  // The string ends 0.2 seconds after the next shot would have been due: with fireRate 0.1 that is
  // 0.3 seconds after the last one.
  if (now - shootStartTime > fireRate + 0.2f) bulletsJustFired = 0;
}

// Moves the gun into and out of its sprint pose. Each trigger is sent once per change through
// sprintAnimState, and the inventory is told when the change happened.
void WeaponBehavior::SprintAnimation(float now) {
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  PlayerWeapons* inv = PlayerWeaponsComponent;
  const bool lowered = !walker || walker->hideWeapon || walker->crouched ||
                       (walker->midPos < walker->standingCamHeight && walker->proneRisen) || walker->cancelSprint ||
                       !walker->moving;
  // canShoot from Posture decides first; a reload or a lowered stance ends the sprint pose even
  // when firing is still blocked.
  if (canShoot || lowered || Reloading()) {
    if (sprintAnimState) {
      if (inv) inv->sprintSwitchTime = now;
      Trigger(AnimatorComponent, "SprintingReverse");
      sprintAnimState = false;
    }
  } else if (!sprintAnimState) {
    if (inv) inv->sprintSwitchTime = now;
    Trigger(AnimatorComponent, "Sprinting");
    sprintAnimState = true;
  }
}

void WeaponBehavior::FlashAndLightFade(float dt, float now) {
  if (muzzleFlash) {
    if (Renderer* r = muzzleRendererComponent; r && r->enabled()) {
      if (muzzleFlashColor.a > 0) {
        // Fades by time, not by frame, so the flash lasts equally long at any frame rate; the
        // floor of 0 keeps a long frame from giving a negative alpha.
        muzzleFlashColor.a = std::max(0.0f, muzzleFlashColor.a - muzzleFlashReduction * dt);
        r->material()->SetColor("_TintColor", muzzleFlashColor);
      }
      // Hidden once used up, which also skips the material write on idle frames.
      if (muzzleFlashColor.a <= 0) r->SetEnabled(false);
    }
  }
  if (muzzleLightObj) {
    if (Light* light = muzzleLightComponent) {
      if (ThirdPerson()) {
        // The light sits at the first-person muzzle, so it is put out as soon as the view changes.
        light->SetEnabled(false);
        light->intensity = 0;
      } else if (light->enabled() && light->intensity > 0) {
        // Full brightness holds for muzzleLightDelay, then falls: from 8 with a reduction of 100
        // per second it is dark after 0.08 seconds.
        if (now - shootStartTime > muzzleLightDelay) light->intensity -= muzzleLightReduction * dt;
        if (light->intensity <= 0) light->SetEnabled(false);
      }
    }
  }
}

// Runs bows and throws in three stages: pull while the button is held, release animation once it
// is let go, and doReleaseFire after releaseTime, on which TriggerDispatch fires. Holding builds
// up fireHoldMult, from which LaunchProjectile takes strength and fuse.
void WeaponBehavior::DrawAndRelease(float now, float dt) {
  if (!fireOnRelease || ammo <= 0 || meleeActive) return;
  CameraControl* cc = CameraControlComponent;
  PlayerWeapons* inv = PlayerWeaponsComponent;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  InputControl* input = InputComponent;
  if ((cc && cc->rotating) || (inv && inv->displayingGrenade) || (walker && walker->holdingObject) || Hidden() ||
      hideAnimState)
    return;
  const bool fireHold = input && input->fireHold;
  const bool offhandThrow = inv && inv->offhandThrowActive;
  // The inventory can pull a grenade on its own account; this is true only for the weapon that is
  // the inventory's grenade.
  const bool grenadePull = inv && inv->grenadeWeapon == weaponNumber && inv->pullGrenadeState;
  const bool reloadingGun = doReload && Reloading();
  // A new pull has to wait for the last shot and for the release animation; the trigger does not
  // count while an off-hand throw is under way.
  if (((fireHold && !offhandThrow) || grenadePull) && now - shootStartTime > fireRate && now > releaseTimer + releaseTime) {
    if (fireHoldTimer < maxHoldTime) {
      // With a maxHoldTime of 2, holding for 1.5 seconds gives a strength of 0.75; the min keeps
      // the last step from passing 1.
      fireHoldTimer += dt;
      fireHoldMult = std::min(1.0f, fireHoldTimer / maxHoldTime);
    }
    // Both flags down means no draw is in progress, so sounds and animations start once and not on
    // each held frame.
    if (!pullAnimState && !releaseAnimState) {
      Trigger(WeaponAnimatorComponent, "Pull");
      if (tpWeaponAnimType == 6) {
        Trigger(PlayerModelAnim, "BowPull");
        if (Initialised(tpBowAnim) && !(walker && walker->prone)) tpBowAnim->SetTrigger("BowPull");
      }
      if (doCamPullAnim1) {
        SetSpeed(CameraAnimatorComponent, CamPullAnim1speed);
        Trigger(CameraAnimatorComponent, "CamMeleeSwingRight");
      }
      if (doCamPullAnim2) {
        SetSpeed(CameraAnimatorComponent, CamPullAnim2speed);
        Trigger(CameraAnimatorComponent, "CamSwitch");
      }
      if (pullSnd) PlayOnce(otherfx, pullSnd);
      pullTimer = now;
      // pullAnimState marks the pull, releaseAnimState the shot still owed, and fireOnReleaseState
      // that the button has yet to be let go.
      pullAnimState = releaseAnimState = fireOnReleaseState = true;
      doReleaseFire = false;
    }
    // Once the grenade key is up, the pull request ends and the next frame goes on to the release
    // stage.
    if (input && !input->grenadeHold && grenadePull) inv->pullGrenadeState = false;
    return;
  }
  if (fireOnReleaseState) {
    // A quick tap still plays the whole pull: the release waits for pullTime and for the weapon to
    // be ready.
    if (now > pullTimer + pullTime && now > startTime + readyTimeAmt) {
      pullAnimState = false;
      releaseTimer = now;
      if (!reloadingGun) {
        Trigger(WeaponAnimatorComponent, "Fire");
        if (tpWeaponAnimType == 7) Trigger(PlayerModelAnim, "Throw");
        if (Initialised(tpBowAnim)) tpBowAnim->SetTrigger("Release");
        if (doCamReleaseAnim1) {
          SetSpeed(CameraAnimatorComponent, CamReleaseAnim1speed);
          Trigger(CameraAnimatorComponent, "CamMeleeSwingRight");
        }
        if (doCamReleaseAnim2) {
          SetSpeed(CameraAnimatorComponent, CamReleaseAnim2speed);
          Trigger(CameraAnimatorComponent, "CamSwitch");
        }
      }
      // From the next frame the code passes on to the final stage, which waits releaseTime from
      // the moment stamped in releaseTimer.
      fireOnReleaseState = false;
    }
    return;
  }
  if (now > releaseTimer + releaseTime) {
    if (releaseAnimState) {
      if (!reloadingGun) {
        // The request stays up until Fire goes through, so a shot that is refused in this frame is
        // tried again in the next.
        doReleaseFire = true;
        if (AudioSource* fx = otherfx) fx->Stop();
      }
      releaseAnimState = false;
    }
    // Reports the throw as done, so the inventory can bring the main weapon back.
    if (inv && inv->offhandThrowActive && inv->grenadeWeapon == weaponNumber) inv->grenadeThrownState = true;
  }
}

// Starts the blow with the gun or fist beside the main weapon and ends it after meleeAttackTime.
// It calls Fire directly, so the strike does not depend on the fire mode.
void WeaponBehavior::OffhandStrike(float now) {
  if (!offhandMeleeAttack) return;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  CameraControl* cc = CameraControlComponent;
  SmoothMouseLook* look = MouseLookComponent;
  InputControl* input = InputComponent;
  PlayerWeapons* inv = PlayerWeaponsComponent;
  if ((walker && walker->holdingObject) || Hidden() || (cc && cc->rotating)) return;
  // Looking down more steeply than 70 degrees blocks the strike unless allowDownwardMelee is set.
  if (!((look ? look->inputY : 0.0f) > -70 || allowDownwardMelee)) return;
  const bool meleePress = input && input->meleePress;
  // With meleeIfNoAmmo the fire button strikes once both magazine and reserve are empty;
  // FireButtonBookkeeping leaves out the empty click for such a weapon.
  const bool emptyGunPress = meleeIfNoAmmo && meleeSwingDelay == 0 && ammo == 0 && bulletsLeft == 0 && input &&
                             input->firePress;
  const bool proneMoving = walker && walker->prone && walker->moving;
  if ((meleePress || emptyGunPress) && !meleeActive && now - shootStartTime > fireRate &&
      now > lastMeleeTime + meleeAttackTime && !(inv && inv->offhandThrowActive) && fireHoldMult == 0 &&
      now > startTime + readyTimeAmt && !proneMoving && !burstState) {
    // Has to be set before Fire, which reads it to tell a strike from a shot and to pass over the
    // ammunition checks.
    meleeActive = true;
    lastMeleeTime = now;
    meleeBlendState = true;
    // Clears the shot schedule so that the rate limit left by the last bullet does not hold up the
    // strike.
    lastFireTime = nextFireTime = 0;
    StopCoroutine("Reload");
    if (Ironsights* s = IronsightsComponent) s->reloading = false;
    if (AudioSource* fx = otherfx) fx->clip = nullptr;
    Fire();
  }
  // Until this moment meleeActive keeps TriggerDispatch from firing the gun and ReloadSupervision
  // from reloading it.
  if (now > lastMeleeTime + meleeAttackTime) {
    meleeActive = false;
    if (meleeBlendState && bulletsToReload != bulletsPerClip) meleeBlendState = false;
  }
}

// Turns the trigger into calls to Fire by mode: once per press, each frame, or as a burst that
// runs on by itself. Weapons fired on release get through only when DrawAndRelease has raised
// doReleaseFire.
void WeaponBehavior::TriggerDispatch(float now) {
  InputControl* input = InputComponent;
  const bool fireHold = input && input->fireHold;
  if (fireHold || fireOnRelease) {
    if (fireOnRelease && !doReleaseFire) {
      semiState = burstHold = false;
    } else if (fireOnRelease ? waterFireState : meleeActive) {
      semiState = burstHold = false;
    } else if (semiAuto) {
      // semiState goes up after the call, because Fire refuses a semi-automatic weapon whose flag
      // is already set.
      if (!semiState) {
        Fire();
        semiState = true;
      }
    } else if (!burstFire) {
      Fire();  // every frame: the rate is kept inside Fire
    } else if (!burstState && !burstHold) {
      // burstHold blocks a new burst until the button is released, so holding it gives one burst
      // only.
      burstState = true;
      if (burstShotsFired < burstShots) burstHold = true;
    }
  } else {
    semiState = burstHold = false;
  }
  // Stands outside the button test, so a burst once begun goes on after the trigger is let go.
  if (burstState && burstFire) {
    if (!canShoot || Reloading() || Switching() || now < startTime + readyTimeAmt) {
      burstState = false;
      burstShotsFired = 0;
      if (burstShots > 0) Fire();
    } else {
      // The count is read again after Fire because FireOneShot raises it when a shot really goes
      // off; calls between two shots leave it unchanged and the burst simply waits.
      if (burstShotsFired < burstShots) Fire();
      if (burstShotsFired >= burstShots) {
        burstState = false;
        burstShotsFired = 0;
      }
    }
  }
  if (now - shootStartTime > 0.2f) shooting = false;
}

void WeaponBehavior::WeaponLight() {
  if (!useLight) return;
  Transform* cam = mainCamTransform;
  if (Light* s = spot) {
    // In first person and when zoomed the beam starts at the camera, so that it lights what the
    // player looks at, but turns with lightBaseObj if there is one.
    if ((!ThirdPerson() || Zoomed()) && cam) {
      Quat rot = lightBaseObj ? lightBaseObj->rotation() : cam->rotation();
      // For models whose lamp points backwards: half a turn about the lamp's own up axis.
      if (flipLightFacing) rot = rot * Quaternion::AngleAxis(180, Vector3::up);
      s->transform()->SetPositionAndRotation(CameraPosition(cam), rot);
    } else if (PlayerCharacter* pc = PlayerCharacterComponent) {
      Transform* t = pc->transform();
      // In third person the spot follows the character model: 1.2 behind, half a unit up and half
      // a unit to the right.
      s->transform()->SetPositionAndRotation(t->position() - t->forward() * 1.2f + t->up() * 0.5f + t->right() * 0.5f,
                                             t->rotation());
    }
  }
  InputControl* input = InputComponent;
  // The zoom button doubles as the lamp switch on weapons with useZoomSwitch.
  if (input && (input->flashlightPress || (input->zoomPress && useZoomSwitch))) {
    if (AudioSource* fx = otherfx) {
      fx->volume = 1;
      PlayOnce(fx, noammoSnd);
    }
    // lightOn is the remembered state; InitializeWeapon applies it again when the weapon is next
    // drawn.
    lightOn = !lightOn;
    Enable(lightConeMesh, lightOn);
    Enable(spot, lightOn);
    Enable(point, lightOn);
  }
}

// Darkens the weapon's materials when something stands between it and the sun, and eases the
// change over several frames.
void WeaponBehavior::Shading(float now) {
  const float factor = Time::smoothDeltaTime() * 5;
  if (!shadeWeapon) {
    // The tint returns to white in the field, but no material is written for a weapon that is not
    // shaded.
    smoothedColor = Color::Lerp(smoothedColor, Color::White(), factor);
    shaded = false;
    return;
  }
  // The test against the scenery is repeated only after updateInterval, while the colour below
  // moves on each frame.
  if (now - lastUpdate > updateInterval) {
    if (Transform* sun = sunLightObj; sun && mainCamTransform) {
      litPos = CameraPosition(mainCamTransform) - mainCamTransform->up() * 0.25f;
      // In manual mode the test is left out and shaded keeps whatever value was set from
      // elsewhere.
      if (!manualShadingMode) shaded = Physics::Linecast(litPos, sun->position(), bulletMask);
      lastUpdate = now;
    }
  }
  // The red channel alone tells whether the shade colour has been reached. Blending towards it
  // stops there; otherwise the tint heads for white.
  if (shaded && smoothedColor.r > shadeColor.r)
    smoothedColor = Color::Lerp(smoothedColor, shadeColor, factor);
  else
    smoothedColor = Color::Lerp(smoothedColor, Color::White(), factor);
  for (auto& m : materialList)
    if (m) m->SetColor("_Color", smoothedColor);
}

// ---- reload -----------------------------------------------------------------

Routine WeaponBehavior::Reload() {
  float now = Time::time();
  // 2-3.
  if (meleeActive || Hidden() || Time::timeSinceLevelLoad() <= 2.0f) co_return;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  // A walker that allows no reload in a sprint blocks it once either axis passes 0.75, so slow
  // movement with the key down still reloads.
  const bool sprintingHard = walker && walker->sprintActive &&
                             (std::fabs(horizontal) > 0.75f || std::fabs(vertical) > 0.75f) && !walker->cancelSprint &&
                             !walker->sprintReload;
  if (sprintingHard || ammo <= 0) co_return;
  // 4. Reloading always leaves the scope.
  if (FPSPlayer* player = FPSPlayerComponent) player->zoomed = false;
  // A whole-magazine reload waits and then fills in one go; the other kind adds one step per run
  // and starts itself again.
  const bool magazine = bulletsToReload == bulletsPerClip;
  Animator* camAnim = CameraAnimatorComponent;
  // 5.
  if (magazine) {
    if (AudioSource* fx = otherfx) {
      fx->volume = 1;
      // Played through the source's clip and not as a one-shot, so code that ends the reload early
      // can take the clip away.
      fx->clip = reloadSnd;
      fx->Play();
    }
    if (camAnim) {
      camAnim->speed = 1;
      const char* builtIn = (weaponNumber == 5 || weaponNumber == 6 || weaponNumber == 7) ? "CamReloadAK47" : "CamReloadMP5";
      if (PistolSprintAnim)
        camAnim->SetTrigger("CamReloadPistol");
      else if (!ReloadAnimation.empty()) {
        // The weapon's own camera animation is tried first; if the animator does not accept that
        // trigger, the built-in one is used.
        if (!camAnim->SetTrigger(ReloadAnimation)) camAnim->SetTrigger(builtIn);
      } else {
        camAnim->SetTrigger(builtIn);
      }
    }
    Trigger(WeaponAnimatorComponent, "Reload");
  }
  // 6.
  if (Ironsights* s = IronsightsComponent) s->reloading = true;
  // ReloadSupervision compares against this to see whether a cancelled magazine change was more
  // than half done.
  reloadStartTime = now;
  burstState = false;
  burstShotsFired = 0;
  // 7.
  if (magazine || bulletsReloaded > 0) {
    // The first shell goes in without a wait, since bulletsReloaded is still 0; each later step
    // takes reloadTime.
    co_await WaitForSeconds(reloadTime);
    now = Time::time();
  }
  // 8-9.
  bulletsNeeded = bulletsPerClip - bulletsLeft;
  if (magazine) {
    if (Ironsights* s = IronsightsComponent) s->reloading = false;
    // Same rule as for a cancelled reload: a reserve smaller than the gap is used up entirely, so
    // the totals neither go negative nor gain rounds.
    if (ammo < bulletsNeeded) {
      bulletsLeft += ammo;
      ammo = 0;
    } else {
      ammo -= bulletsNeeded;
      bulletsLeft = bulletsPerClip;
    }
    co_return;
  }
  // 10. One shell step.
  const int n = bulletsToReload;
  // Less room than a full step: with a step of 2 and one place free, just one round moves and the
  // magazine is full.
  if (bulletsNeeded < n) {
    if (ammo < bulletsNeeded) {
      bulletsLeft += ammo;
      ammo = 0;
    } else {
      bulletsLeft = bulletsPerClip;
      ammo -= bulletsNeeded;
      bulletsReloaded += n;
    }
  } else if (ammo < n) {
    bulletsLeft += ammo;
    ammo = 0;
  } else {
    // The normal step. bulletsReloaded also tells the next run that the reload is under way and
    // must wait.
    bulletsLeft += n;
    ammo -= n;
    bulletsReloaded += n;
  }
  // 11.
  if (bulletsNeeded <= 0) {
    // bulletsNeeded was measured before this run added anything, so 0 means the gun was already
    // full and the chain ends here.
    if (Ironsights* s = IronsightsComponent) s->reloading = false;
    bulletsReloaded = 0;
    co_return;
  }
  // 12. The next step runs up to its wait now.
  StartCoroutine("Reload", Reload());
  // These animations belong to the shell just inserted, while the coroutine started above is
  // already waiting for the next.
  Trigger(WeaponAnimatorComponent, "Reload");
  Trigger(camAnim, "CamReloadSingle");
  // 13.
  const bool bodyAnim = PlayerModelAnim && !(walker && walker->prone);
  AudioSource* fx = otherfx;
  // More to come if the gap was larger than one step and the reserve is not empty. With a step of
  // 1, gaps of 3 and 2 play the single-shell sound, and a gap of 1 plays the last one.
  if (bulletsToReload < bulletsNeeded && ammo > 0) {
    if (fx) fx->clip = reloadSnd;
    if (bodyAnim) PlayerModelAnim->SetTrigger("ReloadSingle");
  } else {
    if (fx) fx->clip = reloadLastSnd;
    Trigger(WeaponAnimatorComponent, "Neutral");
    if (bodyAnim) {
      PlayerModelAnim->SetTrigger("ReloadLast");
      if (tpUseShotgunAnims) Trigger(tpShotgunAnim, "Pump");
    }
    // FrameTick derives lastReload from this for the length of reloadLastTime.
    reloadLastStartTime = now;
    // Has to come after the nested start above, which raised the flag again for its own run;
    // cleared here, the gun can fire as soon as the last shell is in.
    if (Ironsights* s = IronsightsComponent) s->reloading = false;
  }
  // 14.
  if (fx) {
    const float scale = Time::timeScale();
    fx->volume = 1;
    // Slightly lower by chance, so repeated shells do not sound alike, and scaled with time for
    // slow motion.
    fx->pitch = Random::Range(0.95f * scale, scale);
    if (fx->clip) fx->PlayOneShot(fx->clip, 1);
  }
  // Fire and ReloadSupervision wait a further reloadTime from here before they let a held trigger
  // break into a shell reload.
  reloadEndTime = now;
}

}  // namespace sniper
