#pragma once
// A bullet description: how a ballistic bullet flies and what it can strike.
// Sits on a scene object; the bullet-time coordinator hands it to the
// package, which reads it when a bullet is fired.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class BulletProperties : public Behaviour {
 public:
  float speed = 600.0f;           // metres per second at the muzzle
  float gravityScale = 1.0f;      // share of the world's gravity that pulls the bullet down
  float windScale = 1.0f;         // share of the environment's wind that carries it sideways
  float maxDistance = 2000.0f;    // metres of flight before the bullet is spent
  float lifeTime = 10.0f;         // game seconds of flight before the bullet is spent
  float simulationStep = 0.005f;  // game seconds per step of the flight path; prediction uses the same
  int hitMask = -1;               // layers the bullet strikes (bit n = layer n)
  float bulletLength = 0.06f;     // metres, the visible bullet made when no bullet-time object is given
  float bulletRadius = 0.012f;    // metres
  bool trail = true;              // the made bullet draws a trail behind it

  static void Reflect(TypeBuilder<BulletProperties>& t);

  // The first bad value, or empty when the description can fly.
  std::string Validate() const;
};

}  // namespace sniper
