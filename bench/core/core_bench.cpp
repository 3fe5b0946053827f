// Engine core costs, each beside the baseline it is judged against:
// - Tick dispatch against a plain virtual loop over the same component
//   objects (the engine's own, made by AddComponent): a loop over a vector of
//   Behaviour* calling Update() is what a programmer who kept their own list
//   would write, and it pays the same cache misses, so the difference is the
//   scheduler's own work (flags test and the failure guard).
// - Lookups by type (FindObjectOfType) from the type index against the walk
//   over every object asking each for the component, which is the answer a
//   user of the scene graph writes without an index, at 100 to 10,000 objects.
// - Delayed calls and routines that are not due, in a timer queue, against a
//   plain vector of the same records tested one by one every frame (the
//   obvious list a competent programmer writes first).
// - Routine resumes, delayed calls scheduled and run, scene loading against
//   parsing alone, and memory per object.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SmallObjectPool.h"

namespace sniper {
namespace {

// The cheapest possible Update, so the tick benchmark measures the dispatch and not the work done.
class Ticker : public Behaviour {
 public:
  int count = 0;
  void Update() override { ++count; }
  static void Reflect(TypeBuilder<Ticker>& t) { t.Field("count", &Ticker::count); }
};
SNIPER_COMPONENT(Ticker)

class Plain {
 public:
  virtual ~Plain() = default;
  virtual void Update() { ++count; }
  int count = 0;
};
// Two overriders, so the compiler cannot turn the loop's calls into direct
// ones: the baseline is a real virtual call per object.
class PlainDerived : public Plain {
 public:
  // Kept out of line so that each call is really made.
  __attribute__((noinline)) void Update() override { ++count; }
};
class PlainOther : public Plain {
 public:
  __attribute__((noinline)) void Update() override { count += 2; }
};

// Serves two benchmarks: Loop is resumed once a frame, and Tick is the target of the delayed
// calls.
class Waiter : public Behaviour {
 public:
  int resumes = 0;
  int calls = 0;
  // Never finishes, so the routines started before timing are still there in every iteration.
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      ++resumes;
    }
  }
  void Tick() { ++calls; }
  // Invoke is given "Tick" as text, so the method is registered under that name.
  static void Reflect(TypeBuilder<Waiter>& t) { t.Method("Tick", &Waiter::Tick); }
};
SNIPER_COMPONENT(Waiter)

class Filler : public Behaviour {
 public:
  float a = 1;
  static void Reflect(TypeBuilder<Filler>& t) { t.Field("a", &Filler::a); }
};
SNIPER_COMPONENT(Filler)

EngineConfig Quiet() {
  EngineConfig c;
  c.quietLog = true;
  return c;
}

// Shared by the tick benchmark and the plain loop, so their items per second compare directly.
constexpr int kComponents = 10000;

void BM_TickDispatch(benchmark::State& state) {
  Engine engine(Quiet());
  for (int i = 0; i < kComponents; ++i) GameObject::Create("t")->AddComponent<Ticker>();
  engine.Frame(1.0 / 60);  // start them
  Scheduler& s = engine.scheduler();
  // Runs the update pass alone, leaving out the rest of a frame.
  for (auto _ : state) s.RunUpdate();
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_TickDispatch);

