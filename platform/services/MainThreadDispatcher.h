#pragma once
// The main-thread dispatcher: other threads (the ad network's worker) post
// tasks; the engine runs them on the main thread, first in first out, at the
// dispatcher's place in the frame (after input and UI events, before the
// fixed steps; see Engine.h). It is the one lock of the game.
//
// Posting takes the lock for one move into a vector; running swaps the whole
// vector out under the lock and runs it without, so producers never wait for
// a task to finish and the main thread takes the lock once per frame.
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/Engine.h"

namespace sniper {

class MainThreadDispatcher : public EngineSystem {
 public:
  static constexpr SystemSlot kSlot = SystemSlot::Dispatcher;
  using Task = std::function<void()>;

  MainThreadDispatcher();
  ~MainThreadDispatcher() override;
  MainThreadDispatcher(const MainThreadDispatcher&) = delete;
  MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

  // Main thread: the running engine's dispatcher, added on first use.
  static MainThreadDispatcher& Get();
  // Any thread: the dispatcher alive now (the latest made), or null. Its
  // producers must be stopped before it goes (the ad network, in an earlier
  // slot, joins its worker first).
  static MainThreadDispatcher* Instance() { return instance_.load(std::memory_order_acquire); }

  // Any thread. Tasks of one thread run in the order that thread posted them.
  void Enqueue(Task task);
  // Main thread: runs every task posted before the call, in order; a task
  // posted while they run waits for the next call (a task that posts itself
  // again cannot hold the frame). A task that throws is logged and ends
  // alone. Returns the number of tasks run.
  size_t RunPending();
  size_t pendingCount();

  const char* SystemName() const override { return "MainThreadDispatcher"; }
  SystemSlot Slot() const override { return kSlot; }
  void PollInput() override { RunPending(); }

 private:
  std::mutex mutex_;
  std::vector<Task> incoming_;          // guarded by mutex_
  std::vector<Task> running_;           // main thread only; keeps its capacity
  std::atomic<bool> hasWork_{false};    // a frame with nothing posted takes no lock
  static inline std::atomic<MainThreadDispatcher*> instance_{nullptr};
};

}  // namespace sniper
