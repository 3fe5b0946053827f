/*
 * Flies one bullet from launch to clean-up. Launch predicts the whole path with the current wind
 * and decides whether bullet time starts; Update then advances the flight, casting along each
 * stretch, until the state becomes Struck or Spent. Strike reports the impact at once, while
 * Finish is normally left to a later Update so the camera can complete the shot. Predict and the
 * live flight share FirstHit but each has its own step arithmetic, so a change to one has to be
 * made in the other.
 */
#include "platform/ballistics/BallisticBullet.h"

#include <cmath>

#include "platform/ballistics/AS_ActionCamera.h"
#include "platform/ballistics/AS_BulletHiter.h"
#include "platform/ballistics/BallisticsSystem.h"
#include "platform/ballistics/BulletProperties.h"
#include "platform/ballistics/BulletTimeTarget.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace sniper {

namespace {

// The player never stops its own bullet.
bool IsPlayerCollider(Collider* c) {
  // Walks up the parents because the tag may sit on a root object above the one with the collider.
  for (Transform* t = c->transform(); t; t = t->parent())
    if (t->gameObject()->CompareTag("Player")) return true;
  return false;
}

Transform* StruckTransform(const RaycastHit& hit) {
  if (Transform* t = hit.transform) return t;
  Collider* c = hit.collider;
  return c ? c->transform() : nullptr;
}

}  // namespace

BulletFlight BulletFlight::From(const BulletProperties& p) {
  // Copied by value, so later edits to the description do not alter a bullet already flying.
  BulletFlight f;
  f.speed = p.speed;
  f.gravityScale = p.gravityScale;
  f.windScale = p.windScale;
  f.maxDistance = p.maxDistance;
  f.lifeTime = p.lifeTime;
  f.simulationStep = p.simulationStep;
  f.hitMask = p.hitMask;
  f.bulletLength = p.bulletLength;
  f.bulletRadius = p.bulletRadius;
  f.trail = p.trail;
  return f;
}

bool BallisticBullet::FirstHit(Vec3 a, Vec3 b, int mask, RaycastHit& out) {
  const Vec3 d = b - a;
  const float len = glm::length(d);
  // Written as a negated test so that a NaN length is rejected too; it also keeps the division
  // below away from zero.
  if (!(len > 1e-6f)) return false;
  // The first accepted entry wins, so the result is the nearest hit only while RaycastAll lists
  // hits by distance.
  for (const RaycastHit& h : Physics::RaycastAll(a, d / len, len, mask, QueryTriggerInteraction::Ignore)) {
    Collider* c = h.collider;
    if (!c || IsPlayerCollider(c)) continue;
    out = h;
    return true;
  }
  return false;
}

BulletPrediction BallisticBullet::Predict(const BulletFlight& flight, Vec3 origin, Vec3 velocity, Vec3 wind) {
  BulletPrediction out;
  const float h = flight.simulationStep;
  const Vec3 drop = Physics::gravity() * flight.gravityScale * h;
  const Vec3 drift = wind * flight.windScale;
  Vec3 p = origin;
  Vec3 v = velocity;
  out.path.push_back(p);
  // Steps and the moving bullet share one integration, so the predicted
  // impact is the real one while the world stands still.
  for (float t = 0; t < flight.lifeTime && out.totalDistance < flight.maxDistance; t += h) {
    // At 600 m/s and a 0.005 s step this moves about 3 m. Gravity joins v only after the move, the
    // same order NextStep follows.
    const Vec3 next = p + (v + drift) * h;
    RaycastHit hit;
    if (FirstHit(p, next, flight.hitMask, hit)) {
      out.hits = true;
      out.hit = hit;
      out.path.push_back(hit.point);
      out.totalDistance += glm::length(hit.point - p);
      // Any accepted collider ends the path and sets hits, but target stays null unless that
      // collider is marked.
      if (BulletTimeTarget::Of(hit.collider)) out.target = StruckTransform(hit);
      return out;
    }
    out.totalDistance += glm::length(next - p);
    p = next;
    out.path.push_back(p);
    v += drop;
  }
  return out;
}

