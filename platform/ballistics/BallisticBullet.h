#pragma once
// One ballistic bullet in flight. It moves in game time along a path made of
// fixed simulation steps (speed, gravity x gravityScale, environment wind x
// windScale), line-casting through the physics world between its positions
// every frame, so a slow time scale slows it and the prediction made at the
// shot is the path it really takes through a still world.
//
// A bullet that the package flies for bullet time (the first one fired while
// no other bullet time runs) drives the action camera and raises the
// bullet-time events: started at the shot when a marked target lies on its
// path, ended once the camera has finished with the shot. Any bullet raises
// the any-hit event when it strikes.
#include <string>
#include <vector>

#include "platform/ballistics/BulletHitPoint.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/physics/RaycastHit.h"

namespace sniper {

class BulletProperties;

// The flight parameters copied from a bullet description at the shot.
struct BulletFlight {
  float speed = 600.0f;
  float gravityScale = 1.0f;
  float windScale = 1.0f;
  float maxDistance = 2000.0f;
  float lifeTime = 10.0f;
  float simulationStep = 0.005f;
  int hitMask = -1;
  float bulletLength = 0.06f;
  float bulletRadius = 0.012f;
  bool trail = true;
  static BulletFlight From(const BulletProperties& p);
};

// Where a bullet leaving `origin` with `velocity` will go.
struct BulletPrediction {
  bool hits = false;                // it strikes something before it is spent
  RaycastHit hit;                   // the first thing struck
  Ref<Transform> target;            // the struck object when it is a marked target
  std::vector<Vec3> path;           // step positions from the muzzle to the impact (or the end)
  float totalDistance = 0;          // metres along the path
};

enum class BulletState { Flying = 0, Struck = 1, Spent = 2, Done = 3 };

class BallisticBullet : public Behaviour {
 public:
  // ---- run-time (read by observers) ----
  BulletState state = BulletState::Flying;
  bool isBulletTime = false;     // this bullet runs bullet time (camera and events)
  bool startedRaised = false;    // bullet-time-started went out
  bool endedRaised = false;      // bullet-time-ended went out
  Vec3 velocity{0, 0, 0};        // m/s, without wind
  float travelled = 0;           // metres flown
  float flightTime = 0;          // game seconds flown
  Ref<Transform> target;         // the marked target predicted at the shot
  Vec3 predictedPoint{0, 0, 0};  // where the prediction says it strikes
  std::vector<Vec3> path;        // the predicted path
  float totalDistance = 0;       // metres along the predicted path
  BulletHitPoint lastHit;        // what it struck (state Struck or Done after a hit)
  bool hasHit = false;
  Ref<Transform> bulletTimeObject;  // the visible bullet moved along (made by the package when none was given)
  bool madeOwnVisual = false;

  void Update() override;
  void OnDestroy() override;

  // Starts the flight from `origin` along `direction`; raises the shot's
  // hooks and events. Called once by the package.
  void Launch(const BulletFlight& flight, Vec3 origin, Vec3 direction, Transform* visual, bool bulletTime);

  // The path a bullet would take from `origin` (same steps as the flight).
  static BulletPrediction Predict(const BulletFlight& flight, Vec3 origin, Vec3 velocity, Vec3 wind);
  // The first collider a bullet strikes between a and b (no triggers, not the player).
  static bool FirstHit(Vec3 a, Vec3 b, int mask, RaycastHit& out);

  static void Reflect(TypeBuilder<BallisticBullet>& t);

 private:
  void Advance(float dt);
  bool Segment(Vec3 to);  // moves to `to`; true when it struck something
  void NextStep();
  void Strike(const RaycastHit& hit);
  void Finish();
  void PlaceVisual();
  void MakeVisual();
  Vec3 Direction() const;

  BulletFlight flight_;
  Vec3 pos_{0, 0, 0};        // current position
  Vec3 stepFrom_{0, 0, 0};   // current simulation step: start, end, length and time into it
  Vec3 stepTo_{0, 0, 0};
  float stepElapsed_ = 0;
};

}  // namespace sniper
