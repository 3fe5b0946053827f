/*
 * Animates position, scale, alpha and rotation of objects over time. The Tween functions fill a
 * TweenRecord and pass it to Start, which checks it, finds or adds the target's TweenRunner and
 * returns a handle that names the record by id. Update then moves each record on: Advance works
 * out the leg and the eased fraction, Begin captures the start values once the delay is over, and
 * Apply writes to the object. Finished and cancelled records share the cancelled flag and are
 * erased at the end of Update, so indices hold while callbacks run.
 */
#include "platform/services/Tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace sniper {

namespace {

// Shared by all runners, so an id is not reused when a tween ends or its runner goes.
uint64_t g_nextTweenId = 1;

// Compares without regard to case. The casts matter because tolower is undefined for negative char
// values.
bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Lets t leave 0..1 so that a curve can overshoot: from 10 to 20, t = 1.1 gives 21.
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// Reads the group first, then the first graphic still alive; 1 stands in when neither is left.
float CurrentAlpha(const TweenRecord& r) {
  if (CanvasGroup* g = r.group.Get()) return g->alpha;
  for (const auto& ref : r.graphics)
    if (Graphic* g = ref.Get()) return g->color.a;
  return 1.0f;
}

}  // namespace

// ---- runner ----------------------------------------------------------------

TweenRecord& TweenRunner::Add(TweenRecord record) {
  // The id and the frame are stamped here, whatever the caller's record held.
  record.id = g_nextTweenId++;
  record.createdFrame = Time::frameCount();
  tweens_.push_back(std::move(record));
  return tweens_.back();
}

// Skips cancelled records, so a handle stops working as soon as its tween finishes, even inside
// the tween's own completion callback.
TweenRecord* TweenRunner::Find(uint64_t id) {
  for (auto& r : tweens_)
    if (r.id == id && !r.cancelled) return &r;
  return nullptr;
}

// Only marks the records. Erasing here would upset the loop in Update when a completion callback
// cancels.
void TweenRunner::CancelAll() {
  for (auto& r : tweens_) r.cancelled = true;
}

int TweenRunner::activeCount() const {
  int n = 0;
  for (const auto& r : tweens_)
    if (!r.cancelled) ++n;
  return n;
}

void TweenRunner::Update() {
  const int64_t frame = Time::frameCount();
  // Index loop: a completion callback may start further tweens on this object.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // A tween first moves in the frame after its creation. This also holds back tweens that a
    // callback adds while this loop is running.
    if (tweens_[i].cancelled || tweens_[i].createdFrame == frame) continue;
    TweenRecord& r = tweens_[i];
    const float dt = r.ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (!Advance(r, dt)) continue;
    // Marked before the callback runs, so the callback already sees this tween as over and can
    // start a replacement.
    r.cancelled = true;
    // Moved out of the record because the callback may add tweens and so relocate the list's
    // elements; r is not touched after the call.
    std::function<void()> done = std::move(r.onComplete);
    if (!done) continue;
    try {
      done();
    } catch (const std::exception& e) {
      Log::Error("Tween on '" + gameObject()->Path() + "': completion callback failed: " + e.what());
    }
    // If the callback destroyed this object, its remaining tweens are not advanced any further.
    if (!gameObject() || gameObject()->isPendingDestroy()) break;
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const TweenRecord& r) { return r.cancelled; }),
                tweens_.end());
}

// Runs once, when the delay is over, so a tween without an explicit start value sets off from
// where the object is then, not from where it was when the tween was created.
void TweenRunner::Begin(TweenRecord& r) {
  Transform* t = transform();
  switch (r.kind) {
    case TweenKind::Move:
      if (!r.hasFrom) r.from = r.local ? t->localPosition() : t->position();
      break;
    case TweenKind::Scale:
      if (!r.hasFrom) r.from = t->localScale();
      break;
    case TweenKind::Alpha:
      if (!r.hasFrom) r.from = Vec3(CurrentAlpha(r), 0, 0);
      break;
    case TweenKind::RotateAround:
      if (!r.hasFrom) r.from = Vec3(0, 0, 0);
      // The starting pose is captured even with an explicit start angle, since Apply turns that
      // pose and not the current one.
      r.startRotation = t->rotation();
      r.startPosition = t->position();
      if (!r.hasPivot) r.pivot = r.startPosition;
      break;
  }
  r.begun = true;
}

