/*
 * Spawns the bullet for a sniper shot at a chosen target and wakes the target's attack. Code calls
 * SnipperShot with a Transform and gets the bullet back, while calls by method name go through
 * SnipperShotAt, which first looks the target up by path.
 */
#include "combat/ShootExample.h"

#include "combat/LocationDamage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/fps/AI.h"
#include "platform/fps/NPCAttack.h"
#include "platform/physics/Collider.h"
#include "save/Constants.h"

namespace sniper {

// With several of these in a scene, the last one to wake is the one instance points to.
void ShootExample::Awake() { instance = this; }

GameObject* ShootExample::SnipperShot(Transform* ObjectToShoot) {
  Transform* spawn = bulletSpawnPoint;
  Transform* cam = NormalCamera;
  if (!ObjectToShoot || !Bullets || !spawn || !cam) {
    Log::Warning(Str("ShootExample ", gameObject()->Path(),
                     ": SnipperShot needs a target, Bullets, bulletSpawnPoint and NormalCamera"));
    return nullptr;
  }
  GameObject* bullet = Instantiate(Bullets, spawn->position(), cam->rotation());
  if (!bullet) return nullptr;
  // Aiming at the target replaces the camera rotation given at the spawn.
  bullet->transform()->LookAt(ObjectToShoot);
  // Reached only once a bullet exists, so a failed spawn changes neither this flag nor the NPC.
  Constants::ShowFleshEffect = true;
  // A body part's NPC may shoot back.
  if (LocationDamage* part = ObjectToShoot->gameObject()->GetComponent<LocationDamage>()) {
    if (AI* ai = part->AIComponent) {
      if (NPCAttack* attack = ai->NPCAttackComponent) attack->SetEnabled(true);
    }
  }
  return bullet;
}

void ShootExample::SnipperShotAt(const std::string& targetPath) {
  GameObject* go = GameObject::Find(targetPath);
  if (!go) {
    Log::Warning(Str("ShootExample: no object '", targetPath, "' to shoot"));
    return;
  }
  SnipperShot(go->transform());
}

void ShootExample::Reflect(TypeBuilder<ShootExample>& t) {
  SNIPER_FIELDS(t, ShootExample,
                Bullets, bulletSpawnPoint, NormalCamera, Offset, Spread, _weaponEffect, rigColliders);
  // Registered under the name SnipperShot, though it binds the overload taking a path.
  t.Method("SnipperShot", &ShootExample::SnipperShotAt);
}

SNIPER_COMPONENT(ShootExample)

}  // namespace sniper
