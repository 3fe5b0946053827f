/*
 * Passes tasks between threads through two vectors: Enqueue() fills one under the lock, and
 * RunPending() swaps it for the emptied other and runs the tasks unlocked.
 */
#include "platform/services/MainThreadDispatcher.h"

#include <exception>

#include "platform/core/Log.h"

namespace sniper {

MainThreadDispatcher::MainThreadDispatcher() { instance_.store(this, std::memory_order_release); }

MainThreadDispatcher::~MainThreadDispatcher() {
  MainThreadDispatcher* self = this;
  // Clears the pointer only if it still names this object, so an older dispatcher's end does not
  // erase a newer one.
  instance_.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

MainThreadDispatcher& MainThreadDispatcher::Get() {
  Engine& engine = Engine::Get();
  if (auto* d = engine.GetSystem<MainThreadDispatcher>()) return *d;
  return *engine.AddSystem<MainThreadDispatcher>();
}

void MainThreadDispatcher::Enqueue(Task task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(task));
    hasWork_.store(true, std::memory_order_release);
  }
}

size_t MainThreadDispatcher::pendingCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return incoming_.size();
}

size_t MainThreadDispatcher::RunPending() {
  if (!hasWork_.load(std::memory_order_acquire)) return 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Lowered under the same lock as the swap; done after unlocking, it could wipe out the signal
    // of a task posted in between.
    hasWork_.store(false, std::memory_order_relaxed);
    running_.swap(incoming_);
  }
  const size_t n = running_.size();
  for (Task& task : running_) {
    try {
      task();
    } catch (const std::exception& e) {
      Log::Error(std::string("MainThreadDispatcher: a task failed: ") + e.what());
    }
  }
  running_.clear();
  return n;
}

}  // namespace sniper
