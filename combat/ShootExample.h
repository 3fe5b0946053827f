#pragma once
// Scene wiring entry point for a scripted sniper shot: spawns the bullet
// template at bulletSpawnPoint, turns it to the target and lets the target's
// NPC shoot back. No game code calls it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Collider;
class Prefab;

class ShootExample : public Behaviour {
 public:
  static inline Ref<ShootExample> instance;

  std::shared_ptr<Prefab> Bullets;  // the bullet template
  Ref<Transform> bulletSpawnPoint;
  Ref<Transform> NormalCamera;
  Vec2 Offset{0, 0};                // kept for scene data
  float Spread = 0.0f;              // kept for scene data
  Ref<GameObject> _weaponEffect;    // kept for scene data
  std::vector<Ref<Collider>> rigColliders;  // kept for scene data

  void Awake() override;
  // The spawned bullet, or null when a reference is missing.
  GameObject* SnipperShot(Transform* ObjectToShoot);
  // The same for an object named by its scene path (for buttons and scene events).
  void SnipperShotAt(const std::string& targetPath);

  static void Reflect(TypeBuilder<ShootExample>& t);
};

}  // namespace sniper
