/*
 * Plays the states of a controller on this object and its children. Update binds a swapped
 * controller, then Step moves time on, collects due events and starts transitions, ApplyPose
 * writes the Transforms, and FireEvents calls the handlers last. State time is normalised, 1 being
 * one full length, while fades and carried-over time are in seconds. The tables built by Bind are
 * indexed by state and binding and fit only the controller in bound_, so outside calls pass
 * through EnsureBound before using them.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace sniper {

namespace {

constexpr std::string_view kLayerPrefix = "Base Layer.";
// A frame that spans more loops than this (absurd speeds) fires only the last ones' events.
constexpr double kMaxEventLoops = 64;

// Also wraps times below zero upwards: -0.25 gives 0.75, so a loop played backwards still samples
// inside its length.
double Fraction(double t) { return t - std::floor(t); }

// Bit for bit: -0 and 0 differ, a NaN equals itself.
template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Quaternion::AngleAxis about a unit axis, with the same arithmetic: the
// axis normalised is itself, and a zero turn needs no sine or cosine
// (sin(+-0) is +-0, cos(+-0) is 1).
Quat AxisTurn(float degrees, const Vec3& axis) {
  const float half = degrees * Mathf::Deg2Rad * 0.5f;
  if (half == 0.0f) return Quat(1.0f, axis * half);
  return Quat(std::cos(half), axis * std::sin(half));
}

// Quaternion::Euler, bit for bit.
Quat EulerRotation(const Vec3& d) {
  return AxisTurn(d.y, Vector3::up) * AxisTurn(d.x, Vector3::right) * AxisTurn(d.z, Vector3::forward);
}

// A track that samples the same value at any time. One key always does;
// several equal keys do when interpolating between them gives the key back
// exactly: finite values, none of them -0 (-0 + 0 is +0).
bool IsConstant(const TransformTrack& track) {
  // The track must have at least one key, since front() is undefined on an empty list.
  const Vec3& v = track.keys.front().value;
  for (const AnimationKeyframe& k : track.keys)
    if (!SameBits(k.value, v)) return false;
  if (track.keys.size() == 1) return true;
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(v[i]) || (v[i] == 0.0f && std::signbit(v[i]))) return false;
  return true;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
  // The empty info returned when nothing plays has no name, so it matches no query, not even an
  // empty one.
  if (name.empty()) return false;
  if (stateName == name) return true;
  // Accepts the layer-qualified form too: for "Idle" the query must have 11 + 4 = 15 characters,
  // and the size test comes first so that the second substr cannot start past the end.
  return stateName.size() == kLayerPrefix.size() + name.size() && stateName.substr(0, kLayerPrefix.size()) == kLayerPrefix &&
         stateName.substr(kLayerPrefix.size()) == name;
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
      .Field("speed", &Animator::speed)
      .Field("updateMode", &Animator::updateMode)
      .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger)
      .Method("Play", &Animator::PlayState)
      .Method("Rebind", &Animator::Rebind);
}
SNIPER_COMPONENT(Animator)
SNIPER_ENUM(AnimatorUpdateMode, "AnimatorUpdateMode", {{"Normal", 0}, {"UnscaledTime", 1}})

void Animator::Awake() { EnsureBound(); }

void Animator::OnDisable() {
  // Resets parameters and playback but leaves the Transforms in their last pose; the next Update
  // writes them again.
  if (!keepAnimatorStateOnDisable && bound_) ResetState();
}

void Animator::Tick() {
  Update(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Update(float deltaTime) {
  if (!EnsureBound()) return;
  // Stepping and posing call no one; FireEvents keeps the controller alive
  // for the handlers it calls (one may swap it).
  Step(static_cast<double>(deltaTime) * speed);
  ApplyPose();
  FireEvents();
}

// ---- binding ---------------------------------------------------------------

bool Animator::EnsureBound() {
  // Compares which controller is set, not its contents: assigning another one takes effect at the
  // next call that needs it, while a change inside the same controller needs Rebind.
  if (runtimeAnimatorController != bound_) Bind();
  return bound_ != nullptr;
}

void Animator::Bind() {
  // Must run before the bindings are rebuilt: the rest values are read from the Transforms below,
  // and would otherwise record the old controller's last pose.
  RestoreRest();
  bindings_.clear();
  trackOf_.clear();
  sourceOf_.clear();
  segmentOf_.clear();
  targetsResolved_ = false;
  bound_ = runtimeAnimatorController;
  if (!bound_) {
    params_.clear();
    current_ = {};
    next_ = {};
    return;
  }
  const AnimatorController& c = *bound_;
  struct Use {
    size_t state, track, binding;
  };
  // Collected first because the tables need the final number of bindings, which is known only
  // after every track has been looked at.
  std::vector<Use> uses;
  for (size_t s = 0; s < c.states.size(); ++s) {
    for (size_t k = 0; k < c.states[s].tracks.size(); ++k) {
      const TransformTrack& track = c.states[s].tracks[k];
      Transform* target = track.path.empty() ? transform() : transform()->Find(track.path);
      if (!target) {
        WarnOnce("path:" + track.path, Str("Animator on '", gameObject()->Path(), "': ", c.path, " animates '",
                                           track.path, "', which is not a child of this object"));
        continue;
      }
      // Bindings are matched by Transform and property, so all states that animate the same
      // property of the same child share one binding and one rest value.
      size_t b = 0;
      while (b < bindings_.size() && !(bindings_[b].target.Get() == target && bindings_[b].property == track.property)) ++b;
      if (b == bindings_.size()) {
        Binding nb;
        nb.target = target;
        nb.property = track.property;
        nb.rest = track.property == AnimatedProperty::LocalScale ? target->localScale() : target->localPosition();
        nb.restRotation = target->localRotation();
        bindings_.push_back(nb);
      }
      uses.push_back({s, k, b});
    }
  }
  // One row per state, one cell per binding: with 4 bindings, state 2 and binding 1 use cell 2 * 4
  // + 1 = 9. A cell of -1 means the state has no track for that binding.
  trackOf_.assign(c.states.size() * bindings_.size(), -1);
  segmentOf_.assign(trackOf_.size(), 0);
  // If a state has two tracks for the same binding, the later one overwrites the earlier.
  for (const Use& u : uses) trackOf_[u.state * bindings_.size() + u.binding] = static_cast<int>(u.track);
  sourceOf_.assign(trackOf_.size(), Source::Keep);
  for (size_t s = 0; s < c.states.size(); ++s) {
    for (size_t b = 0; b < bindings_.size(); ++b) {
      const int track = trackOf_[s * bindings_.size() + b];
      Source& source = sourceOf_[s * bindings_.size() + b];
      // Decided once here so that ApplyPose can pick its path per binding without looking at keys
      // again.
      if (track < 0) source = c.states[s].writeDefaults ? Source::Rest : Source::Keep;
      else source = IsConstant(c.states[s].tracks[track]) ? Source::Constant : Source::Track;
    }
  }
  ResetState();
}

void Animator::ResetState() {
  // Needs a bound controller, which both callers ensure.
  const AnimatorController& c = *bound_;
  params_.assign(c.parameters.size(), ParamValue{});
  for (size_t i = 0; i < c.parameters.size(); ++i) {
    params_[i].f = c.parameters[i].defaultFloat;
    params_[i].i = c.parameters[i].defaultInt;
    params_[i].b = c.parameters[i].defaultBool;
  }
  // The last value marks the state as fresh, so an event or exit point exactly at time 0 still
  // counts in the first step.
  current_ = Playing{c.defaultState, 0.0, true};
  next_ = {};
  fadeElapsed_ = fadeDuration_ = 0;
  // The entries point at strings inside a controller, so none may outlive a change of controller.
  pendingEvents_.clear();
  MarkParamsChanged();
}

void Animator::RestoreRest() {
  for (const Binding& b : bindings_) {
    Transform* t = b.target.Get();
    // A child destroyed since binding is skipped.
    if (!t) continue;
    switch (b.property) {
      case AnimatedProperty::LocalPosition: t->SetLocalPosition(b.rest); break;
      case AnimatedProperty::LocalEulerAngles: t->SetLocalRotation(b.restRotation); break;
      case AnimatedProperty::LocalScale: t->SetLocalScale(b.rest); break;
    }
  }
}

void Animator::Rebind() {
  // Clearing the bindings afterwards leaves the RestoreRest inside Bind with nothing to do. Paths
  // are then looked up again, which picks up children added or replaced since, and parameters
  // return to their defaults.
  RestoreRest();
  bindings_.clear();
  bound_.reset();
  Bind();
}

// ---- parameters ------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, const std::string& message) {
  // Rebinding does not clear the keys, so each problem is logged once per Animator even when the
  // call repeats every frame.
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Log::Warning(message);
}

int Animator::Param(const std::string& name, AnimatorControllerParameterType type, bool allowTrigger) {
  // Binding may happen right here and reset all parameters, so the index returned belongs to the
  // new controller.
  if (!EnsureBound()) {
    WarnOnce("controller", Str("Animator on '", gameObject()->Path(), "' is not playing an AnimatorController"));
    return -1;
  }
  int p = bound_->FindParameter(name);
  if (p < 0) {
    WarnOnce("param:" + name, Str("Parameter '", name, "' does not exist."));
    return -1;
  }
  AnimatorControllerParameterType actual = bound_->parameters[p].type;
  // Types must match exactly, except that GetBool may read a trigger; SetBool on a trigger is
  // refused with a warning.
  if (actual != type && !(allowTrigger && actual == AnimatorControllerParameterType::Trigger)) {
    WarnOnce("type:" + name,
             Str("Parameter '", name, "' is a ", ParameterTypeName(actual), ", not a ", ParameterTypeName(type), "."));
    return -1;
  }
  return p;
}

bool Animator::SetTrigger(const std::string& name) {
  int p = Param(name, AnimatorControllerParameterType::Trigger);
  if (p < 0) return false;
  // The change is announced only when the value differs, so setting the same value every frame
  // does not force Step into a full transition search.
  if (!params_[p].b) {
    params_[p].b = true;
    MarkParamsChanged();
  }
  return true;
}

bool Animator::ResetTrigger(const std::string& name) {
  int p = Param(name, AnimatorControllerParameterType::Trigger);
  // Withdraws a trigger that no transition has used yet.
  if (p < 0) return false;
  if (params_[p].b) {
    params_[p].b = false;
    MarkParamsChanged();
  }
  return true;
}

bool Animator::SetBool(const std::string& name, bool value) {
  int p = Param(name, AnimatorControllerParameterType::Bool);
  if (p < 0) return false;
  if (params_[p].b != value) {
    params_[p].b = value;
    MarkParamsChanged();
  }
  return true;
}

bool Animator::GetBool(const std::string& name) {
  int p = Param(name, AnimatorControllerParameterType::Bool, true);
  return p >= 0 && params_[p].b;
}

bool Animator::SetInteger(const std::string& name, int value) {
  int p = Param(name, AnimatorControllerParameterType::Int);
  if (p < 0) return false;
  if (params_[p].i != value) {
    params_[p].i = value;
    MarkParamsChanged();
  }
  return true;
}

int Animator::GetInteger(const std::string& name) {
  int p = Param(name, AnimatorControllerParameterType::Int);
  return p < 0 ? 0 : params_[p].i;
}

bool Animator::SetFloat(const std::string& name, float value) {
  int p = Param(name, AnimatorControllerParameterType::Float);
  if (p < 0) return false;
  // Compared by bits, so storing NaN repeatedly counts as no change, which an ordinary comparison
  // would report each time.
  if (!SameBits(params_[p].f, value)) {
    params_[p].f = value;
    MarkParamsChanged();
  }
  // A direct set ends any damping; the next damped call starts without leftover velocity.
  params_[p].velocity = 0;
  return true;
}

bool Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
  int p = Param(name, AnimatorControllerParameterType::Float);
  if (p < 0) return false;
  // The velocity is kept with the parameter between calls, so each call moves the value one step
  // further and the caller has to repeat it to reach the target.
  ParamValue& v = params_[p];
  const float before = v.f;
  if (dampTime <= 0) {
    v.f = value;
    v.velocity = 0;
  } else {
    v.f = Mathf::SmoothDamp(v.f, value, v.velocity, dampTime, deltaTime);
  }
  if (!SameBits(before, v.f)) MarkParamsChanged();
  return true;
}

float Animator::GetFloat(const std::string& name) {
  int p = Param(name, AnimatorControllerParameterType::Float);
  return p < 0 ? 0.0f : params_[p].f;
}

// Unlike the getters, this logs nothing for a missing parameter or controller, so it suits a quiet
// test.
bool Animator::HasParameter(const std::string& name) { return EnsureBound() && bound_->FindParameter(name) >= 0; }

// ---- playback control ------------------------------------------------------

bool Animator::CheckLayer(int layer, const char* what) {
  // Both -1 and 0 name the single layer this class plays; other indices make the caller give up.
  if (layer == -1 || layer == 0) return true;
  WarnOnce(Str("layer:", layer),
           Str("Animator on '", gameObject()->Path(), "': ", what, ": layer index ", layer, " is out of bounds"));
  return false;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  if (!CheckLayer(layer, "Play") || !EnsureBound()) return;
  int s = bound_->FindState(stateName);
  if (s < 0) {
    WarnOnce("state:" + stateName,
             Str("Animator on '", gameObject()->Path(), "': state '", stateName, "' could not be found"));
    return;
  }
  // A hard cut: it restarts the state even if it is already playing, and drops a running fade. The
  // pose itself changes at the next Update.
  current_ = Playing{s, normalizedTime, true};
  next_ = {};
  fadeElapsed_ = fadeDuration_ = 0;
}

void Animator::CrossFade(const std::string& stateName, float duration, int layer, float normalizedTime) {
  if (duration <= 0) {
    Play(stateName, layer, normalizedTime);
    return;
  }
  if (!CheckLayer(layer, "CrossFade") || !EnsureBound()) return;
  int s = bound_->FindState(stateName);
  if (s < 0) {
    WarnOnce("state:" + stateName,
             Str("Animator on '", gameObject()->Path(), "': state '", stateName, "' could not be found"));
    return;
  }
  // During a running fade its target becomes the new source at full weight and the old source is
  // dropped.
  if (next_.state >= 0) current_ = next_;
  // Taken before the fade begins, since states without write-defaults blend with these values
  // where they have no track.
  SnapshotPose();
  next_ = Playing{s, normalizedTime, true};
  fadeElapsed_ = 0;
  fadeDuration_ = duration;
}

AnimatorStateInfo Animator::Info(const Playing& p) const {
  AnimatorStateInfo info;
  if (!bound_ || p.state < 0) return info;
  const AnimatorState& s = bound_->states[p.state];
  info.name = s.name;
  // Not wrapped: 2.25 means two full loops and a quarter of the third.
  info.normalizedTime = static_cast<float>(p.time);
  info.length = s.length;
  info.speed = s.speed;
  info.speedMultiplier = s.speedParameter >= 0 ? params_[s.speedParameter].f : 1.0f;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
  if (!CheckLayer(layer, "GetCurrentAnimatorStateInfo") || !EnsureBound()) return {};
  return Info(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
  if (!CheckLayer(layer, "GetNextAnimatorStateInfo") || !EnsureBound()) return {};
  // Outside a fade there is no next state, so the result is the empty info.
  return Info(next_);
}

bool Animator::IsInTransition(int layer) {
  if (!CheckLayer(layer, "IsInTransition") || !EnsureBound()) return false;
  return next_.state >= 0;
}

// ---- stepping --------------------------------------------------------------

float Animator::StateSpeed(int state) const {
  const AnimatorState& s = bound_->states[state];
  // The parameter multiplies the state's own speed: 0.5 with a parameter of 2 plays at 1, and a
  // negative product plays backwards.
  return s.speedParameter >= 0 ? s.speed * params_[s.speedParameter].f : s.speed;
}

double Animator::Advance(Playing& p, double dt) {
  double prev = p.time;
  // For a length of 2 s at speed 1, a dt of 0.5 s adds 0.25. The length must not be zero.
  p.time += dt * StateSpeed(p.state) / bound_->states[p.state].length;
  CollectEvents(p.state, prev, p.time, p.fresh);
  return prev;
}

void Animator::Step(double dt) {
  // Saved before it is cleared, because the exit test further down still needs to know whether
  // this was the state's first step.
  bool fresh = current_.fresh;
  double prev = Advance(current_, dt);
  current_.fresh = false;
  if (next_.state >= 0) {
    bool nextFresh = next_.fresh;
    double nextPrev = Advance(next_, dt);
    next_.fresh = false;
    // The absolute value lets a fade finish even when the Animator runs backwards.
    fadeElapsed_ += std::fabs(dt);
    if (fadeElapsed_ < fadeDuration_) return;  // nothing starts while cross-fading
    // The fade is complete, so the target takes over, and the search below goes on in the same
    // step with the target's own previous time and freshness.
    current_ = next_;
    next_ = {};
    prev = nextPrev;
    fresh = nextFresh;
  }

  const AnimatorController& c = *bound_;
  // `overshoot`: normalised time of the source past the exit point.
  auto start = [&](const AnimatorStateTransition& t, double overshoot) {
    // Only a transition that really starts uses up its triggers; one set during a fade stays set
    // until then.
    for (const AnimatorCondition& cond : t.conditions)
      if (c.parameters[cond.parameter].type == AnimatorControllerParameterType::Trigger && params_[cond.parameter].b) {
        params_[cond.parameter].b = false;
        MarkParamsChanged();
      }
    float srcSpeed = std::fabs(StateSpeed(current_.state));
    // Turns the normalised overshoot into seconds: 0.1 of a 2 s state at speed 2 is 0.1 * 2 / 2 =
    // 0.1 s. At speed zero nothing is carried, which avoids the division.
    double carry = srcSpeed > 0 ? overshoot * c.states[current_.state].length / srcSpeed : 0.0;
    StartTransition(t, carry);
  };
  if (searchQuiet_ && quietVersion_ == paramsVersion_ && quietState_ == current_.state) {
    for (int index : exitCandidates_) {
      const AnimatorStateTransition& t = c.transitions[index];
      double overshoot = 0;
      if (!ExitReached(t.exitTime, prev, current_.time, fresh, overshoot)) continue;
      start(t, overshoot);
      return;
    }
    return;
  }
  exitCandidates_.clear();
  auto tryTransition = [&](int index) {
    const AnimatorStateTransition& t = c.transitions[index];
    // Without this a condition that stays true would restart the current state again and again.
    if (t.from == AnimatorStateTransition::kAnyState && t.to == current_.state && !t.canTransitionToSelf) return false;
    if (!ConditionsHold(t)) return false;
    double overshoot = 0;
    if (t.hasExitTime && !ExitReached(t.exitTime, prev, current_.time, fresh, overshoot)) {
      // The conditions hold and just the exit time is missing, so the index is noted for the
      // shorter search above.
      exitCandidates_.push_back(index);
      return false;
    }
    start(t, overshoot);
    return true;
  };
  // Any-state transitions are tried before the state's own, each list in order; the first that can
  // start ends the step.
  for (int index : c.anyStateTransitions)
    if (tryTransition(index)) return;
  for (int index : c.transitionsFrom[current_.state])
    if (tryTransition(index)) return;
  // Reached only when nothing started. The version and state are noted so that a changed parameter
  // or a different state sends the next step through the full search.
  searchQuiet_ = true;
  quietVersion_ = paramsVersion_;
  quietState_ = current_.state;
}

bool Animator::ExitReached(float exitTime, double prev, double cur, bool fresh, double& overshoot) const {
  if (exitTime >= 1.0f) {
    // Past the end: holds on every later step, so a condition met late still fires.
    if (cur < exitTime) return false;
    // Limited to this step's advance: with exit time 1 and a step from 2.9 to 3.0, the overshoot
    // is 0.1 rather than 2.0.
    overshoot = std::max(0.0, std::min(cur - exitTime, cur - prev));
    return true;
  }
  // Below 1 the exit point recurs once per loop: did this step reach one?
  if (cur < prev) return false;
  // The latest exit point not after cur. For exit time 0.75 and a step from 1.7 to 1.8,
  // floor(1.05) + 0.75 = 1.75, which lies in the step and leaves an overshoot of 0.05. At cur 0.5
  // the point is -0.25, so none was reached.
  double point = std::floor(cur - exitTime) + exitTime;
  if (point < 0 || point > cur || (fresh ? point < prev : point <= prev)) return false;
  overshoot = cur - point;
  return true;
}

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
  // All conditions must hold, and an empty list counts as met, so such a transition depends on its
  // exit time alone, if it has one.
  for (const AnimatorCondition& cond : t.conditions) {
    const ParamValue& v = params_[cond.parameter];
    const auto type = bound_->parameters[cond.parameter].type;
    float value = type == AnimatorControllerParameterType::Int ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (cond.mode) {
      case AnimatorConditionMode::If: ok = v.b; break;
      case AnimatorConditionMode::IfNot: ok = !v.b; break;
      case AnimatorConditionMode::Greater: ok = value > cond.threshold; break;
      case AnimatorConditionMode::Less: ok = value < cond.threshold; break;
      case AnimatorConditionMode::Equals: ok = value == cond.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = value != cond.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::StartTransition(const AnimatorStateTransition& t, double carry) {
  Playing dest{t.to, t.offset, true};
  // No fade is needed when it has no length or the carried time already covers it; the target then
  // starts at its offset and moves on by the carry.
  if (t.duration <= 0 || carry >= t.duration) {
    current_ = dest;
    next_ = {};
    if (carry > 0) {
      Advance(current_, carry);
      current_.fresh = false;
    }
    return;
  }
  SnapshotPose();
  next_ = dest;
  // The fade starts as if it had begun at the exact exit point: with 0.25 s and a carry of 0.1 s,
  // the first blend is already at 40 percent.
  fadeElapsed_ = carry;
  fadeDuration_ = t.duration;
  if (carry > 0) {
    Advance(next_, carry);
    next_.fresh = false;
  }
}

// ---- events ----------------------------------------------------------------

void Animator::CollectEvents(int state, double prev, double cur, bool inclusive) {
  const AnimatorState& s = bound_->states[state];
  // Backward steps collect nothing, and a step of no length collects only when the state is fresh,
  // for an event right at its start.
  if (s.events.empty() || cur < prev || (cur == prev && !inclusive)) return;
  double len = s.length;
  double ps = prev * len, cs = cur * len;
  // The start is excluded and the end included, so an event on the border between two steps fires
  // once. A fresh state includes its start as well.
  auto due = [&](double at) { return (inclusive ? at >= ps : at > ps) && at <= cs; };
  if (!s.loop) {
    for (const AnimationEvent& e : s.events)
      if (due(e.time)) pendingEvents_.push_back(&e.function);
    return;
  }
  // Each loop touched by the step is tested. With length 1 s, an event at 0.2 s and a step from
  // 0.9 to 1.3, loop 0 gives 0.2, which is too early, and loop 1 gives 1.2, which is due.
  double firstLoop = std::floor(prev), lastLoop = std::floor(cur);
  firstLoop = std::max(firstLoop, lastLoop - kMaxEventLoops);
  for (double k = firstLoop; k <= lastLoop; k += 1)
    for (const AnimationEvent& e : s.events)
      if (due(k * len + e.time)) pendingEvents_.push_back(&e.function);
}

void Animator::FireEvents() {
  if (pendingEvents_.empty()) return;
  std::vector<const std::string*> due;
  // Handlers may play states or rebind this Animator, which changes pendingEvents_, so the loop
  // runs over its own list.
  due.swap(pendingEvents_);
  auto keep = bound_;  // the names live in the controller
  for (const std::string* fn : due) {
    if (gameObject()->SendMessage(*fn) == 0)
      WarnOnce("event:" + *fn, Str("AnimationEvent '", *fn, "' on '", gameObject()->Path(), "' has no receiver"));
  }
}

// ---- pose ------------------------------------------------------------------

Animator::Sample Animator::SampleBinding(const Playing& p, size_t b) const {
  const AnimatorState& s = bound_->states[p.state];
  const Binding& binding = bindings_[b];
  int track = trackOf_[p.state * bindings_.size() + b];
  if (track < 0) {
    // Without a track the state gives either the rest value or the snapshot. The snapshot is used
    // only in fades, as ApplyPose skips such bindings otherwise.
    if (s.writeDefaults) return {binding.rest, binding.restRotation};
    return {binding.snap, binding.snapRotation};
  }
  Vec3 v = s.tracks[track].Evaluate(SampleSeconds(p), segmentOf_[p.state * bindings_.size() + b]);
  Quat q(1, 0, 0, 0);
  if (binding.property == AnimatedProperty::LocalEulerAngles) {
    // Most frames sample the same angles as the last (a held pose, a key's
    // plateau), and a cross-fade the same two.
    int slot = binding.eulerRecent;
    if (!binding.haveEuler[slot] || !SameBits(binding.eulerIn[slot], v)) {
      // Switches between slots 0 and 1. If the other slot does not match either, it is the less
      // recently used one and gets overwritten.
      slot ^= 1;
      if (!binding.haveEuler[slot] || !SameBits(binding.eulerIn[slot], v)) {
        binding.eulerIn[slot] = v;
        binding.eulerOut[slot] = EulerRotation(v);
        binding.haveEuler[slot] = true;
      }
    }
    binding.eulerRecent = static_cast<uint8_t>(slot);
    q = binding.eulerOut[slot];
  }
  return {v, q};
}

float Animator::SampleSeconds(const Playing& p) const {
  const AnimatorState& s = bound_->states[p.state];
  // At time 1.25 and length 2 s, a looping state samples at 0.5 s, while any other state stays on
  // its end at 2 s.
  double local = s.loop ? Fraction(p.time) : std::clamp(p.time, 0.0, 1.0);
  return static_cast<float>(local * s.length);
}

void Animator::ResolveTargets() {
  const uint64_t releases = ObjectTable::ReleaseCount();
  // The plain pointers are reused only while the release count stands still; after a release every
  // Ref is asked again, so a destroyed target turns into null.
  if (targetsResolved_ && targetsResolvedAt_ == releases) return;
  for (Binding& b : bindings_) b.resolved = b.target.Get();
  targetsResolvedAt_ = releases;
  targetsResolved_ = true;
}

void Animator::SnapshotPose() {
  ResolveTargets();
  for (Binding& b : bindings_) {
    Transform* t = b.resolved;
    if (!t) continue;
    // Reads what the Transform holds now, which during a fade is the mix last written.
    b.snap = b.property == AnimatedProperty::LocalScale ? t->localScale() : t->localPosition();
    b.snapRotation = t->localRotation();
  }
}

void Animator::ApplyPose() {
  if (bindings_.empty() || current_.state < 0) return;
  ResolveTargets();
  const size_t n = bindings_.size();
  if (next_.state >= 0) {
    // The weight grows linearly from 0 to 1: 0.1 s into a 0.4 s fade gives 0.25.
    const float w = fadeDuration_ > 0 ? static_cast<float>(std::min(1.0, fadeElapsed_ / fadeDuration_)) : 1.0f;
    for (size_t b = 0; b < n; ++b) {
      Binding& binding = bindings_[b];
      Transform* t = binding.resolved;
      if (!t) continue;
      Sample from = SampleBinding(current_, b);
      Sample to = SampleBinding(next_, b);
      Write(binding, t, {from.v + (to.v - from.v) * w, Quaternion::Slerp(from.q, to.q, w)});
      binding.wroteKey = kNoKey;  // a blend: no key samples it
    }
    return;
  }
  const int state = current_.state;
  const Source* sources = &sourceOf_[static_cast<size_t>(state) * n];
  uint64_t trackKey = kNoKey;
  for (size_t b = 0; b < n; ++b) {
    Binding& binding = bindings_[b];
    Transform* t = binding.resolved;
    if (!t) continue;
    uint64_t key = kNoKey;
    switch (sources[b]) {
      // This continues the loop over the bindings, so the Transform is not written at all.
      case Source::Keep: continue;  // without write-defaults a state leaves what it does not animate alone
      case Source::Rest: key = kRestKey; break;
      case Source::Constant: key = ConstantKey(state); break;
      case Source::Track:
        // Computed at most once per pose, as all tracks of a state share the same sample time. A
        // finished state that does not loop keeps the same time and therefore the same key.
        if (trackKey == kNoKey) {
          const float seconds = SampleSeconds(current_);
          uint32_t bits;
          std::memcpy(&bits, &seconds, sizeof bits);
          trackKey = TrackKey(state, bits);
        }
        key = trackKey;
        break;
    }
    // An equal key means equal input, so the track is not evaluated again.
    if (binding.wroteKey == key) {
      // The value last written again: only a Transform moved since needs it.
      if (binding.property == AnimatedProperty::LocalEulerAngles) {
        if (SameBits(t->localRotation(), binding.heldRotation)) continue;
      } else {
        const Vec3& now = binding.property == AnimatedProperty::LocalPosition ? t->localPosition() : t->localScale();
        if (SameBits(now, binding.heldValue)) continue;
      }
      // Something else moved the Transform since, so the remembered value is put back without
      // sampling.
      Write(binding, t, {binding.wroteValue, binding.wroteRotation});
      continue;
    }
    Write(binding, t, SampleBinding(current_, b));
    binding.wroteKey = key;
  }
}

void Animator::Write(Binding& b, Transform* t, const Sample& value) {
  // The same input gives the same stored value, so while the Transform still
  // holds what the last write left, writing it again would change nothing.
  if (b.property == AnimatedProperty::LocalEulerAngles) {
    if (b.wrote && SameBits(b.wroteRotation, value.q) && SameBits(t->localRotation(), b.heldRotation)) return;
    t->SetLocalRotation(value.q);
    b.wroteRotation = value.q;
    // Read back because the Transform may hold something slightly different from what it was
    // given; later checks compare against the held value.
    b.heldRotation = t->localRotation();
  } else {
    const bool position = b.property == AnimatedProperty::LocalPosition;
    const Vec3& now = position ? t->localPosition() : t->localScale();
    if (b.wrote && SameBits(b.wroteValue, value.v) && SameBits(now, b.heldValue)) return;
    if (position) t->SetLocalPosition(value.v);
    else t->SetLocalScale(value.v);
    b.wroteValue = value.v;
    b.heldValue = position ? t->localPosition() : t->localScale();
  }
  // Until the first write the remembered values mean nothing, and this flag keeps them from being
  // taken as a match.
  b.wrote = true;
}

}  // namespace sniper
