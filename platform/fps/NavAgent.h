#pragma once
// A small path-finding agent for NPCs: steers its object straight towards
// `destination`, looks ahead with rays and turns aside from what blocks the
// way, keeps the feet on the ground below, and stops within stoppingDistance.
// Moving the object moves the NPC's kinematic body parts with it.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class NavAgent : public Behaviour {
 public:
  float speed = 3.5f;             // m/s
  float angularSpeed = 360.0f;    // degrees per second the heading turns
  float stoppingDistance = 0.5f;  // metres from the destination where it stops
  float radius = 0.4f;            // metres: the agent's half width for the look-ahead
  float probeDistance = 1.5f;     // metres looked ahead for obstacles
  float probeHeight = 0.5f;       // metres above the feet the look-ahead runs
  float groundProbe = 2.0f;       // metres searched below the knees for ground
  int obstacleMask = ~(1 << 13);  // layers that block the way (body parts never do)
  bool isStopped = false;
  bool snapToGround = true;

  // Run-time, read only.
  Vec3 destination{0, 0, 0};
  bool hasPath = false;
  Vec3 velocity{0, 0, 0};  // m/s of the last step

  bool SetDestination(const Vec3& target);
  void Stop() { isStopped = true; velocity = Vec3(0); }
  void Resume() { isStopped = false; }
  void ResetPath() { hasPath = false; velocity = Vec3(0); }
  float remainingDistance() const;

  void Update() override;
  // One step of `dt` seconds (Update uses the frame time).
  void Step(float dt);

  static void Reflect(TypeBuilder<NavAgent>& t);

 private:
  bool Blocked(const Vec3& from, const Vec3& dir) const;
};

}  // namespace sniper
