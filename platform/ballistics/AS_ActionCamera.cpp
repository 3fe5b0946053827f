/*
 * Moves, aims and zooms a camera through a shot and keeps the books on global time scale and
 * physics step. Callers only set state: bullet reports pass through to the preset chosen in
 * BulletShoot, which can place the camera and slow time, and LateUpdate then carries that state
 * out each tick. Timers and easing use unscaled time. A changed physics step is recorded once and
 * handed back by RestoreTime, which the slow-motion timeout, EndAction and destruction all reach
 * while TimeOwner is set.
 */
#include "platform/ballistics/AS_ActionCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/ballistics/AS_ActionPreset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace sniper {

namespace {

// Share of a gap closed over `realDelta` seconds when `perFrame` of it is
// closed every 1/60 s: the same motion at any frame rate.
float Approach(float perFrame, float realDelta) {
  const float k = std::clamp(perFrame, 0.0f, 1.0f);
  // Skips pow because 0 to the power 0 is 1, which would close nothing on a tick of zero length.
  // Below 1, a share of 0.1 over 1/30 s gives 1 - 0.9^2 = 0.19, the same as two ticks of 1/60 s.
  if (k >= 1.0f) return 1.0f;
  return 1.0f - std::pow(1.0f - k, realDelta * 60.0f);
}

}  // namespace

void AS_ActionCamera::Awake() {
  Camera* cam = GetComponent<Camera>();
  if (!cam) cam = gameObject()->AddComponent<Camera>();
  camera_ = cam;
  fovTemp = cam->fieldOfView;
  FOVTarget = fovTemp;
  // Drawn only while in action.
  cam->SetEnabled(false);
  // Starting from the current position leaves MoveCamera no gap to close until a place is set.
  place_ = transform()->position();
  initialFixedDeltaTime = Time::fixedDeltaTime();
  if (!Current) Current = this;
}

void AS_ActionCamera::OnEnable() { Current = this; }

void AS_ActionCamera::OnDestroy() {
  // Time is global and would stay slowed after this object is gone.
  if (TimeOwner) RestoreTime();
  if (Current.Get() == this) Current = nullptr;
}

Camera* AS_ActionCamera::camera() const { return camera_; }

// ---- operations ----

void AS_ActionCamera::SetPosition(Vec3 position, bool blend) {
  // Stored even for a jump, or MoveCamera would ease back to the old place. While an object is
  // followed MoveCamera overwrites place_, so a blended call has no effect then.
  place_ = position;
  if (!blend) transform()->SetPosition(position);
}

// Leaves timeTemp alone: the caller must set it to the current real time, or LateUpdate may end
// the action on its next tick.
void AS_ActionCamera::setTarget() {
  InAction = true;
  Camera* cam = camera_;
  if (!cam) return;
  // On top of every other camera, so the world is drawn through this one.
  float top = 0.0f;
  // Lets the first camera set the maximum even when depths are negative: -3 and -1 give this
  // camera 0. With no other camera it keeps its own depth.
  bool any = false;
  for (Camera* c : Camera::allCameras()) {
    if (c == cam) continue;
    top = any ? std::max(top, c->depth) : c->depth;
    any = true;
  }
  cam->depth = any ? top + 1.0f : cam->depth;
  cam->SetEnabled(true);
}

void AS_ActionCamera::TakeTime() {
  // A second slow motion must not record the already scaled step: 0.02 at scale 0.1 is 0.002, and
  // recording that would make 0.002 the step given back.
  if (ownsStep_) return;
  initialFixedDeltaTime = Time::fixedDeltaTime();
  ownsStep_ = true;
}

// Does not set TimeOwner. If that is false, neither the timeout nor EndAction undoes the scale,
// and the caller has to call RestoreTime.
void AS_ActionCamera::TimeSet(float scale) {
  TakeTime();
  Time::SetTimeScale(scale);
  timeScaleTarget = scale;
  Time::SetFixedDeltaTime(initialFixedDeltaTime * scale);
}

void AS_ActionCamera::SlowmotionNow(float timeScale, float duration) {
  TimeOwner = true;
  TimeSet(timeScale);
  SlowTimeDuration = duration;
  slowtimeTemp = Time::realtimeSinceStartup();
}

void AS_ActionCamera::Slowmotion(float timeScale, float duration) {
  TimeOwner = true;
  TakeTime();
  timeScaleTarget = timeScale;
  // The step takes its final size at once, while UpdateTime eases only the time scale.
  Time::SetFixedDeltaTime(initialFixedDeltaTime * timeScale);
  SlowTimeDuration = duration;
  slowtimeTemp = Time::realtimeSinceStartup();
}

