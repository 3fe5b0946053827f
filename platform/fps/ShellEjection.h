#pragma once
// An ejected shell: set up by the weapon that spawned it from the pool, it
// spins, stays a few seconds and goes back to the pool.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class FPSPlayer;
class Rigidbody;

class ShellEjection : public Behaviour {
 public:
  Ref<GameObject> playerObj;
  bool dzAiming = false;
  Ref<Rigidbody> PlayerRigidbodyComponent;  // the player's body, if it has one
  Ref<Behaviour> WeaponBehaviorComponent;   // the weapon that ejected it (a game component)
  Ref<Rigidbody> RigidbodyComponent;        // the shell's own body
  Ref<FPSPlayer> FPSPlayerComponent;
  Ref<GameObject> gunObj;
  int RBPoolIndex = 0;                      // pool slot it came from
  float parentTime = 0.5f;                  // seconds it moves with the weapon before flying free
  float spawnTime = -16;                    // game time it was initialised

  static void Reflect(TypeBuilder<ShellEjection>& t);

  void InitializeShell();
  void Update() override;

 private:
  float duration_ = 5;
  bool detached_ = false;
};

}  // namespace sniper
