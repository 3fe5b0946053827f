// The weapon's field registration: every field in declaration order, grouped
// as in the header, then the methods and routines scenes, messages and
// scenarios reach by name.
#include "combat/WeaponBehavior.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"
#include "platform/fps/AmmoText.h"
#include "platform/fps/CamAndWeapAnims.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/fps/Ironsights.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/SmoothMouseLook.h"
#include "platform/fps/WeaponEffects.h"
#include "platform/fps/WeaponPivot.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace sniper {

// Describes the struct as a type and not any one object: the method takes only the builder and
// passes it on with the member names, so no field value is set or read in this body. The two other
// ReflectStruct methods in this file follow the same pattern, each with a builder typed for its
// own struct.
void UpgradesOfWeaponfromPrefs::ReflectStruct(TypeBuilder<UpgradesOfWeaponfromPrefs>& t) {
  // The list is written by hand, so a member added to the struct stays unregistered until it is
  // named here as well. The entries are bare identifiers rather than strings, so they have to
  // match the members letter for letter, including the capital in upgradeType. A member renamed in
  // the header must be renamed here in the same change.
  SNIPER_FIELDS(t, UpgradesOfWeaponfromPrefs, name, upgradeType, item);
}
// Pairs the C++ type with a text name. The string is a separate literal that the compiler does not
// compare with the identifier, so renaming the type alone would still build and leave the old text
// in place. Keep the spelling with its lower-case "from", since a lookup by exact text would miss
// a tidied version. The macro is used at namespace scope without a semicolon, inside namespace
// sniper because the type is named without a qualifier.
SNIPER_STRUCT(UpgradesOfWeaponfromPrefs, "UpgradesOfWeaponfromPrefs")

void OtherWeaponPaint::ReflectStruct(TypeBuilder<OtherWeaponPaint>& t) {
  // Capitals are mixed within this one list: renderer starts in lower case, OriginalMaterial and
  // MeshEffect in upper case. C++ names are case-sensitive, so an entry copied in the wrong style
  // names a different member. The second argument says which struct the names belong to, which is
  // why MeshEffect can also appear in the list of BulletComponents without the two clashing.
  SNIPER_FIELDS(t, OtherWeaponPaint, renderer, OriginalMaterial, MeshEffect);
}
// Here the text and the identifier agree, and both have to be edited together if the type is
// renamed. The name is singular; the weapon's field otherWeaponPaints, registered further down, is
// a different name with its own entry.
SNIPER_STRUCT(OtherWeaponPaint, "OtherWeaponPaint")

void BulletComponents::ReflectStruct(TypeBuilder<BulletComponents>& t) {
  // BulletRenderer and MeshEffect are looked up as members of BulletComponents, the type passed as
  // the second argument. When a list like this is copied for a new struct, that argument and the
  // builder's type in the signature must both change, or the names would be tied to the wrong
  // struct.
  SNIPER_FIELDS(t, BulletComponents, BulletRenderer, MeshEffect);
}
// The struct is registered under its own text name, separately from the weapon that is described
// below. The weapon's Reflect lists only its own direct fields, so a change to the members of this
// struct belongs in the ReflectStruct above and not in the weapon's lists.
SNIPER_STRUCT(BulletComponents, "BulletComponents")