void BallisticBullet::Launch(const BulletFlight& flight, Vec3 origin, Vec3 direction, Transform* visual,
                             bool bulletTime) {
  flight_ = flight;
  pos_ = origin;
  velocity = Vector3::Normalized(direction) * flight.speed;
  // A direction without length would leave the bullet hanging still, so it flies along world
  // forward instead.
  if (velocity == Vector3::zero) velocity = Vector3::forward * flight.speed;
  BallisticsSystem& sys = BallisticsSystem::Get();
  const Vec3 wind = sys.Wind();
  stepFrom_ = pos_;
  // The first step uses the full muzzle velocity without gravity, matching the first pass of
  // Predict.
  stepTo_ = pos_ + (velocity + wind * flight_.windScale) * flight_.simulationStep;
  stepElapsed_ = 0;

  if (visual) {
    bulletTimeObject = visual;
    visual->gameObject()->SetActive(true);
  } else {
    MakeVisual();
  }
  PlaceVisual();

  BulletPrediction prediction = Predict(flight_, origin, velocity, wind);
  path = std::move(prediction.path);
  totalDistance = prediction.totalDistance;
  target = prediction.target.Get();
  if (prediction.hits) predictedPoint = prediction.hit.point;

  if (!bulletTime) return;
  AS_ActionCamera* cam = AS_ActionCamera::Current;
  // The camera hears of the shot before the target check, so it is told even when the bullet turns
  // out to be a plain one.
  if (cam) cam->BulletShoot(gameObject());
  Transform* aimed = target;
  if (!aimed) {
    // Nothing marked on the path: a plain bullet, and bullet time is free again.
    sys.ClearBulletTimeBullet(this);
    return;
  }
  // Both flags are set before the event so its handlers can see them; startedRaised also obliges
  // Finish to send the matching end event.
  isBulletTime = true;
  startedRaised = true;
  sys.bulletTimeStarted.Invoke(transform(), aimed, path, totalDistance);
  cam = AS_ActionCamera::Current;  // a handler may have swapped it
  // The target is read again because a handler may have destroyed it during the event.
  if (cam && target.Get()) cam->BulletFirstDetected(gameObject(), target, predictedPoint);
}

Vec3 BallisticBullet::Direction() const {
  // Taken from the step rather than from velocity, so wind drift turns the nose as well.
  const Vec3 d = stepTo_ - stepFrom_;
  return glm::length(d) > 1e-9f ? glm::normalize(d) : Vector3::Normalized(velocity);
}

void BallisticBullet::MakeVisual() {
  GameObject* go = GameObject::Create("BulletVisual");
  go->transform()->SetParent(transform(), false);
  // The capsule stands along +Y; the bullet flies along +Z.
  go->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0));
  auto* filter = go->AddComponent<MeshFilter>();
  filter->mesh = Mesh::CreateCapsule(flight_.bulletLength, flight_.bulletRadius, 8, 2);
  auto* renderer = go->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(Material::Default());
  if (flight_.trail) {
    auto* trail = gameObject()->AddComponent<TrailRenderer>();
    trail->time = 0.02f;
    trail->startWidth = flight_.bulletRadius * 2.0f;
    trail->minVertexDistance = 0.02f;
  }
  madeOwnVisual = true;
}

void BallisticBullet::PlaceVisual() {
  const Quat rot = Quaternion::LookRotation(Direction());
  transform()->SetPositionAndRotation(pos_, rot);
  // A self-made visual is a child of this transform and follows it; only a supplied one has to be
  // moved separately.
  if (!madeOwnVisual)
    if (Transform* v = bulletTimeObject) v->SetPositionAndRotation(pos_, rot);
}

void BallisticBullet::Update() {
  if (state == BulletState::Flying) {
    Advance(Time::deltaTime());
    PlaceVisual();
    // Advance may have just struck or spent the bullet, so the state is checked again; otherwise
    // an approach call could follow the hit call.
    if (state == BulletState::Flying && isBulletTime) {
      Transform* aimed = target;
      AS_ActionCamera* cam = AS_ActionCamera::Current;
      if (aimed && cam && glm::length(predictedPoint - pos_) <= cam->ApproachDistance())
        cam->BulletTargetDetected(gameObject(), aimed, predictedPoint);
    }
    return;
  }
  if (state == BulletState::Done) return;
  // Struck or spent: bullet time lasts while the camera still shows the shot.
  AS_ActionCamera* cam = AS_ActionCamera::Current;
  // A plain bullet skips this wait and finishes at the first Update after its strike or its end.
  if (isBulletTime && cam && cam->InAction) return;
  Finish();
}