void AS_ActionCamera::RestoreTime() {
  Time::SetTimeScale(1.0f);
  timeScaleTarget = 1.0f;
  // Without ownership the recorded step may be stale, so the current one is left as it is.
  if (ownsStep_) Time::SetFixedDeltaTime(initialFixedDeltaTime);
  ownsStep_ = false;
  TimeOwner = false;
}

void AS_ActionCamera::EndAction() {
  InAction = false;
  Detected = false;
  HitTarget = false;
  Follow = false;
  ObjectLookAt = nullptr;
  Target = nullptr;
  if (Camera* cam = camera_) cam->SetEnabled(false);
  if (TimeOwner) RestoreTime();
}

// ---- the followed bullet ----

AS_ActionPreset* AS_ActionCamera::ChoosePreset() {
  // Listed presets come first, in list order, then those on this object; empty and disabled
  // entries are skipped.
  for (const Ref<AS_ActionPreset>& p : Presets)
    if (AS_ActionPreset* preset = p; preset && preset->isActiveAndEnabled()) return preset;
  for (AS_ActionPreset* preset : gameObject()->GetComponents<AS_ActionPreset>())
    if (preset->isActiveAndEnabled()) return preset;
  return nullptr;
}

void AS_ActionCamera::BulletShoot(GameObject* bullet) {
  AS_ActionPreset* preset = ChoosePreset();
  // Assigned even when null, so later reports of this bullet do not reach the previous shot's
  // preset.
  CurrentPreset = preset;
  Detected = false;
  HitTarget = false;
  Target = nullptr;
  if (!preset) {
    if (!warnedNoPreset_) Log::Warning("AS_ActionCamera '" + gameObject()->Path() + "': no action preset; the bullet is not followed");
    warnedNoPreset_ = true;
    return;
  }
  preset->Shoot(bullet);
}

void AS_ActionCamera::BulletFirstDetected(GameObject* bullet, Transform* target, Vec3 point) {
  Target = target;
  // The preset still sees Detected as false during this first report, whereas HitTarget is already
  // true when TargetHited runs.
  if (AS_ActionPreset* preset = CurrentPreset) preset->FirstDetected(bullet, target, point);
  Detected = true;
}

void AS_ActionCamera::BulletTargetDetected(GameObject* bullet, Transform* target, Vec3 point) {
  Target = target;
  if (AS_ActionPreset* preset = CurrentPreset) preset->TargetDetected(bullet, target, point);
}

void AS_ActionCamera::BulletTargetHited(GameObject* bullet, Transform* target, Vec3 point) {
  Target = target;
  HitTarget = true;
  if (AS_ActionPreset* preset = CurrentPreset) preset->TargetHited(bullet, target, point);
}

float AS_ActionCamera::ApproachDistance() const {
  AS_ActionPreset* preset = CurrentPreset;
  return preset ? preset->AS_ActionCameraLength : 10.0f;
}

// ---- ticks ----

void AS_ActionCamera::LateUpdate() {
  const float now = Time::realtimeSinceStartup();
  const float realDelta = Time::unscaledDeltaTime();
  UpdateTime(now, realDelta);
  if (InAction && now - timeTemp >= TimeDuration) EndAction();
  if (Camera* cam = camera_) {
    // InAction is a public field, so a direct write to it also switches the Camera here, though
    // without raising its depth as setTarget does.
    if (cam->enabled() != InAction) cam->SetEnabled(InAction);
    cam->fieldOfView += (FOVTarget - cam->fieldOfView) * Approach(FOVspeed, realDelta);
  }
  MoveCamera(realDelta);
}

void AS_ActionCamera::UpdateTime(float now, float realDelta) {
  if (!TimeOwner) return;
  if (now - slowtimeTemp >= SlowTimeDuration) {
    RestoreTime();
    return;
  }
  const float scale = Time::timeScale();
  if (scale == timeScaleTarget) return;
  // From 1 towards 0.1 at speed 8, a 1/60 s tick closes 0.133 of the gap and gives 0.88. The cap
  // stops an overshoot on ticks longer than 1/8 s.
  float next = scale + (timeScaleTarget - scale) * std::min(1.0f, timeBlendSpeed * realDelta);
  // Easing alone only creeps closer; the snap lets the equality test above end the work.
  if (std::fabs(next - timeScaleTarget) < 1e-4f) next = timeScaleTarget;
  Time::SetTimeScale(next);
}

