/*
 * Moves an NPC towards a destination without planning a route: each Step looks along the straight
 * line, picks the first free heading if that is blocked, turns the body, advances and settles on
 * the ground. Distances to the destination are measured on the horizontal plane, so a height
 * difference does not keep the agent from arriving. SetDestination only stores the goal; Step does
 * the moving.
 */
#include "platform/fps/NavAgent.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace sniper {

namespace {
Vec3 Flat(Vec3 v) {
  v.y = 0;
  return v;
}
}  // namespace

// Accepts any point without testing whether it can be reached. It does not lift isStopped; that
// takes Resume.
bool NavAgent::SetDestination(const Vec3& target) {
  destination = target;
  hasPath = true;
  return true;
}

float NavAgent::remainingDistance() const {
  if (!hasPath) return 0.0f;
  return glm::length(Flat(destination - transform()->position()));
}

void NavAgent::Update() { Step(Time::deltaTime()); }

bool NavAgent::Blocked(const Vec3& from, const Vec3& dir) const {
  Vec3 origin = from + Vec3(0, probeHeight, 0);
  RaycastHit hit;
  if (!Physics::SphereCast(origin, radius * 0.5f, dir, hit, probeDistance, obstacleMask,
                           QueryTriggerInteraction::Ignore))
    return false;
  Transform* ht = hit.transform;
  // Its own colliders and whatever it is walking up to do not count.
  return !(ht && ht->IsChildOf(transform()));
}

void NavAgent::Step(float dt) {
  // Cleared first so that each early return below reports an agent standing still.
  velocity = Vec3(0);
  if (!hasPath || isStopped || dt <= 0.0f) return;
  Transform* tr = transform();
  Vec3 pos = tr->position();
  Vec3 to = Flat(destination - pos);
  float dist = glm::length(to);
  // Arriving leaves hasPath set, so the agent sets off again if it is pushed away. The tiny limit
  // protects the division below when stoppingDistance is 0.
  if (dist <= stoppingDistance || dist < 1e-4f) return;

  Vec3 want = to / dist;
  Vec3 dir = want;
  if (Blocked(pos, want)) {
    // Look left and right in widening steps for a free heading.
    static const float kTurns[] = {30, -30, 60, -60, 90, -90, 120, -120};
    bool found = false;
    for (float deg : kTurns) {
      Vec3 d = Quaternion::AngleAxis(deg, Vector3::up) * want;
      if (!Blocked(pos, d)) {
        dir = d;
        found = true;
        break;
      }
    }
    // All nine headings are blocked: stay put and try again next step.
    if (!found) return;
  }

  Quat goal = Quaternion::LookRotation(dir);
  // The body turns at a limited rate, 7.2 degrees for 360 degrees per second and 0.02 s, while the
  // movement below follows dir at once.
  tr->SetRotation(Quaternion::RotateTowards(tr->rotation(), goal, angularSpeed * dt));

  // The last step is shortened: at 3.5 m/s and 0.02 s a full step is 0.07 m, but 0.53 m away with
  // stoppingDistance 0.5 it is 0.03 m.
  float stepLen = std::min(speed * dt, dist - stoppingDistance);
  Vec3 next = pos + dir * stepLen;
  if (snapToGround) {
    RaycastHit ground;
    // Starting above the feet lets the agent step up as well as down. With the defaults the ray is
    // 2.5 m long and ends 2 m below the feet; without a hit the height stays.
    Vec3 from = next + Vec3(0, probeHeight, 0);
    if (Physics::Raycast(from, Vector3::down, ground, probeHeight + groundProbe, obstacleMask,
                         QueryTriggerInteraction::Ignore) &&
        !(ground.transform && ground.transform->IsChildOf(tr)))
      next.y = ground.point.y;
  }
  velocity = (next - pos) / dt;
  tr->SetPosition(next);
}

void NavAgent::Reflect(TypeBuilder<NavAgent>& t) {
  t.Field("speed", &NavAgent::speed)
      .Field("angularSpeed", &NavAgent::angularSpeed)
      .Field("stoppingDistance", &NavAgent::stoppingDistance)
      .Field("radius", &NavAgent::radius)
      .Field("probeDistance", &NavAgent::probeDistance)
      .Field("probeHeight", &NavAgent::probeHeight)
      .Field("groundProbe", &NavAgent::groundProbe)
      .Field("obstacleMask", &NavAgent::obstacleMask)
      .Field("isStopped", &NavAgent::isStopped)
      .Field("snapToGround", &NavAgent::snapToGround)
      .Field("destination", &NavAgent::destination)
      .Field("hasPath", &NavAgent::hasPath)
      .Method("Stop", &NavAgent::Stop)
      .Method("Resume", &NavAgent::Resume);
}

SNIPER_COMPONENT(NavAgent)

}  // namespace sniper