void BallisticBullet::Advance(float dt) {
  const float h = flight_.simulationStep;
  float remaining = dt;
  // Cuts the frame at step boundaries. From a fresh step, a 0.016 s frame with 0.005 s steps gives
  // three full steps and 0.001 s of a fourth, where f is 0.2; the next frame resumes there through
  // stepElapsed_.
  while (remaining > 0.0f && state == BulletState::Flying) {
    const float take = std::min(remaining, h - stepElapsed_);
    remaining -= take;
    stepElapsed_ += take;
    flightTime += take;
    const float f = std::min(1.0f, stepElapsed_ / h);
    if (Segment(stepFrom_ + (stepTo_ - stepFrom_) * f)) return;
    // The tolerance absorbs rounding in the summed slices, which could otherwise stop just short
    // of h and leave a sliver of a step.
    if (stepElapsed_ >= h * (1.0f - 1e-5f)) NextStep();
    if (travelled >= flight_.maxDistance || flightTime >= flight_.lifeTime) state = BulletState::Spent;
  }
}

bool BallisticBullet::Segment(Vec3 to) {
  RaycastHit hit;
  if (FirstHit(pos_, to, flight_.hitMask, hit)) {
    Strike(hit);
    return true;
  }
  travelled += glm::length(to - pos_);
  pos_ = to;
  return false;
}

void BallisticBullet::NextStep() {
  const float h = flight_.simulationStep;
  velocity += Physics::gravity() * flight_.gravityScale * h;
  // Wind is read anew at each step, so a change after the launch carries the bullet off its
  // predicted path.
  const Vec3 wind = BallisticsSystem::Get().Wind();
  stepFrom_ = stepTo_;
  stepTo_ = stepFrom_ + (velocity + wind * flight_.windScale) * h;
  stepElapsed_ = 0;
}

void BallisticBullet::Strike(const RaycastHit& hit) {
  // Leaving Flying first ends the loop in Advance and lets handlers see the struck state, with
  // position, distance and lastHit filled in before they run.
  state = BulletState::Struck;
  hasHit = true;
  travelled += glm::length(hit.point - pos_);
  pos_ = hit.point;
  Collider* collider = hit.collider;
  BulletHitPoint p;
  p.endPoint = hit.point;
  p.collider = collider;
  p.hitTransform = StruckTransform(hit);
  p.hitType = BulletTimeTarget::Of(collider) ? BulletHitType::Target : BulletHitType::Surface;
  p.direction = Direction();
  p.normal = hit.normal;
  p.distance = travelled;
  lastHit = p;
  PlaceVisual();

  BallisticsSystem::Get().anyHit.Invoke(p);
  // The receiver is looked up after the any-hit handlers, through the stored collider reference,
  // and Of accepts null.
  if (AS_BulletHiter* receiver = AS_BulletHiter::Of(p.collider)) receiver->OnBulletHit(p);
  if (isBulletTime)
    if (AS_ActionCamera* cam = AS_ActionCamera::Current) cam->BulletTargetHited(gameObject(), p.hitTransform, p.endPoint);
}

void BallisticBullet::Finish() {
  if (state == BulletState::Done) return;
  // Set before anything else so that the destruction requested below, or a handler, cannot run
  // this clean-up twice.
  state = BulletState::Done;
  // Find does not add a system, which matters when the bullet is destroyed while the engine is
  // shutting down.
  if (BallisticsSystem* sys = BallisticsSystem::Find()) {
    // Cleared before the end event, so its handlers no longer find this bullet registered as the
    // running one.
    sys->ClearBulletTimeBullet(this);
    if (startedRaised && !endedRaised) {
      endedRaised = true;
      sys->bulletTimeEnded.Invoke();
    }
  }
  if (!madeOwnVisual)
    if (Transform* v = bulletTimeObject) v->gameObject()->SetActive(false);
  Object::Destroy(gameObject());
}

void BallisticBullet::OnDestroy() {
  // Destroyed early (scene unload, or by hand): bullet time must still end.
  if (state != BulletState::Done) Finish();
}

void BallisticBullet::Reflect(TypeBuilder<BallisticBullet>& t) {
  t.Field("isBulletTime", &BallisticBullet::isBulletTime)
      .Field("startedRaised", &BallisticBullet::startedRaised)
      .Field("endedRaised", &BallisticBullet::endedRaised)
      .Field("velocity", &BallisticBullet::velocity)
      .Field("travelled", &BallisticBullet::travelled)
      .Field("flightTime", &BallisticBullet::flightTime)
      .Field("target", &BallisticBullet::target)
      .Field("predictedPoint", &BallisticBullet::predictedPoint)
      .Field("totalDistance", &BallisticBullet::totalDistance)
      .Field("hasHit", &BallisticBullet::hasHit);
}

SNIPER_COMPONENT(BallisticBullet)

}  // namespace sniper