void TweenRunner::Apply(TweenRecord& r, const Vec3& a, const Vec3& b, float eased) {
  Transform* t = transform();
  const Vec3 v = LerpUnclamped(a, b, eased);
  switch (r.kind) {
    case TweenKind::Move: {
      Vec3 p = r.local ? t->localPosition() : t->position();
      // Bit i of axes stands for component i. Unselected components keep the object's current
      // value, so separate tweens can drive x and y at once.
      for (int i = 0; i < 3; ++i)
        if (r.axes & (1 << i)) p[i] = v[i];
      if (r.local) t->SetLocalPosition(p); else t->SetPosition(p);
      break;
    }
    case TweenKind::Scale: {
      Vec3 s = t->localScale();
      for (int i = 0; i < 3; ++i)
        if (r.axes & (1 << i)) s[i] = v[i];
      t->SetLocalScale(s);
      break;
    }
    case TweenKind::Alpha: {
      // An overshooting curve must not push alpha outside 0..1.
      const float alpha = Mathf::Clamp01(v.x);
      if (CanvasGroup* g = r.group.Get()) g->alpha = alpha;
      for (auto& ref : r.graphics)
        if (Graphic* g = ref.Get()) g->color.a = alpha;
      break;
    }
    case TweenKind::RotateAround: {
      const Quat q = Quaternion::AngleAxis(v.x, r.axis);
      // Computed from the starting pose each time, so rounding errors do not build up. With the
      // pivot at the origin, a start at (1, 0, 0) and 90 degrees about z, the object lands at (0,
      // 1, 0). With the default pivot the offset is zero and the object turns on the spot.
      t->SetPositionAndRotation(r.pivot + q * (r.startPosition - r.pivot), q * r.startRotation);
      break;
    }
  }
}

// Returns true when the last leg has been completed; the end pose has been applied by then.
bool TweenRunner::Advance(TweenRecord& r, float dt) {
  r.elapsed += dt;
  if (!r.begun) {
    if (r.elapsed < r.delay) return false;
    Begin(r);
  }
  const float intoLegs = r.elapsed - r.delay;
  // A leg of no length lands at once, whatever the loop asks for.
  const bool instant = r.duration <= 0.0f;
  // The whole part is the leg number, the fraction the progress within it. With a delay of 1 and a
  // duration of 2, elapsed = 4.5 gives 3.5 / 2 = 1.75: leg 1, u = 0.75. The instant case avoids
  // dividing by zero.
  const double legPos = instant ? 1.0 : static_cast<double>(intoLegs) / r.duration;
  int64_t leg = static_cast<int64_t>(std::floor(legPos));
  float u = static_cast<float>(legPos - static_cast<double>(leg));
  // -1 means no last leg, so the tween runs until cancelled; 3 legs give a last leg of 2.
  const int64_t lastLeg = (instant || r.loop == LoopType::None) ? 0 : (r.legs < 0 ? -1 : r.legs - 1);
  bool finished = false;
  if (lastLeg >= 0 && leg > lastLeg) {
    // Time beyond the end is cut off so that the tween finishes exactly on its last leg's end. An
    // instant tween comes through here too, with leg 1 past last leg 0.
    leg = lastLeg;
    u = 1.0f;
    finished = true;
  }
  // Odd legs of a ping-pong run from to back to from, so two legs end where the tween began.
  const bool backwards = r.loop == LoopType::PingPong && (leg % 2) == 1;
  const float eased = Ease(r.ease, u);
  if (backwards) Apply(r, r.to, r.from, eased); else Apply(r, r.from, r.to, eased);
  return finished;
}

void TweenRunner::Reflect(TypeBuilder<TweenRunner>& t) { t.Method("CancelAll", &TweenRunner::CancelAll); }

SNIPER_COMPONENT(TweenRunner)

// ---- handle ----------------------------------------------------------------

