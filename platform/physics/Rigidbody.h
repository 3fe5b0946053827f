#pragma once
// A body moved by the simulation (or, kinematic, by its transform and
// MovePosition). The colliders on its object and on children without a body
// of their own make up its shape. Fields may be written at any time; the
// physics system picks the changes up at the next step and writes velocity
// and angularVelocity back after every step.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

// How AddForce and AddTorque read their vector.
enum class ForceMode {
  Force = 0,           // newtons, spread over the step; depends on mass
  Impulse = 1,         // newton-seconds, at once; depends on mass
  VelocityChange = 2,  // m/s added at once; ignores mass
  Acceleration = 5,    // m/s² over the step; ignores mass
};

// Axes the simulation may not move or turn the body along.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody : public Behaviour {
 public:
  float mass = 1.0f;                // kg
  float drag = 0.0f;                // 1/s: without other forces speed decays as e^(-drag·t)
  float angularDrag = 0.05f;        // 1/s, the same for spin
  bool useGravity = true;
  bool isKinematic = false;         // moved by its transform or MovePosition, pushes dynamic bodies
  Vec3 velocity{0, 0, 0};           // m/s of the centre of mass
  Vec3 angularVelocity{0, 0, 0};    // rad/s about world axes
  float maxAngularVelocity = 7.0f;  // rad/s
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  ~Rigidbody() override;
  void OnEnable() override;
  void OnDisable() override;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
  // A force at a world point: pushes and turns the body.
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

  // Kinematic bodies travel there during the next step, pushing what is in the
  // way; a dynamic body is placed there.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;
  // Velocity of a world point fixed to the body.
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  static void Reflect(TypeBuilder<Rigidbody>& t);

 private:
  friend class PhysicsSystem;
  friend class PhysicsWorld;
  // Accumulated until the next step; split by what mass does to them.
  struct Pending {
    Vec3 force{0, 0, 0};           // N
    Vec3 torque{0, 0, 0};          // N·m
    Vec3 impulse{0, 0, 0};         // N·s
    Vec3 angularImpulse{0, 0, 0};  // N·m·s
    Vec3 deltaV{0, 0, 0};          // m/s
    Vec3 deltaW{0, 0, 0};          // rad/s
    Vec3 acceleration{0, 0, 0};    // m/s²
    Vec3 angularAcceleration{0, 0, 0};
    bool any = false;
  };
  Vec3 CenterOfMassForForces() const;
  Pending pending_;
  bool moveToPosition_ = false, moveToRotation_ = false;
  Vec3 targetPosition_{0, 0, 0};
  Quat targetRotation_{1, 0, 0, 0};
  enum class SleepRequest : uint8_t { None, Sleep, Wake } sleepRequest_ = SleepRequest::None;
  void* record_ = nullptr;
};

}  // namespace sniper
