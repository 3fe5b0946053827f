// Frames per second of the demo scene in a 1280x720 window: world, shadows,
// particles, UI and the swap, on whatever GL the machine has (Mesa's
// software renderer under SDL's offscreen driver by default).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <ctime>

#include <sched.h>
#include <string>

#include "platform/backend/sdl/SdlClient.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/QualitySettings.h"

namespace {

using namespace sniper;

void BM_DemoSceneFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // an explicit driver (x11 under Xvfb) wins
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Mesa's software rasterizer starts a thread per CPU of the machine; under
  // taskset it should use the CPUs it was given.
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0)
    setenv("LP_NUM_THREADS", std::to_string(CPU_COUNT(&cpus)).c_str(), 0);
  EngineConfig cfg;
  cfg.assetsDir = std::string(SNIPER_SOURCE_DIR) + "/assets";
  cfg.quietLog = true;
  Engine engine(cfg);
  ClientOptions options;
  options.width = 1280;
  options.height = 720;
  options.hidden = true;
  options.pace = false;
  options.audio = false;
  options.assetsDir = cfg.assetsDir;
  std::string error;
  SdlClient* client = SdlClient::Install(engine, options, error);
  if (!client) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  if (!engine.scenes().LoadSceneNow("Demo", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (const char* q = std::getenv("BENCH_QUALITY")) QualitySettings::SetQualityLevel(std::atoi(q));
  // Snow falling and every GPU copy made before timing.
  for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60.0);
  glFinish();
  // CPU time of every thread (the software rasterizer's too): with the
  // machine shared, it says what the frames cost whatever else is running.
  timespec c0{}, c1{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
  for (auto _ : state) {
    engine.Frame(1.0 / 60.0);
    glFinish();  // a frame counts once its pixels exist
  }
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
  const double cpu = static_cast<double>(c1.tv_sec - c0.tv_sec) + static_cast<double>(c1.tv_nsec - c0.tv_nsec) * 1e-9;
  state.counters["cpuMsPerFrame"] = 1000.0 * cpu / static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["tris"] = client->counters().triangles;
  state.counters["drawCalls"] = client->counters().drawCalls + client->uiDrawCalls();
}
BENCHMARK(BM_DemoSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
