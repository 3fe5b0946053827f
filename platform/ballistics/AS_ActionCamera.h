#pragma once
// The action camera: follows a ballistic bullet to its target and owns the
// global time scale while it shows the shot. It is a camera object: while in
// action its Camera is enabled above every other camera, so the world is
// drawn through it; outside action that Camera is off and the player's view
// is back. `Current` is the kit's reference to the camera in use.
//
// Movement (each late tick, in real time so that slow motion does not slow
// the camera): with `Follow` and an `ObjectLookAt`, the camera moves with the
// followed object and eases its offset from it towards CameraOffset x the
// preset's BaseDistance; otherwise it eases towards the last SetPosition.
// Either closes LengthMult of the gap per 1/60 s. It looks at ObjectLookAt (or lookAtPosition),
// and eases its field of view towards FOVTarget by FOVspeed per 1/60 s. With
// CollisionEnabled it stays on the near side of walls between it and what it
// looks at.
//
// Time: TimeSet scales time and the physics step at once; Slowmotion eases
// the time scale to its target. While the camera owns time (TimeOwner), the
// slow motion ends SlowTimeDuration real seconds after slowtimeTemp: time
// scale 1 and the physics step it found. The action ends TimeDuration real
// seconds after timeTemp.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AS_ActionPreset;
class Camera;
class FPSPlayer;

class AS_ActionCamera : public Behaviour {
 public:
  static inline Ref<AS_ActionCamera> Current;  // the action camera in use (the last one enabled)

  // ---- view ----
  float FOVTarget = 60.0f;      // degrees, field of view the camera moves to
  float FOVspeed = 0.1f;        // share of the field-of-view gap closed per 1/60 s (1 = at once)
  float fovTemp = 60.0f;        // degrees, the camera's normal field of view (taken at creation)
  Ref<GameObject> ObjectLookAt; // what the camera looks at (and follows with Follow)
  Vec3 lookAtPosition{0, 0, 0}; // looked at when there is no ObjectLookAt
  bool Follow = false;          // ride along with ObjectLookAt
  float LengthMult = 0.1f;      // share of the gap to the camera's place closed per 1/60 s (1 = at once)
  Vec3 CameraOffset{0, 0, 0};   // metres from the followed object (scaled by the preset's BaseDistance)
  bool CollisionEnabled = false;  // keep the camera out of walls
  int collisionMask = -1;       // layers the camera keeps out of
  float collisionOffset = 0.2f; // metres kept off a wall

  // ---- action state ----
  bool InAction = false;        // the camera is showing a shot
  bool Detected = false;        // the followed bullet was found heading for a target
  bool HitTarget = false;       // the followed bullet struck
  float TimeDuration = 2.0f;    // real seconds the action lasts after timeTemp
  float timeTemp = 0;           // real time the action (re)began
  float SlowTimeDuration = 1.0f;  // real seconds of slow motion after slowtimeTemp
  float slowtimeTemp = 0;       // real time the slow motion (re)began
  bool TimeOwner = false;       // the camera owns the global time scale
  float timeScaleTarget = 1.0f; // the scale Slowmotion eases to
  float timeBlendSpeed = 8.0f;  // 1/s, how fast Slowmotion eases the time scale
  float initialFixedDeltaTime = 0.02f;  // seconds, the physics step found when the camera took time

  // ---- scene ----
  std::vector<Ref<GameObject>> ObjectToDisable;  // hidden by the game during bullet time
  Ref<FPSPlayer> player;                         // the player whose shot is shown
  std::vector<Ref<AS_ActionPreset>> Presets;     // candidates; the first enabled one is used
  Ref<AS_ActionPreset> CurrentPreset;            // the preset of the shot being shown
  Ref<Transform> Target;                         // what the followed bullet is heading for or struck

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  // ---- operations used by presets ----
  // Places the camera; blend moves it there smoothly instead of at once.
  void SetPosition(Vec3 position, bool blend);
  // Starts the camera on the current target: in action, drawn on top.
  void setTarget();
  // Global time scale = scale at once, remembered as the target; physics step = initial step x scale.
  void TimeSet(float scale);
  // Takes the time scale, applies TimeSet(timeScale), slow motion for `duration` real seconds from now.
  void SlowmotionNow(float timeScale, float duration);
  // The same, but the time scale eases to timeScale instead of jumping.
  void Slowmotion(float timeScale, float duration);
  // Ends the action now: the Camera goes off and owned time is given back.
  void EndAction();
  // Time scale 1 and the physics step found when the camera took time; ownership released.
  void RestoreTime();

  // ---- the followed bullet reports here; each hook goes to the current preset ----
  void BulletShoot(GameObject* bullet);
  void BulletFirstDetected(GameObject* bullet, Transform* target, Vec3 point);
  void BulletTargetDetected(GameObject* bullet, Transform* target, Vec3 point);
  void BulletTargetHited(GameObject* bullet, Transform* target, Vec3 point);
  // Metres from the impact at which the approach stage begins (the preset's AS_ActionCameraLength).
  float ApproachDistance() const;

  Camera* camera() const;

  static void Reflect(TypeBuilder<AS_ActionCamera>& t);

 private:
  AS_ActionPreset* ChoosePreset();
  void TakeTime();
  void UpdateTime(float now, float realDelta);
  void MoveCamera(float realDelta);

  Ref<Camera> camera_;
  Vec3 place_{0, 0, 0};    // where the camera is heading
  ObjectId followedId_;            // the object being followed, and where it was last tick
  Vec3 followedLast_{0, 0, 0};
  bool ownsStep_ = false;  // initialFixedDeltaTime holds the step to give back
  bool warnedNoPreset_ = false;
};

}  // namespace sniper
