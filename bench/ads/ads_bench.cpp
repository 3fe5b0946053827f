// The ad callbacks' way to the main thread: a report posted from another
// thread and run on the main thread, per report, with 1 and 4 posting
// threads. Goal: at most 200 ns per report at 4 posting threads, and no
// slower than the baseline.
//
// Baseline (MutexDeque below): the plain queue one would write first, a
// std::mutex around a std::deque<std::function<void()>>; a poster locks and
// pushes at the back; the main thread, once a frame, locks, pops one task,
// unlocks and runs it, until the queue is empty. Both queues carry the same
// task (a small lambda, stored inside std::function without allocating).
//
// Each iteration: the posting threads post kPerThread reports each while the
// main thread drains in "frames" until every report has run. Run pinned to
// one core, side by side:
//   taskset -c 13 build/release/bench/ads/ads_bench
#include <benchmark/benchmark.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/services/MainThreadDispatcher.h"

namespace {

using sniper::MainThreadDispatcher;

class MutexDeque {
 public:
  void Enqueue(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(task));
  }
  size_t RunPending() {
    size_t n = 0;
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return n;
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      task();
      ++n;
    }
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
};

constexpr int kPerThread = 20000;

template <typename Queue>
void PostAndRun(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  Queue queue;
  std::atomic<int> round{0};
  std::atomic<bool> stop{false};
  std::atomic<int> ready{0};
  // Main thread only. The reports carry a thread and a number into it
  // (16 bytes of capture: held inside std::function, no allocation).
  struct Tally {
    long handled = 0;
    long checksum = 0;
  } tally;
  long& handled = tally.handled;
  std::vector<std::thread> posters;
  for (int t = 0; t < threads; ++t) {
    posters.emplace_back([&, t] {
      int seen = 0;
      for (;;) {
        ready.fetch_add(1);
        while (round.load(std::memory_order_acquire) == seen && !stop.load()) std::this_thread::yield();
        if (stop.load()) return;
        seen = round.load();
        for (int i = 0; i < kPerThread; ++i) queue.Enqueue([&tally, t, i] {
            ++tally.handled;
            tally.checksum += t + i;
          });
      }
    });
  }
  const long perRound = static_cast<long>(threads) * kPerThread;
  for (auto _ : state) {
    while (ready.load() < threads) std::this_thread::yield();
    ready.store(0);
    const long target = handled + perRound;
    round.fetch_add(1, std::memory_order_release);
    while (handled < target) {
      if (queue.RunPending() == 0) std::this_thread::yield();  // a frame with nothing new
    }
  }
  stop.store(true);
  for (auto& p : posters) p.join();
  state.SetItemsProcessed(state.iterations() * perRound);
  // Seconds per report (shown with an SI prefix: 150n is 150 ns).
  state.counters["per_report"] = benchmark::Counter(static_cast<double>(state.iterations() * perRound),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(tally.checksum);
}

void BM_Dispatcher(benchmark::State& state) { PostAndRun<MainThreadDispatcher>(state); }
void BM_MutexDequeBaseline(benchmark::State& state) { PostAndRun<MutexDeque>(state); }

BENCHMARK(BM_Dispatcher)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MutexDequeBaseline)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