TweenRecord* TweenHandle::Record() const {
  TweenRunner* runner = runner_.Get();
  return runner ? runner->Find(id_) : nullptr;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (TweenRecord* r = Record()) r->delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle& TweenHandle::SetEase(EaseType ease) {
  if (TweenRecord* r = Record()) r->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetLoop(LoopType type, int legs) {
  if (TweenRecord* r = Record()) {
    r->loop = type;
    // Negative counts all become -1, endless, and 0 is raised to 1; without a loop there is one
    // leg.
    r->legs = type == LoopType::None ? 1 : (legs < 0 ? -1 : std::max(1, legs));
  }
  return *this;
}

// Fills all components: Scale reads them as a uniform scale, while Alpha and RotateAround use only
// x.
TweenHandle& TweenHandle::SetFrom(float value) { return SetFrom(Vec3(value, value, value)); }

TweenHandle& TweenHandle::SetFrom(const Vec3& value) {
  if (TweenRecord* r = Record()) {
    r->from = value;
    r->hasFrom = true;
  }
  return *this;
}

TweenHandle& TweenHandle::SetPivot(const Vec3& point) {
  if (TweenRecord* r = Record()) {
    r->pivot = point;
    r->hasPivot = true;
  }
  return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool value) {
  if (TweenRecord* r = Record()) r->ignoreTimeScale = value;
  return *this;
}

TweenHandle& TweenHandle::SetOnComplete(std::function<void()> fn) {
  if (TweenRecord* r = Record()) r->onComplete = std::move(fn);
  return *this;
}

// Drops the completion callback along with the tween: Update skips a cancelled record without
// calling it.
void TweenHandle::Cancel() {
  if (TweenRecord* r = Record()) r->cancelled = true;
}

// ---- hash ------------------------------------------------------------------

void TweenHash::Set(std::string key, TweenValue value) {
  for (auto& [k, v] : entries_) {
    // A key that differs only in case replaces the value but keeps its first spelling and its
    // place in the order.
    if (SameKey(k, key)) {
      v = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

const TweenValue* TweenHash::Get(std::string_view key) const {
  for (const auto& [k, v] : entries_)
    if (SameKey(k, key)) return &v;
  return nullptr;
}

// ---- starting ----------------------------------------------------------------

TweenHandle Tween::Start(GameObject* target, TweenRecord record, const char* what) {
  if (!target || target->isPendingDestroy()) {
    Log::Error(std::string("Tween.") + what + ": no target object");
    return {};
  }
  // The finite test also rejects NaN, which would pass the comparison with 0.
  if (!std::isfinite(record.duration) || record.duration < 0.0f) {
    Log::Error(std::string("Tween.") + what + " on '" + target->Path() + "': time must be 0 or more seconds");
    return {};
  }
  TweenRunner* runner = target->GetComponent<TweenRunner>();
  // One runner per object serves all its tweens; it is added with the first.
  if (!runner) runner = target->AddComponent<TweenRunner>();
  const TweenRecord& added = runner->Add(std::move(record));
  return TweenHandle(runner, added.id);
}

TweenHandle Tween::Move(GameObject* target, const Vec3& to, float time) {
  TweenRecord r;
  r.kind = TweenKind::Move;
  r.to = to;
  r.duration = time;
  return Start(target, std::move(r), "Move");
}

TweenHandle Tween::MoveLocal(GameObject* target, const Vec3& to, float time) {
  TweenRecord r;
  r.kind = TweenKind::Move;
  r.local = true;
  r.to = to;
  r.duration = time;
  return Start(target, std::move(r), "MoveLocal");
}

namespace {
TweenRecord LocalAxisMove(int axis, float to, float time) {
  TweenRecord r;
  r.kind = TweenKind::Move;
  r.local = true;
  // A single bit selects the axis, for example 1 << 1 = 2 for y, so Apply leaves the other two
  // alone.
  r.axes = static_cast<uint8_t>(1 << axis);
  r.to[axis] = to;
  r.duration = time;
  return r;
}
}  // namespace

TweenHandle Tween::MoveLocalX(GameObject* target, float to, float time) {
  return Start(target, LocalAxisMove(0, to, time), "MoveLocalX");
}
TweenHandle Tween::MoveLocalY(GameObject* target, float to, float time) {
  return Start(target, LocalAxisMove(1, to, time), "MoveLocalY");
}
TweenHandle Tween::MoveLocalZ(GameObject* target, float to, float time) {
  return Start(target, LocalAxisMove(2, to, time), "MoveLocalZ");
}

TweenHandle Tween::RotateAround(GameObject* target, const Vec3& axis, float degrees, float time) {
  // Normalizing a vector of no length would divide by zero, so it is refused first.
  if (glm::length(axis) < 1e-6f) {
    Log::Error(std::string("Tween.RotateAround on '") + (target ? target->Path() : std::string("?")) +
               "': the axis has no length");
    return {};
  }
  TweenRecord r;
  r.kind = TweenKind::RotateAround;
  r.axis = glm::normalize(axis);
  r.to = Vec3(degrees, 0, 0);
  r.duration = time;
  return Start(target, std::move(r), "RotateAround");
}

TweenHandle Tween::Scale(GameObject* target, const Vec3& to, float time) {
  TweenRecord r;
  r.kind = TweenKind::Scale;
  r.to = to;
  r.duration = time;
  return Start(target, std::move(r), "Scale");
}

TweenHandle Tween::Alpha(GameObject* target, float to, float time) {
  TweenRecord r;
  r.kind = TweenKind::Alpha;
  r.to = Vec3(to, 0, 0);
  r.duration = time;
  if (target) {
    // A CanvasGroup takes precedence; the object's own graphics are faded only when it has none. A
    // null target falls through to Start, which reports it.
    if (auto* g = target->GetComponent<CanvasGroup>()) {
      r.group = g;
    } else {
      for (Graphic* g : target->GetComponents<Graphic>()) r.graphics.emplace_back(g);
    }
    if (!r.group && r.graphics.empty()) {
      Log::Error("Tween.Alpha on '" + target->Path() + "': the object has neither a CanvasGroup nor a graphic");
      return {};
    }
  }
  return Start(target, std::move(r), "Alpha");
}

TweenHandle Tween::MoveTo(GameObject* target, const TweenHash& args) {
  if (!target) {
    Log::Error("Tween.MoveTo: no target object");
    return {};
  }
  const std::string where = "Tween.MoveTo on '" + target->Path() + "': ";
  TweenRecord r;
  r.kind = TweenKind::Move;
  // Starts with no axis selected; the keys add the ones they name, and an empty mask after the
  // loop is an error.
  r.axes = 0;
  r.duration = 1.0f;  // seconds, when the table gives no time
  std::string completeMethod;
  GameObject* completeTarget = target;
  std::function<void()> completeFn;

  auto number = [&](const std::string& key, const TweenValue& v, float& out) {
    if (const float* f = std::get_if<float>(&v)) {
      out = *f;
      return true;
    }
    Log::Error(where + "'" + key + "' must be a number");
    return false;
  };
  auto flag = [&](const std::string& key, const TweenValue& v, bool& out) {
    if (const bool* b = std::get_if<bool>(&v)) {
      out = *b;
      return true;
    }
    Log::Error(where + "'" + key + "' must be true or false");
    return false;
  };

  // Entries are read in table order, and the first bad one abandons the whole call, so no
  // half-configured tween starts.
  for (const auto& [key, value] : args.entries()) {
    bool ok = true;
    if (SameKey(key, "position")) {
      if (const Vec3* p = std::get_if<Vec3>(&value)) {
        for (int i = 0; i < 3; ++i)
          if (!(r.axes & (1 << i))) r.to[i] = (*p)[i];
        r.axes = 7;
      } else {
        Log::Error(where + "'" + key + "' must be a vector");
        ok = false;
      }
    } else if (SameKey(key, "x") || SameKey(key, "y") || SameKey(key, "z")) {
      // The letters follow one another, so x, y and z become 0, 1 and 2.
      const int axis = std::tolower(static_cast<unsigned char>(key[0])) - 'x';
      ok = number(key, value, r.to[axis]);
      r.axes |= static_cast<uint8_t>(1 << axis);
    } else if (SameKey(key, "time")) {
      ok = number(key, value, r.duration);
    } else if (SameKey(key, "delay")) {
      ok = number(key, value, r.delay);
      if (ok && r.delay < 0.0f) {
        Log::Error(where + "'delay' must be 0 or more seconds");
        ok = false;
      }
    } else if (SameKey(key, "islocal")) {
      ok = flag(key, value, r.local);
    } else if (SameKey(key, "ignoretimescale")) {
      ok = flag(key, value, r.ignoreTimeScale);
    } else if (SameKey(key, "easetype")) {
      if (const EaseType* e = std::get_if<EaseType>(&value)) {
        r.ease = *e;
      } else if (const std::string* s = std::get_if<std::string>(&value)) {
        if (!EaseFromName(*s, r.ease)) {
          Log::Error(where + "unknown easetype '" + *s + "'");
          ok = false;
        }
      } else {
        Log::Error(where + "'easetype' must be an easing curve");
        ok = false;
      }
    } else if (SameKey(key, "looptype")) {
      if (const LoopType* l = std::get_if<LoopType>(&value)) {
        r.loop = *l;
      } else if (const std::string* s = std::get_if<std::string>(&value)) {
        if (SameKey(*s, "none")) r.loop = LoopType::None;
        else if (SameKey(*s, "loop")) r.loop = LoopType::Loop;
        else if (SameKey(*s, "pingPong")) r.loop = LoopType::PingPong;
        else {
          Log::Error(where + "unknown looptype '" + *s + "'");
          ok = false;
        }
      } else {
        Log::Error(where + "'looptype' must be a loop type");
        ok = false;
      }
    } else if (SameKey(key, "oncomplete")) {
      if (const std::string* s = std::get_if<std::string>(&value)) {
        completeMethod = *s;
      } else if (const auto* f = std::get_if<std::function<void()>>(&value)) {
        completeFn = *f;
      } else {
        Log::Error(where + "'oncomplete' must be a method name or a function");
        ok = false;
      }
    } else if (SameKey(key, "oncompletetarget")) {
      if (GameObject* const* go = std::get_if<GameObject*>(&value); go && *go) {
        completeTarget = *go;
      } else {
        Log::Error(where + "'oncompletetarget' must be an object");
        ok = false;
      }
    } else {
      Log::Error(where + "unknown key '" + key + "'");
      ok = false;
    }
    if (!ok) return {};
  }
  if (r.axes == 0) {
    Log::Error(where + "needs 'position' or one of 'x', 'y', 'z'");
    return {};
  }
  // A looping tween from a table has no end, so its completion callback does not run.
  r.legs = r.loop == LoopType::None ? 1 : -1;

  if (!completeMethod.empty()) {
    // Built after the loop because 'oncompletetarget' may follow 'oncomplete'. The reference lets
    // the callback notice that the receiver has gone by the time the tween ends.
    Ref<GameObject> receiver(completeTarget);
    completeFn = [receiver, completeMethod, where] {
      GameObject* go = receiver.Get();
      if (!go) {
        Log::Warning(where + "the object for '" + completeMethod + "' is gone");
        return;
      }
      if (go->SendMessage(completeMethod) == 0)
        Log::Warning(where + "no component of '" + go->Path() + "' has a method '" + completeMethod + "'");
    };
  }
  r.onComplete = std::move(completeFn);
  return Start(target, std::move(r), "MoveTo");
}

void Tween::Cancel(GameObject* target) {
  if (!target) return;
  if (auto* runner = target->GetComponent<TweenRunner>()) runner->CancelAll();
}

bool Tween::IsTweening(GameObject* target) { return Count(target) > 0; }

// Counts waiting tweens too, since a delayed record is in the list from the start.
int Tween::Count(GameObject* target) {
  if (!target) return 0;
  auto* runner = target->GetComponent<TweenRunner>();
  return runner ? runner->activeCount() : 0;
}

// The same three names MoveTo accepts as text for 'looptype'.
SNIPER_ENUM(LoopType, "LoopType", {{"none", 0}, {"loop", 1}, {"pingPong", 2}})

}  // namespace sniper
