#pragma once
// Plays an AnimatorController on its object: keeps the parameter values,
// the current state and its normalised time, runs transitions and cross-fades,
// writes the states' transform tracks and sends their events.
//
// When it runs: the Animator advances in its own frame tick (Update), by the
// scaled frame time (or the real one with updateMode UnscaledTime), times
// `speed`. A parameter set by another component's Update in the same frame is
// seen this frame or the next, depending on tick order; LateUpdate always sees
// this frame's pose and state. Update(deltaTime) steps it by hand.
//
// One layer ("Base Layer", index 0). Per step: the current state (and, during
// a cross-fade, the destination) advances; a finished cross-fade makes the
// destination current; then, when not cross-fading, the first transition
// whose exit time and conditions hold starts (Any State ones are tried first,
// then the current state's, each in file order) and consumes the triggers its
// conditions use. At most one transition starts per step, and none starts
// while a cross-fade runs: triggers stay set until a transition uses them.
// Time past an exit point carries into the destination, so chains of
// exit-time states keep exact timing at any frame rate.
//
// Exit times: below 1 the exit point recurs once per pass (0.5 of a looping
// state: at 0.5, 1.5, ...), so a condition met just after it waits for the
// next pass; from 1 on the exit holds on every later step, so a one-shot
// state ending with exitTime 1 waits at its last pose for its conditions.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

struct AnimatorStateInfo {
  std::string name;            // empty when there is no such state
  float normalizedTime = 0.0f;  // whole part counts the loops; keeps growing past 1
  float length = 0.0f;          // seconds at speed 1
  float speed = 0.0f;           // the state's own speed
  float speedMultiplier = 1.0f;  // its speed parameter's value, 1 without one
  bool loop = false;

  // "Fire" or "Base Layer.Fire".
  bool IsName(std::string_view stateName) const;
};

// Carries the frame tick, so that Animator itself can offer Update(deltaTime)
// for manual stepping (the scheduler reads the tick from the type).
class AnimatorTickBase : public Behaviour {
 public:
  void Update() override { Tick(); }

 protected:
  virtual void Tick() = 0;
};

class Animator : public AnimatorTickBase {
 public:
  std::shared_ptr<AnimatorController> runtimeAnimatorController;  // asset path in scene files
  float speed = 1.0f;                                    // multiplies every state's speed
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool keepAnimatorStateOnDisable = false;               // else disabling resets state and parameters

  static void Reflect(TypeBuilder<Animator>& t);

  void Awake() override;
  void OnDisable() override;

