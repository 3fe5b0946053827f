#pragma once
// The tween package: an object's position, rotation about an axis, scale or
// alpha eased from where it is (or a given start) to a target over a time,
// after an optional delay, once, looped or ping-ponged, with an optional
// completion callback.
//
//   Tween::MoveLocalX(content, -1249, 0.8f).SetDelay(0.1f).SetEase(EaseType::EaseOutBack);
//   Tween::Alpha(panel, 1, 2).SetFrom(0).SetLoopPingPong();
//   Tween::MoveTo(part, Tween::Hash("z", 0.3f, "time", 0.4f, "delay", 0.1f, "islocal", true));
//
// Tweens live in a TweenRunner component on the target, ticked after the
// frame's Update of the frame they were started in: a tween started at game
// time T with delay d and time t lands exactly on its target at T + d + t
// (to the frame). They pause while the target is inactive and vanish with it.
// Values are computed from the elapsed time, never accumulated, so a long
// ping-pong does not drift.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/services/Easing.h"

namespace sniper {

class CanvasGroup;
class Graphic;

enum class LoopType { None = 0, Loop = 1, PingPong = 2 };

enum class TweenKind : uint8_t { Move, RotateAround, Scale, Alpha };

// One running tween. The runner owns it; game code holds a TweenHandle.
struct TweenRecord {
  uint64_t id = 0;
  TweenKind kind = TweenKind::Move;
  bool local = false;     // Move: in the parent's space
  uint8_t axes = 7;       // Move and Scale: coordinates written (bit 0 x, 1 y, 2 z)
  Vec3 from{0, 0, 0};     // Move, Scale: vectors; Alpha: x; RotateAround: x, degrees
  Vec3 to{0, 0, 0};
  bool hasFrom = false;   // else `from` is read when the delay ends
  Vec3 axis{0, 1, 0};     // RotateAround: world axis
  bool hasPivot = false;  // RotateAround: else the object's own position
  Vec3 pivot{0, 0, 0};
  Quat startRotation{1, 0, 0, 0};
  Vec3 startPosition{0, 0, 0};
  float duration = 0;     // seconds of one leg
  float delay = 0;        // seconds before the first leg
  float elapsed = 0;      // seconds since the tween was started, delay included
  EaseType ease = EaseType::Linear;
  LoopType loop = LoopType::None;
  int legs = 1;           // legs to play; -1 forever (a ping-pong there and back is two)
  bool begun = false;
  bool ignoreTimeScale = false;
  bool cancelled = false;
  int64_t createdFrame = 0;
  Ref<CanvasGroup> group;            // Alpha: the group faded, or
  std::vector<Ref<Graphic>> graphics;  // the graphics whose colour alpha is faded
  std::function<void()> onComplete;
};

// Carries an object's tweens and advances them every frame.
class TweenRunner : public Behaviour {
 public:
  void Update() override;

  TweenRecord& Add(TweenRecord record);
  TweenRecord* Find(uint64_t id);
  void CancelAll();
  int activeCount() const;

  static void Reflect(TypeBuilder<TweenRunner>& t);

 private:
  // False while it runs; true once it has played its last leg.
  bool Advance(TweenRecord& r, float dt);
  void Begin(TweenRecord& r);
  void Apply(TweenRecord& r, const Vec3& a, const Vec3& b, float eased);
  std::vector<TweenRecord> tweens_;
};

// A started tween. Setters act on a tween that has not ended; set them in
// the same frame the tween is started (before it first advances).
class TweenHandle {
 public:
  TweenHandle() = default;
  // Running (or waiting out its delay): not ended, cancelled or gone with its target.
  bool isRunning() const { return Record() != nullptr; }
  explicit operator bool() const { return isRunning(); }
  uint64_t id() const { return id_; }

  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(EaseType ease);
  // legs: how many legs to play, -1 forever. LoopType::None plays one.
  TweenHandle& SetLoop(LoopType type, int legs = -1);
  TweenHandle& SetLoopPingPong(int legs = -1) { return SetLoop(LoopType::PingPong, legs); }
  TweenHandle& SetLoopOnce() { return SetLoop(LoopType::None, 1); }
  TweenHandle& SetFrom(float value);
  TweenHandle& SetFrom(const Vec3& value);
  // RotateAround: turn about this world point instead of the object's position.
  TweenHandle& SetPivot(const Vec3& point);
  // Advance by real time: the tween runs on while the game is paused.
  TweenHandle& SetIgnoreTimeScale(bool value = true);
  // Called once, after the last leg has landed; never for an endless loop.
  TweenHandle& SetOnComplete(std::function<void()> fn);
  // Stops it where it stands, without the completion callback.
  void Cancel();

