#pragma once
// Coordinates the action camera: a lethal shot on an enemy asks it to fly a
// slow ballistic bullet to the target, and that bullet's hit applies the
// kill. This is the entry point the damage model calls; the ballistic flight
// and the camera come with the ballistics package, and until it is in place
// StartBulletTime only reports the request (the enemy stays alive).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace sniper {

class AI;

class BulletTimeManager : public Behaviour {
 public:
  static inline Ref<BulletTimeManager> instance;  // the first manager created
  static inline bool isBulletTime = false;         // from bullet-time start to its end

  Ref<Transform> myBulletTimeObject;             // passed to the ballistics package
  Ref<Transform> mainCamera;                     // where the bullet starts
  std::vector<Ref<GameObject>> EnemyHealthBars;  // hidden during bullet time
  bool IndicatorStatus = true;                   // HUD indicator canvases are shown

  // ---- run-time ----
  Ref<AI> tempNpc;       // the enemy about to be hit
  int requests = 0;      // StartBulletTime calls so far

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void StartBulletTime();

  static void Reflect(TypeBuilder<BulletTimeManager>& t);
};

}  // namespace sniper