// The same components as BM_TickDispatch, called through their own virtual
// Update from a plain list.
void BM_PlainLoopSameComponents(benchmark::State& state) {
  Engine engine(Quiet());
  std::vector<Behaviour*> list;
  for (int i = 0; i < kComponents; ++i) list.push_back(GameObject::Create("t")->AddComponent<Ticker>());
  engine.Frame(1.0 / 60);
  for (auto _ : state) {
    for (Behaviour* b : list) b->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainLoopSameComponents);

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> objs;
  for (int i = 0; i < kComponents; ++i) {
    // One object, at index 5000, has the other type, so the list really mixes both overriders.
    if (i == kComponents / 2) objs.push_back(std::make_unique<PlainOther>());
    else objs.push_back(std::make_unique<PlainDerived>());
  }
  std::vector<Plain*> list;
  for (auto& o : objs) list.push_back(o.get());
  for (auto _ : state) {
    for (Plain* p : list) p->Update();
    // Makes the compiler treat memory as read here, so the counts must be written in each
    // iteration and can't be added up at the end.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_RoutineResume(benchmark::State& state) {
  Engine engine(Quiet());
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  // All thousand routines belong to one component, so an item is one resume and not one object.
  for (int i = 0; i < 1000; ++i) w->StartCoroutine("loop", w->Loop());
  TimeState& t = engine.time();
  Scheduler& s = engine.scheduler();
  for (auto _ : state) {
    // No whole frame runs here, so the frame number is moved by hand before the routines that wait
    // for the next frame are run.
    ++t.frameCount;
    s.RunRoutines(false);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume);

void BM_DelayedCall(benchmark::State& state) {
  Engine engine(Quiet());
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  TimeState& t = engine.time();
  Scheduler& s = engine.scheduler();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) w->Invoke("Tick", 0.0f);
    // Moves the clock past the moment of the calls, so those with zero delay are due when the
    // queue runs.
    t.scaledTime += 0.01;
    s.RunDelayedCalls();
  }
  state.SetItemsProcessed(state.iterations() * 100);  // scheduled and run
}
BENCHMARK(BM_DelayedCall);

class Target : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Target>&) {}
};
SNIPER_COMPONENT(Target)

// n objects with two components each, and one with the Target half-way.
void MakeScene(int n) {
  for (int i = 0; i < n; ++i) {
    GameObject* go = GameObject::Create("o");
    go->AddComponent<Filler>();
    go->AddComponent<Ticker>();
    if (i == n / 2) go->AddComponent<Target>();
  }
}