void AS_ActionCamera::MoveCamera(float realDelta) {
  GameObject* followed = ObjectLookAt;
  Transform* t = transform();
  Vec3 pos = t->position();
  const float k = Approach(LengthMult, realDelta);
  if (Follow && followed) {
    // Moves with the followed object at once and eases only its offset, so a
    // fast bullet is never left behind.
    AS_ActionPreset* preset = CurrentPreset;
    const float scale = preset ? preset->BaseDistance : 1.0f;
    const Vec3 fp = followed->transform()->position();
    // On a new object the last position is its current one; a stale position would throw the
    // camera by the distance between the two.
    if (followedId_ != followed->id()) {
      followedId_ = followed->id();
      followedLast_ = fp;
    }
    // Measured from the object's previous position, so its own motion is not eased. Object from 0
    // to 10, camera at -5, wanted offset -2, k 0.1: the offset goes from -5 to -4.7 and the camera
    // lands at 5.3.
    Vec3 offset = pos - followedLast_;
    followedLast_ = fp;
    offset += (CameraOffset * scale - offset) * k;
    pos = fp + offset;
    // Once following stops, the camera rests here instead of drifting to an older place.
    place_ = pos;
  } else {
    followedId_ = {};
    pos += (place_ - pos) * k;
  }
  const Vec3 look = followed ? followed->transform()->position() : lookAtPosition;
  if (CollisionEnabled) {
    const Vec3 d = pos - look;
    const float len = glm::length(d);
    // Start a little off the looked-at point so its own surface does not count.
    const float skip = std::min(0.3f, len * 0.5f);
    RaycastHit hit;
    if (len > 1e-4f &&
        Physics::Linecast(look + d / len * skip, pos, hit, collisionMask, QueryTriggerInteraction::Ignore))
      pos = hit.point + hit.normal * collisionOffset;
  }
  t->SetPosition(pos);
  // No direction exists when both points coincide, so the old rotation stays.
  if (glm::length(look - pos) > 1e-4f) t->LookAt(look);
}

void AS_ActionCamera::Reflect(TypeBuilder<AS_ActionCamera>& t) {
  // The strings are separate from the C++ names, so renaming a member does not change its
  // reflected name. Private state such as place_ and ownsStep_ is not listed.
  t.Field("FOVTarget", &AS_ActionCamera::FOVTarget)
      .Field("FOVspeed", &AS_ActionCamera::FOVspeed)
      .Field("fovTemp", &AS_ActionCamera::fovTemp)
      .Field("ObjectLookAt", &AS_ActionCamera::ObjectLookAt)
      .Field("lookAtPosition", &AS_ActionCamera::lookAtPosition)
      .Field("Follow", &AS_ActionCamera::Follow)
      .Field("LengthMult", &AS_ActionCamera::LengthMult)
      .Field("CameraOffset", &AS_ActionCamera::CameraOffset)
      .Field("CollisionEnabled", &AS_ActionCamera::CollisionEnabled)
      .Field("collisionMask", &AS_ActionCamera::collisionMask)
      .Field("collisionOffset", &AS_ActionCamera::collisionOffset)
      .Field("InAction", &AS_ActionCamera::InAction)
      .Field("Detected", &AS_ActionCamera::Detected)
      .Field("HitTarget", &AS_ActionCamera::HitTarget)
      .Field("TimeDuration", &AS_ActionCamera::TimeDuration)
      .Field("timeTemp", &AS_ActionCamera::timeTemp)
      .Field("SlowTimeDuration", &AS_ActionCamera::SlowTimeDuration)
      .Field("slowtimeTemp", &AS_ActionCamera::slowtimeTemp)
      .Field("TimeOwner", &AS_ActionCamera::TimeOwner)
      .Field("timeScaleTarget", &AS_ActionCamera::timeScaleTarget)
      .Field("timeBlendSpeed", &AS_ActionCamera::timeBlendSpeed)
      .Field("initialFixedDeltaTime", &AS_ActionCamera::initialFixedDeltaTime)
      .Field("ObjectToDisable", &AS_ActionCamera::ObjectToDisable)
      .Field("player", &AS_ActionCamera::player)
      .Field("Presets", &AS_ActionCamera::Presets)
      .Field("CurrentPreset", &AS_ActionCamera::CurrentPreset)
      .Field("Target", &AS_ActionCamera::Target)
      .Method("setTarget", &AS_ActionCamera::setTarget)
      .Method("EndAction", &AS_ActionCamera::EndAction)
      .Method("RestoreTime", &AS_ActionCamera::RestoreTime)
      .Method("TimeSet", &AS_ActionCamera::TimeSet);
}

SNIPER_COMPONENT(AS_ActionCamera)

}  // namespace sniper
