// Frames per second in a 1280x720 window: world, shadows, particles, UI and
// the swap, on whatever GL the machine has (Mesa's software renderer under
// SDL's offscreen driver by default).
//   * BM_DemoSceneFrame: the demo scene;
//   * BM_GameplaySceneFrame: each gameplay scene (Snow, Forest, Desert) with
//     an assault level started and the player walking back and forth, and
//     the main menu "Main": fps, the median, p99 and slowest frame, draw calls
//     and triangles, at the default quality (BENCH_QUALITY sets another).
//   * BM_AsyncSceneLoad: each gameplay scene loaded asynchronously from the
//     menu reload scene as the game does, frames drawn all the while: the slowest
//     frame during the load, the largest step of the progress, and the first
//     drawn frame of the new scene.
// Measure with two cores, e.g.
//   taskset -c 12,13 backend_sdl_bench --benchmark_filter=Gameplay
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <string>

#include "bench/support/GameConfig.h"
#include "app/GameSetup.h"
#include "bench/support/OffscreenClient.h"
#include "levels/LevelsController.h"
#include "levels/UIController.h"
#include "platform/backend/sdl/SdlClient.h"
#include "platform/core/GameObject.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/input/InputSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/QualitySettings.h"

namespace {

using namespace sniper;

void BM_DemoSceneFrame(benchmark::State& state) {
  EngineConfig cfg = bench::GameConfig();
  Engine engine(cfg);
  std::string error;
  SdlClient* client = bench::InstallOffscreenClient(engine, cfg.assetsDir, error);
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

struct Played {
  const char* scene;
  int level;  // an assault level of the scene; -1: a menu
};
constexpr Played kPlayed[] = {{"Sniper Snow", 1}, {"Sniper Forest", 6}, {"Sniper Desert", 18}, {"Main", -1}};

void BM_GameplaySceneFrame(benchmark::State& state) {
  const Played& p = kPlayed[state.range(0)];
  state.SetLabel(p.scene);
  PreferenceStore store;  // in memory: never the player's save
  PlayerPrefs::SetStore(&store);
  EngineConfig cfg = bench::GameConfig();
  {
    Engine engine(cfg);
    std::string error;
    SdlClient* client = bench::InstallOffscreenClient(engine, cfg.assetsDir, error);
    if (!client) {
      state.SkipWithError(("no window: " + error).c_str());
      PlayerPrefs::SetStore(nullptr);
      return;
    }
    InstallServices(engine);
    if (p.level >= 0) {
      PlayerPrefs::SetInt("ModeType", 1);
      PlayerPrefs::SetString("modeType", "AssultMode");
      PlayerPrefs::SetInt("CurrentLevel", p.level);
      PlayerPrefs::SetInt("SelectedWeaponIndex", 0);
    }
    if (!engine.scenes().LoadSceneNow(p.scene, &error)) {
      state.SkipWithError(error.c_str());
      PlayerPrefs::SetStore(nullptr);
      return;
    }
    if (const char* q = std::getenv("BENCH_QUALITY")) QualitySettings::SetQualityLevel(std::atoi(q));
    engine.RunFrames(2);
    if (p.level >= 0) {
      UIController* ui = UIController::instence;
      LevelsController* levels = LevelsController::instence;
      if (!ui || !levels) {
        state.SkipWithError("the level did not start");
        PlayerPrefs::SetStore(nullptr);
        return;
      }
      ui->OnCLickLevelStart();
      levels->activeLevel();
      if (FPSPlayer* player = GameObject::FindObjectOfType<FPSPlayer>()) player->invulnerable = true;
    }
    for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60.0);
    glFinish();
    std::vector<double> ms;
    ms.reserve(4096);
    int frame = 0;
    for (auto _ : state) {
      if (p.level >= 0 && frame++ % 120 == 0)  // two seconds ahead, two back
        InputSystem::Get().SimulateAxis("Vertical", (frame / 120) % 2 ? -1.0f : 1.0f);
      const auto t0 = std::chrono::steady_clock::now();
      engine.Frame(1.0 / 60.0);
      glFinish();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
    state.counters["tris"] = client->counters().triangles;
    state.counters["drawCalls"] = client->counters().drawCalls + client->uiDrawCalls();
  }
  PlayerPrefs::SetStore(nullptr);
}
void BM_AsyncSceneLoad(benchmark::State& state) {
  const Played& p = kPlayed[state.range(0)];
  state.SetLabel(p.scene);
  PreferenceStore store;
  PlayerPrefs::SetStore(&store);
  EngineConfig cfg = bench::GameConfig();
  double slowest = 0, firstFrame = 0, biggestStep = 0;
  {
    Engine engine(cfg);
    std::string error;
    SdlClient* client = bench::InstallOffscreenClient(engine, cfg.assetsDir, error);
    if (!client) {
      state.SkipWithError(("no window: " + error).c_str());
      PlayerPrefs::SetStore(nullptr);
      return;
    }
    InstallServices(engine);
    PlayerPrefs::SetInt("ModeType", 1);
    PlayerPrefs::SetString("modeType", "AssultMode");
    PlayerPrefs::SetInt("CurrentLevel", p.level);
    if (!engine.scenes().LoadSceneNow("MenuReload", &error)) {
      state.SkipWithError(error.c_str());
      PlayerPrefs::SetStore(nullptr);
      return;
    }
    engine.RunFrames(10);
    auto ms = [](auto t0) {
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    for (auto _ : state) {
      // From the menu each time, as the game loads a level.
      state.PauseTiming();
      if (!engine.scenes().LoadSceneNow("MenuReload", &error)) {
        state.SkipWithError(error.c_str());
        break;
      }
      engine.RunFrames(10);
      glFinish();
      state.ResumeTiming();
      auto op = engine.scenes().LoadSceneAsync(p.scene);
      float progress = op->progress;
      while (!op->isDone) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0 / 60.0);
        glFinish();
        if (std::getenv("BENCH_LOAD_TRACE")) std::fprintf(stderr, "progress %.2f -> %.2f: %.1f ms\n", progress, op->progress, ms(t0));
        slowest = std::max(slowest, ms(t0));
        biggestStep = std::max(biggestStep, static_cast<double>(op->progress - progress));
        progress = op->progress;
      }
      const auto t0 = std::chrono::steady_clock::now();
      engine.Frame(1.0 / 60.0);
      glFinish();
      firstFrame = std::max(firstFrame, ms(t0));
    }
  }
  PlayerPrefs::SetStore(nullptr);
  state.counters["slowest_load_frame_ms"] = slowest;
  state.counters["biggest_progress_step"] = biggestStep;
  state.counters["first_frame_ms"] = firstFrame;
}
BENCHMARK(BM_AsyncSceneLoad)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

BENCHMARK(BM_GameplaySceneFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
