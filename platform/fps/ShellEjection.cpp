/*
 * Runs a pooled shell through its life, timed from spawnTime. InitializeShell must be called at
 * each ejection: it restarts the clock, reads the duration from the weapon and adds motion and
 * spin. Update then moves the shell from the weapon to the pool's transform after parentTime, and
 * recycles it once the duration is over.
 */
#include "platform/fps/ShellEjection.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSWeapon.h"
#include "platform/fps/TarnObjectPool.h"
#include "platform/physics/Rigidbody.h"

namespace sniper {

void ShellEjection::Reflect(TypeBuilder<ShellEjection>& t) {
  t.Field("playerObj", &ShellEjection::playerObj)
      .Field("dzAiming", &ShellEjection::dzAiming)
      .Field("PlayerRigidbodyComponent", &ShellEjection::PlayerRigidbodyComponent)
      .Field("RigidbodyComponent", &ShellEjection::RigidbodyComponent)
      .Field("FPSPlayerComponent", &ShellEjection::FPSPlayerComponent)
      .Field("gunObj", &ShellEjection::gunObj)
      .Field("RBPoolIndex", &ShellEjection::RBPoolIndex)
      .Field("parentTime", &ShellEjection::parentTime)
      .Field("spawnTime", &ShellEjection::spawnTime)
      .Method("InitializeShell", &ShellEjection::InitializeShell);
}
SNIPER_COMPONENT(ShellEjection)

void ShellEjection::InitializeShell() {
  spawnTime = Time::time();
  // A reused shell still has this set from its last flight and would otherwise never leave the
  // weapon's hierarchy.
  detached_ = false;
  FPSWeapon* weapon = FPSWeapon::Of(WeaponBehaviorComponent);
  const FPSWeaponInfo info = weapon ? weapon->WeaponInfo() : FPSWeaponInfo{};
  duration_ = static_cast<float>(info.shellDuration);
  if (!RigidbodyComponent) RigidbodyComponent = GetComponent<Rigidbody>();
  if (Rigidbody* body = RigidbodyComponent) {
    // Carry the player's own motion so the shell does not lag behind a running player.
    if (Rigidbody* player = PlayerRigidbodyComponent) body->velocity += player->velocity;
    // Each axis gets its own random share in either direction: a shellRotateUp of 10 gives between
    // -10 and 10.
    body->AddRelativeTorque(Vec3(Random::Range(-1.0f, 1.0f) * info.shellRotateUp, Random::Range(-1.0f, 1.0f) * info.shellRotateSide, 0),
                            ForceMode::Impulse);
  }
}

void ShellEjection::Update() {
  // A negative spawnTime marks a shell that is not in flight, so Update leaves it alone until
  // InitializeShell runs.
  if (spawnTime < 0) return;
  const float age = Time::time() - spawnTime;
  if (!detached_ && age > parentTime) {
    // Free of the weapon: it falls in the world rather than moving with the view.
    detached_ = true;
    if (TarnObjectPool* pool = TarnObjectPool::Current()) transform()->SetParent(pool->transform(), true);
  }
  if (age > duration_) {
    // Cleared before the shell goes back, so it cannot be recycled twice for one flight.
    spawnTime = -16;
    TarnObjectPool::RecyclePooledObj(gameObject());
  }
}

}  // namespace sniper