 private:
  friend class Tween;
  TweenHandle(TweenRunner* runner, uint64_t id) : runner_(runner), id_(id) {}
  TweenRecord* Record() const;
  Ref<TweenRunner> runner_;
  uint64_t id_ = 0;
};

// Arguments of the hash-table driven calls: key, value pairs.
using TweenValue = std::variant<bool, float, Vec3, std::string, EaseType, LoopType, GameObject*, std::function<void()>>;

class TweenHash {
 public:
  void Set(std::string key, TweenValue value);
  const TweenValue* Get(std::string_view key) const;  // keys match without regard to case
  const std::vector<std::pair<std::string, TweenValue>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, TweenValue>> entries_;
};

namespace tween_detail {
inline TweenValue ToValue(bool v) { return v; }
inline TweenValue ToValue(int v) { return static_cast<float>(v); }
inline TweenValue ToValue(float v) { return v; }
inline TweenValue ToValue(double v) { return static_cast<float>(v); }
inline TweenValue ToValue(const Vec3& v) { return v; }
inline TweenValue ToValue(const char* v) { return std::string(v); }
inline TweenValue ToValue(std::string v) { return v; }
inline TweenValue ToValue(EaseType v) { return v; }
inline TweenValue ToValue(LoopType v) { return v; }
inline TweenValue ToValue(GameObject* v) { return v; }
inline TweenValue ToValue(std::function<void()> v) { return v; }
template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<void, F>>>
TweenValue ToValue(F&& f) {
  return std::function<void()>(std::forward<F>(f));
}
inline void Fill(TweenHash&) {}
template <typename V, typename... Rest>
void Fill(TweenHash& h, const char* key, V&& value, Rest&&... rest) {
  h.Set(key, ToValue(std::forward<V>(value)));
  Fill(h, std::forward<Rest>(rest)...);
}
}  // namespace tween_detail

class Tween {
 public:
  // World position.
  static TweenHandle Move(GameObject* target, const Vec3& to, float time);
  // Position in the parent's space.
  static TweenHandle MoveLocal(GameObject* target, const Vec3& to, float time);
  // One coordinate in the parent's space; the other two keep whatever they hold.
  static TweenHandle MoveLocalX(GameObject* target, float to, float time);
  static TweenHandle MoveLocalY(GameObject* target, float to, float time);
  static TweenHandle MoveLocalZ(GameObject* target, float to, float time);
  // Turns by `degrees` about a world axis through the object's position.
  static TweenHandle RotateAround(GameObject* target, const Vec3& axis, float degrees, float time);
  static TweenHandle Scale(GameObject* target, const Vec3& to, float time);
  // The alpha of the target's CanvasGroup, else of the colour of its graphics.
  static TweenHandle Alpha(GameObject* target, float to, float time);

  // Hash-table driven move. Keys: "position" (Vec3) and/or "x", "y", "z";
  // "time", "delay" (seconds); "islocal" (bool); "easetype" (EaseType or its
  // name); "looptype" (LoopType or "none", "loop", "pingPong"); "oncomplete"
  // (a function, or a method name sent to "oncompletetarget", by default the
  // target); "ignoretimescale" (bool). A bad key or value is logged, naming
  // the object and the key, and nothing moves.
  static TweenHandle MoveTo(GameObject* target, const TweenHash& args);
  template <typename... Args>
  static TweenHash Hash(Args&&... args) {
    static_assert(sizeof...(Args) % 2 == 0, "Hash takes key, value pairs");
    TweenHash h;
    tween_detail::Fill(h, std::forward<Args>(args)...);
    return h;
  }

  // Stops every tween on the target where it stands.
  static void Cancel(GameObject* target);
  static bool IsTweening(GameObject* target);
  static int Count(GameObject* target);

 private:
  static TweenHandle Start(GameObject* target, TweenRecord record, const char* what);
};

}  // namespace sniper