void BM_FindObjectOfType(benchmark::State& state) {
  Engine engine(Quiet());
  MakeScene(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(GameObject::FindObjectOfType<Target>());
}
BENCHMARK(BM_FindObjectOfType)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FindObjectOfTypeWalk(benchmark::State& state) {
  Engine engine(Quiet());
  MakeScene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Target* found = nullptr;
    for (GameObject* go : GameObject::AllObjects()) {
      if (go->isPendingDestroy() || !go->activeInHierarchy()) continue;
      if ((found = go->GetComponent<Target>())) break;
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FindObjectOfTypeWalk)->Arg(100)->Arg(1000)->Arg(10000);

// n delayed calls and n routines waiting far ahead, and the frame's pass
// over them while none is due.
void BM_TimersNotDue(benchmark::State& state) {
  Engine engine(Quiet());
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    w->Invoke("Tick", 1000.0f + i);
    w->StartCoroutine("long", [](float t) -> Routine { co_await WaitForSeconds(t); }(1000.0f + i));
  }
  TimeState& t = engine.time();
  Scheduler& s = engine.scheduler();
  for (auto _ : state) {
    ++t.frameCount;
    t.scaledTime += 1.0 / 60;
    s.RunDelayedCalls();
    s.RunRoutines(false);
  }
  state.counters["waiting"] = 2.0 * n;
}
BENCHMARK(BM_TimersNotDue)->Arg(100)->Arg(1000)->Arg(10000);

// The baseline: the same count of records in plain vectors, each tested
// against the clock every frame.
void BM_TimersNotDueScanned(benchmark::State& state) {
  struct Call {
    Behaviour* owner;
    double due;
    bool cancelled;
  };
  struct Wait {
    Behaviour* owner;
    double until;
    int64_t frame;
  };
  const int n = static_cast<int>(state.range(0));
  std::vector<Call> calls;
  std::vector<Wait> waits;
  for (int i = 0; i < n; ++i) {
    calls.push_back({nullptr, 1000.0 + i, false});
    waits.push_back({nullptr, 1000.0 + i, 0});
  }
  double now = 0;
  int64_t frame = 0;
  int ran = 0;
  for (auto _ : state) {
    ++frame;
    now += 1.0 / 60;
    for (Call& c : calls)
      if (!c.cancelled && c.due <= now) ++ran;
    for (Wait& r : waits)
      if (frame > r.frame && now >= r.until) ++ran;
    benchmark::DoNotOptimize(ran);
  }
  state.counters["waiting"] = 2.0 * n;
}
BENCHMARK(BM_TimersNotDueScanned)->Arg(100)->Arg(1000)->Arg(10000);

// Builds a scene of n objects with two components each. Object 3 is "obj3" at (1.5, 0, 0.75), with
// a = 3 and count = 3.
Json GeneratedScene(int n) {
  Json objects = Json::array();
  for (int i = 0; i < n; ++i) {
    objects.push_back({{"name", "obj" + std::to_string(i)},
                       {"position", {i * 0.5, 0, i * 0.25}},
                       {"components", Json::array({{{"type", "Filler"}, {"fields", {{"a", i}}}},
                                                   {{"type", "Ticker"}, {"fields", {{"count", i}}}}})}});
  }
  return {{"objects", objects}};
}

void BM_SceneLoad2000(benchmark::State& state) {
  Engine engine(Quiet());
  std::string text = GeneratedScene(2000).dump();
  for (auto _ : state) {
    // Parsing is timed here as well, so taking away the parse-only result leaves the cost of
    // building the objects.
    Json doc = Json::parse(text);
    std::string error;
    if (!SceneLoader::BuildScene(doc, "bench.json", 1, error)) state.SkipWithError(error.c_str());
    state.PauseTiming();
    // Clears the scene outside the timing, so each load starts without the objects of the last
    // one.
    engine.scheduler().DestroyEverything();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneLoad2000)->Unit(benchmark::kMillisecond);

void BM_SceneParseOnly2000(benchmark::State& state) {
  std::string text = GeneratedScene(2000).dump();
  for (auto _ : state) {
    Json doc = Json::parse(text);
    // Keeps the parsed document from being optimized away as unused.
    benchmark::DoNotOptimize(doc);
  }
}
BENCHMARK(BM_SceneParseOnly2000)->Unit(benchmark::kMillisecond);

// Measures memory, not time: the work is done with the timer paused, and the results are the
// counters.
void BM_BytesPerObject(benchmark::State& state) {
  Engine engine(Quiet());
  // Warm the name pool and the lists so only per-object memory is counted.
  for (int i = 0; i < 1000; ++i) {
    GameObject* go = GameObject::Create("o");
    go->AddComponent<Filler>();
    go->AddComponent<Filler>();
    go->AddComponent<Filler>();
  }
  engine.Frame(1.0 / 60);
  double bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Makes room in both lists before the first reading, so their growth is not charged to the
    // objects.
    engine.objects().reserve(engine.objects().size() + 1000);
    engine.roots().reserve(engine.roots().size() + 1000);
    // Heap bytes in use (allocator overhead included) plus pooled blocks.
    size_t heap0 = mallinfo2().uordblks + mallinfo2().hblkhd, reserved0 = SmallObjectPool::ReservedBytes(),
           pool0 = SmallObjectPool::BytesInUse();
    for (int i = 0; i < 1000; ++i) {
      GameObject* go = GameObject::Create("o");
      go->AddComponent<Filler>();
      go->AddComponent<Filler>();
      go->AddComponent<Filler>();
    }
    double heap = static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd) - static_cast<double>(heap0);
    double reserved = static_cast<double>(SmallObjectPool::ReservedBytes() - reserved0);
    double pool = static_cast<double>(SmallObjectPool::BytesInUse() - pool0);
    // The heap growth includes whole blocks the pool has reserved, so these are taken out and only
    // the pool bytes in use are put back. If the heap grew by 500000, the reserve by 400000 and
    // the use by 380000, the result would be 480 bytes per object.
    bytes = (heap - reserved + pool) / 1000.0;
    state.counters["pool"] = pool / 1000.0;
    state.counters["heap_other"] = (heap - reserved) / 1000.0;
    state.ResumeTiming();
  }
  // Holds the figure of the last iteration, not an average.
  state.counters["bytes_per_object"] = bytes;
}
// The count is fixed because the library would otherwise choose it from the measured time, which
// is close to nothing here, and each iteration adds another 1000 objects.
BENCHMARK(BM_BytesPerObject)->Iterations(3);

}  // namespace
}  // namespace sniper

BENCHMARK_MAIN();
