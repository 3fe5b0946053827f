#pragma once
// Coordinates bullet time. A lethal shot on an enemy is not applied at once:
// the damage model calls StartBulletTime, which fires a slow ballistic bullet
// from the main camera through the ballistics package. While it flies the
// action camera follows it (its preset sets the slow motion); the package's
// events drive this component:
//   bullet-time-started  hide the HUD, health bars and indicators, make the
//                        player invulnerable, stop the target enemy's attacks
//   any-hit              999 damage to the body part struck, impact effect
//   bullet-time-ended    restore all of it, resume a time-trial count-down
//                        with the tick it skipped, time scale exactly 1
#include <vector>

#include "levels/BulletTime.h"
#include "platform/ballistics/BulletHitPoint.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AI;
class BulletProperties;
class FPSPlayer;
class HitEffectPool;
class OffScreenIndicator;
class OutlineEffect;

class BulletTimeManager : public Behaviour, public BulletTime {
 public:
  static inline Ref<BulletTimeManager> instance;  // the first manager created

  Ref<BulletProperties> myBulletProperties;      // the bullet fired for bullet time
  Ref<HitEffectPool> defaultHitPooler;           // impact effects of the killing bullet
  Ref<Transform> myBulletTimeObject;             // passed to the ballistics package (the visible bullet)
  Ref<Transform> mainCamera;                     // where the bullet starts
  std::vector<Ref<GameObject>> EnemyHealthBars;  // hidden during bullet time; health bars add themselves
  std::vector<Ref<GameObject>> OffScreenIndicators;  // kept for scene data
  bool IndicatorStatus = true;                   // HUD indicator canvases are shown
  // Switched back on after bullet time when the player is not scoped, and at
  // every reload step: the off-screen indicator package's manager (its
  // object is activated) and the main camera's outline effect (enabled).
  Ref<OffScreenIndicator> indicatorRoot;
  Ref<OutlineEffect> outlineEffect;

  // ---- run-time ----
  Ref<AI> tempNpc;             // the enemy about to be hit
  int requests = 0;            // StartBulletTime calls so far
  float fixedStepAtStart = 0;  // seconds, the physics step when bullet time began

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void StartBulletTime() override;
  void AddEnemyHealthBar(GameObject* bar) override;

  void OnAnyHit(const BulletHitPoint& point);
  void OnBulletTimeStart(Transform* bullet, Transform* hitTarget, const std::vector<Vec3>& bulletPath,
                         float totalDistance);
  void OnBulletTimeEnd();

  void ToggleOffscreenIndicator(bool status);
  void ToggleEnemyHealthBar(bool status);

  static void Reflect(TypeBuilder<BulletTimeManager>& t);

  // The off-screen indicators' root active and the outline effect enabled
  // again (after bullet time, unless scoped, and at every reload step).
  void ReactivateIndicatorsAndOutline() override;

 private:
  // The FPSPlayer of the main camera's CameraControl.playerObj, or null (logged).
  FPSPlayer* PlayerComponent(const char* step) const;
  void ResumeCountDown();
  int anyHitSub_ = 0, startSub_ = 0, endSub_ = 0;
  bool subscribed_ = false;
};

}  // namespace sniper
