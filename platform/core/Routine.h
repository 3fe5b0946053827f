#pragma once
// Timed sequences as C++20 coroutines:
//
//   Routine WeaponBehavior::Reload() {
//     co_await WaitForSeconds(reloadTime);
//     ...
//   }
//   StartCoroutine("Reload", Reload());
//
// A started routine runs at once up to its first wait; the scheduler resumes
// it after the frame's Update when its wait is over. Stopping destroys the
// frame at its current wait, so nothing after that wait runs.
#include <coroutine>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace sniper {

struct RoutineRecord;

struct WaitForSeconds {  // scaled game time: held while the time scale is 0
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
struct NextFrame {};
struct WaitFrames {
  explicit WaitFrames(int n) : frames(n) {}
  int frames;
};
struct WaitForFixedUpdate {};  // resumes after the next fixed step
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};

enum class WaitKind : uint8_t { None, NextFrame, ScaledTime, RealTime, Frames, FixedStep, Until };

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct WaitAwaiter {
    promise_type* promise;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct ChildAwaiter;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineRecord* record = nullptr;
    std::coroutine_handle<> continuation;  // the routine that awaits this one

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(std::nullptr_t) { return await_transform(NextFrame{}); }
    WaitAwaiter await_transform(WaitFrames w);
    WaitAwaiter await_transform(WaitForFixedUpdate);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(WaitWhile w);
    ChildAwaiter await_transform(Routine child);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle handle() const { return handle_; }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  friend struct ChildAwaiter;
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct Routine::ChildAwaiter {
  Routine child;
  promise_type* parent;
  bool await_ready() const noexcept { return !child.handle_; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> self) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace sniper