  // Parameters by name. An unknown name or the wrong type logs a warning
  // once per animator and name, and the call returns false (getters 0/false).
  bool SetTrigger(const std::string& name);
  bool ResetTrigger(const std::string& name);
  bool SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name);  // also reads a trigger: set and not yet consumed
  bool SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name);
  bool SetFloat(const std::string& name, float value);
  // Moves towards `value` with a critically damped smoothing of `dampTime` seconds.
  bool SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
  float GetFloat(const std::string& name);
  bool HasParameter(const std::string& name);  // no warning

  // Jumps to a state at once (no cross-fade); an unknown state logs a warning.
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);
  // Cross-fades from the current state over `duration` seconds. During a
  // cross-fade the destination becomes the source at once.
  void CrossFade(const std::string& stateName, float duration, int layer = -1, float normalizedTime = 0.0f);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);  // the source during a cross-fade
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer);     // empty unless cross-fading
  bool IsInTransition(int layer);
  int layerCount() const { return 1; }

  // Puts animated properties back to their rest values, finds the animated
  // children again, and restarts the default state with default parameters.
  void Rebind();
  // Steps by `deltaTime` seconds (times `speed`) and writes the pose.
  void Update(float deltaTime);
  using AnimatorTickBase::Update;  // the frame tick

 private:
  struct ParamValue {
    float f = 0.0f;
    int i = 0;
    bool b = false;
    float velocity = 0.0f;  // damped SetFloat
  };
  struct Binding {
    Ref<Transform> target;
    Transform* resolved = nullptr;  // target.Get() as of targetsResolvedAt_
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    Vec3 rest{0, 0, 0};
    Quat restRotation{1, 0, 0, 0};
    Vec3 snap{0, 0, 0};  // value when the current cross-fade began
    Quat snapRotation{1, 0, 0, 0};
    // The last write: a pose that has not changed is not written again (a
    // write bumps the Transform's change stamp, and caches of world poses,
    // physics among them, work again for it). `held` is what the Transform
    // read right after; a Transform someone else moved since gets written.
    bool wrote = false;
    // The sample key (below) of the last write's value: the same key
    // samples the same value, so it need not be sampled again.
    uint64_t wroteKey = kNoKey;
    Vec3 wroteValue{0, 0, 0};
    Quat wroteRotation{1, 0, 0, 0};
    Vec3 heldValue{0, 0, 0};
    Quat heldRotation{1, 0, 0, 0};
    // The last two Euler angles sampled from tracks and their rotations (a
    // cross-fade samples two states a frame); `eulerRecent` is the slot hit
    // or filled last, the other is the one a miss fills.
    mutable bool haveEuler[2] = {false, false};
    mutable uint8_t eulerRecent = 0;
    mutable Vec3 eulerIn[2] = {{0, 0, 0}, {0, 0, 0}};
    mutable Quat eulerOut[2] = {{1, 0, 0, 0}, {1, 0, 0, 0}};
  };
  struct Sample {
    Vec3 v;
    Quat q;
  };
  // How a binding's value in a state is sampled, one per state and binding.
  enum class Source : uint8_t {
    Keep,      // no track and no write-defaults: left alone
    Rest,      // no track: the rest value
    Constant,  // a track whose keys all hold one value
    Track,     // a track sampled at the state's time
  };
  // Sample keys: equal keys sample equal values. A track's key is its state
  // and the sampled second's bits; a constant track's its state alone; the
  // rest value's one for all states. A blend has none (kNoKey).
  static constexpr uint64_t kNoKey = ~uint64_t{0};
  static constexpr uint64_t kRestKey = ~uint64_t{0} - 1;
  static uint64_t ConstantKey(int state) { return (uint64_t{1} << 63) | static_cast<uint32_t>(state); }
  static uint64_t TrackKey(int state, uint32_t secondsBits) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(state)) << 32) | secondsBits;
  }
  // A state being played: which, where, and whether its start is still unplayed.
  struct Playing {
    int state = -1;
    double time = 0;  // normalised
    bool fresh = false;
  };

  void Tick() override;
  void PlayState(const std::string& stateName) { Play(stateName); }

  bool EnsureBound();
  void Bind();
  void ResetState();
  void RestoreRest();
  bool CheckLayer(int layer, const char* what);
  int Param(const std::string& name, AnimatorControllerParameterType type, bool allowTrigger = false);
  void WarnOnce(const std::string& key, const std::string& message);

  float StateSpeed(int state) const;
  // Advances a playing state by animator seconds; returns its previous time.
  double Advance(Playing& p, double dt);
  void Step(double dt);
  bool ExitReached(float exitTime, double prev, double cur, bool fresh, double& overshoot) const;
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  void StartTransition(const AnimatorStateTransition& t, double carry);
  void CollectEvents(int state, double prev, double cur, bool inclusive);
  void FireEvents();
  Sample SampleBinding(const Playing& p, size_t b) const;
  float SampleSeconds(const Playing& p) const;
  void ResolveTargets();
  void ApplyPose();
  void MarkParamsChanged() {
    ++paramsVersion_;
    searchQuiet_ = false;
  }
  static void Write(Binding& b, Transform* t, const Sample& value);
  void SnapshotPose();
  AnimatorStateInfo Info(const Playing& p) const;

  std::shared_ptr<AnimatorController> bound_;
  std::vector<ParamValue> params_;
  std::vector<Binding> bindings_;
  std::vector<int> trackOf_;  // [state * bindings + binding]: track index or -1
  std::vector<Source> sourceOf_;  // [same]
  mutable std::vector<uint32_t> segmentOf_;  // [same]: the key segment sampled last
  // Binding targets are resolved once and again only after some object was
  // released (a destroyed target then reads null).
  uint64_t targetsResolvedAt_ = 0;
  bool targetsResolved_ = false;
  // The transition search depends only on the parameters and the current
  // state, except for exit times. After a search that started nothing, the
  // same parameters (paramsVersion_, bumped whenever a value changes) and
  // state leave only the exit-time transitions whose conditions held then
  // (exitCandidates_, in the order they are tried), waiting for their exit.
  uint64_t paramsVersion_ = 0;
  uint64_t quietVersion_ = 0;
  int quietState_ = -1;
  bool searchQuiet_ = false;
  std::vector<int> exitCandidates_;
  Playing current_;
  Playing next_;  // state -1 unless cross-fading
  double fadeElapsed_ = 0;
  double fadeDuration_ = 0;
  std::vector<const std::string*> pendingEvents_;
  std::vector<std::string> warned_;
};

}  // namespace sniper