void WeaponBehavior::Reflect(TypeBuilder<WeaponBehavior>& t) {
  // upgrades, animation and collaborators
  SNIPER_FIELDS(t, WeaponBehavior,
                upgrades, ReloadAnimation, PlayerModelAnim, tpPistolAnim, tpShotgunAnim, tpBowAnim, playerObj,
                weaponObj, ammoUiObj, ammoUiObjShadow, AmmoText1, AmmoText2, myTransform, mainCamTransform,
                FPSWalkerComponent, PlayerWeaponsComponent, IronsightsComponent, FPSPlayerComponent, InputComponent,
                MouseLookComponent, WeaponEffectsComponent, CameraControlComponent, WeaponPivotComponent,
                CamAndWeapAnimsComponent, PlayerCharacterComponent, weaponDropObj, weaponMesh, initialWeaponMeshScale,
                thirdpersonState, weaponMeshInitalPos, AnimatorComponent, WeaponAnimatorComponent,
                CameraAnimatorComponent);
  // inventory flags
  SNIPER_FIELDS(t, WeaponBehavior,
                haveWeapon, cycleSelect, droppable, addsToTotalWeaps, weaponNumber);
  // ammunition, damage and rate
  SNIPER_FIELDS(t, WeaponBehavior,
                ammo, bulletsLeft, bulletsPerClip, bulletsToReload, maxAmmo, damage, damageAmt, force, range,
                rangeAmt, fireRate, projectileCount, hitCount, projectilePoolIndex, projSpawnForward);
  // physical projectiles
  SNIPER_FIELDS(t, WeaponBehavior,
                projectile, projBody, projectileForce, pullProjectileForce, minimumProjForce, projectileForceAmt,
                projRotUp, projRotSide);
  // fire on release (bows, thrown weapons)
  SNIPER_FIELDS(t, WeaponBehavior,
                fireOnRelease, fireOnReleaseState, doReleaseFire, doCamReleaseAnim1, doCamReleaseAnim2,
                CamReleaseAnim1speed, CamReleaseAnim2speed, doCamPullAnim1, doCamPullAnim2, CamPullAnim1speed,
                CamPullAnim2speed, useWeaponKick, pullTime, pullTimer, releaseTime, releaseTimer, maxHoldTime,
                fireHoldTimer, fireHoldMult, pullBackAmt, pullAnimState, releaseAnimState, fuseTime);
  // fire modes and readiness
  SNIPER_FIELDS(t, WeaponBehavior,
                fireModeSelectable, fireModeState, semiAuto, semiState, burstFire, burstAndAuto, burstShots,
                burstState, burstHold, burstShotsFired, silentShots, initialSilentShots, fireableUnderwater,
                waterFireState, unarmed, doReload, nonReloadWeapon);
  // melee
  SNIPER_FIELDS(t, WeaponBehavior,
                swingSide, shootStartTime, showAimingCrosshair, showZoomedCrosshair, meleeSwingDelay,
                tpMeleeSwingDelay, offhandMeleeAttack, meleeAttackTime, offhandMeleeDelay, offhandMeleeRange,
                offhandMeleeDamage, allowDownwardMelee, meleeIfNoAmmo, lastMeleeTime, meleeBlendState, meleeActive);
  // dead-zone aiming, zoom, block and pose offsets
  SNIPER_FIELDS(t, WeaponBehavior,
                verticalDZUpper, verticalDZLower, horizontalDZ, canZoom, imageZoom, zoomIsBlock, canJumpZoom,
                hitCancelsBlock, slomoBackstab, blockDefenseAmt, blockCoverage, onlyBlockMelee, shootFromBlock,
                zoomFOV, zoomFOVTp, zoomFOVDz, zoomSensitivity, fpZoomForTp, dropWillDupe, unzoomXPosition,
                unzoomYPosition, unzoomZPosition, zoomXPosition, zoomYPosition, zoomZPosition, blockRoll,
                backstabXPosition, backstabYPosition, backstabZPosition, backstabRoll);
  // roll, bob and sway
  SNIPER_FIELDS(t, WeaponBehavior,
                weapRollAmt, rollAngleVel, weapRollAmtSmoothed, strafeSmoothed, crouchWalkYPosition, crouchYPosition,
                crouchXPosition, walkYPosition, sprintXPosition, sprintYPosition, sprintZPosition, walkBobAngles,
                walkBobPosition, sprintBobAngles, sprintBobPosition, zoomBobAngles, zoomBobPosition, crouchBobAngles,
                crouchBobPosition, proneBobAngles, proneBobPosition, swayAmountUnzoomed, swayAmountZoomed,
                idleSwayAmt, swimIdleSwayAmt, zoomIdleSwayAmt, PistolSprintAnim, verticalWeapon, hideAnimState,
                rollRot, rollNeutralAngle, initialRollAngle, rollSwayAmt, strafeRoll, strafeSideUnzoom,
                strafeSideZoom, strafeSideSprint, tpWeaponAnimType, tpUseShotgunAnims, tpOffhandMeleeIsBash,
                tpSwingTimeL, tpSwingTimeR);
  // masks, gun angles and timing
  SNIPER_FIELDS(t, WeaponBehavior,
                bulletMask, liquidMask, gunAngleVel, gunAnglesTarget, gunAngles, canShoot, shooting, sprintAnimState,
                sprintState, recoveryTime, horizontal, vertical, bulletsNeeded, bulletsReloaded, reloadTime,
                reloadStartTime, reloadEndTime, reloadState, sprintReloadState, readyTime, offhandThrowReadyMod,
                readyTimeAmt, isOffhandThrow, recoveryTimeAmt, startTime, reloadLastTime, reloadLastStartTime,
                lastReload, cantFireState);
  // shot geometry
  SNIPER_FIELDS(t, WeaponBehavior,
                shotOrigin, origin, direction, shotOriginDist, weaponLookDirection, lookDirection);
  // muzzle flash, smoke and tracers
  SNIPER_FIELDS(t, WeaponBehavior,
                muzzleFlash, muzzleFlashReduction, muzzleFlashColor, muzzleLightObj, muzzleLightDelay,
                muzzleLightReduction, FPmuzzleRenderer, TPmuzzleRenderer, muzzleRendererComponent,
                muzzleLightComponent, muzzleSmokeComponent, thirdPersonSmokePos, fireActive, muzzActive,
                disableFiring, useBarrelSmoke, barrelSmokeShots, smokeForward, barrelSmokeParticles,
                barrelSmokeOffset, bulletsJustFired, emitBarrelSmoke, barrelSmokeTime, barrelSmokeDuration,
                barrelSmokeActive, useMuzzleSmoke, muzzleSmokeParticles, muzzleSmokeOffset, muzzleSmokeColor,
                muzzleSmokeAlpha, useTracers, tracerOffset, tracerDist, tracerSwimDist, tracerDistTp);
  // weapon shading
  SNIPER_FIELDS(t, WeaponBehavior,
                capsule, shadeWeapon, manualShadingMode, shaded, sunLightObj, litPos, ignoreMeshShading,
                meshRenderers, tempWeapMaterials, materialList, updateInterval, lastUpdate, shadeColor, smoothedColor,
                initSpec, smoothedSpec);
  // spread and recoil
  SNIPER_FIELDS(t, WeaponBehavior,
                shotSpread, shotSpreadAmt, kickRotation, kickUp, kickSide, kickRoll, kickRollState, kickUpAmt,
                kickSideAmt, kickRollAmt, kickBackAmtUnzoom, kickBackAmtZoom, useViewClimb, viewClimbUp,
                viewClimbSide, viewClimbRight, useRecoilIncrease, shotsBeforeRecoil, viewKickIncrease,
                aimDirRecoilIncrease, randZkick);
  // ejected shells
  SNIPER_FIELDS(t, WeaponBehavior,
                spawnShell, shellRBPoolIndex, shell, shell2, shellEjectDirection, shellEjectPosition,
                shellEjectPositionZoom, shellEjectPositionTP, shellEjectPos, shellScale, shellEjectDelay, shellForce,
                shellUp, shellSide, shellForward, shellRotateUp, shellRotateSide, shellDuration);
  // audio
  SNIPER_FIELDS(t, WeaponBehavior,
                aSources, firefx, otherfx, fireSnd, meleeSnd, fireVol, reloadSnd, reloadLastSnd, noammoSnd, readySnd,
                pullSnd, blockSound, nextFireTime, lastFireTime, schedulingTime, firingPauseMinimumTime,
                autoFireAsource1, autoFireAsource2, curAutofireAsource, firePitch, time, oldTime, oldTimeChecked,
                audioDisabled);
  // weapon light
  SNIPER_FIELDS(t, WeaponBehavior,
                useLight, lightBaseObj, flipLightFacing, lightOnState, useZoomSwitch, lightOn, lightConeMesh, spot,
                point, pointRange2Cam, pointRange1Cam);
  // upgrade and cosmetic hooks
  SNIPER_FIELDS(t, WeaponBehavior,
                SilencedFire, orignalFire, SkinRenderers, SkinMaterials, MeshEffects, otherWeaponPaints, ActionBullet);
  // One chained statement that ends at the semicolon after SpawnShell, so a new entry has to go
  // before it. Each string is the name callers use, and it is not tied to the method pointer:
  // renaming a method in C++ leaves its text name as it was. MuzzFlash, BarrelSmoke and SpawnShell
  // return a Routine and wait across frames, so they are added with Coroutine instead of Method.
  // The name "BarrelSmoke" is also the text MuzzFlash passes to StartCoroutine, so keep the two
  // equal. EmitTracers, which takes a direction, is not in the chain and cannot be reached through
  // these names.
  t.Method("InitializeWeapon", &WeaponBehavior::InitializeWeapon)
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
// Unlike the struct macros above, this one takes just the type and no text name, so there is no
// second spelling here to keep in step. It belongs with WeaponBehavior::Reflect, which fills a
// builder for the same type, while the plain structs use ReflectStruct and SNIPER_STRUCT. A new
// helper struct should follow that second pair.
SNIPER_COMPONENT(WeaponBehavior)

}  // namespace sniper
