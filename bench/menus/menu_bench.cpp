// The app shell's costs on this machine's GL (Mesa's software renderer under
// SDL's offscreen driver by default):
//   - start-up to the first frame of "Main", the game run as a whole process;
//   - the same for a returning player's save, to "Main" taking input;
//   - a main-menu frame at 1280x720 with both level lists built and one shown;
//   - the UI pass of that frame (layout and draw list) while the strip scrolls.
//
//   build/release/bench/menus/menus_bench
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/GameConfig.h"
#include "bench/support/OffscreenClient.h"
#include "menus/BackClick.h"
#include "platform/backend/sdl/SdlClient.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace {

using namespace sniper;

void BM_StartupToMainFirstFrame(benchmark::State& state) {
  const std::string data = (std::filesystem::temp_directory_path() / "sniper-bench-startup").string();
  std::filesystem::create_directories(data);
  const std::string cmd = "SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy " +
                          std::string(SNIPER_EXE) + " --scene Main --frames 1 --data-dir " + data +
                          " > /dev/null 2>&1";
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (rc != 0) state.SkipWithError("the game did not start");
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartupToMainFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// A returning player's start: the save of someone who has played (seeding
// done, levels won, guns bought and upgraded, settings changed), then the
// game from process start to "Main" taking input: its second frame, after
// the menu's first tick has shown the cash and the panels.
void BM_StartupReturningPlayerToInteractiveMain(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sniper-bench-returning";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  std::string prefs = R"("FirstTimePlayer": {"string": "No"}, "PlayerTotalCash": {"int": 48250},
    "SniperControlLayoutSelect": {"int": 1}, "isRated": {"int": 1}, "gameMusic": {"int": 0},
    "QualityLevel": {"int": 1}, "mouseSensitivity": {"float": 4.2}, "modeType": {"string": "SniperMode"},
    "levelToLoad": {"string": "Sniper Forest"}, "CurrentLevel": {"int": 12}, "SetGun_3_1": {"string": "Unlocked"},
    "SetGun_1_2": {"string": "Unlocked"}, "upgradeId3_1_4": {"int": 2})";
  for (int m = 0; m < 2; ++m)
    for (int n = 0; n < 12; ++n)
      prefs += ", \"CurrentLevel" + std::to_string(n) + "Status" + std::to_string(m) + "\": {\"string\": \"Unlocked\"}" +
               ", \"Level" + std::to_string(n) + "CompleteStatus" + std::to_string(m) +
               "\": {\"string\": \"Completed\"}, \"GameStar" + std::to_string(n) + std::to_string(m) +
               "\": {\"int\": 3}";
  const std::filesystem::path seed = dir / "seed.json";
  {
    std::FILE* f = std::fopen(seed.c_str(), "w");
    if (!f) {
      state.SkipWithError("cannot write the seeding scenario");
      return;
    }
    std::fprintf(f, "{\"prefs\": {%s}, \"scene\": \"Main\", \"steps\": [{\"wait\": 0.1}]}\n", prefs.c_str());
    std::fclose(f);
  }
  const std::string env = "SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy ";
  const std::string data = (dir / "data").string();
  if (std::system((env + SNIPER_EXE + " --headless --scenario " + seed.string() + " --data-dir " + data +
                   " > /dev/null 2>&1").c_str()) != 0) {
    state.SkipWithError("the returning player's save could not be written");
    return;
  }
  const std::string cmd = env + SNIPER_EXE + " --scene Main --frames 2 --data-dir " + data + " > /dev/null 2>&1";
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (rc != 0) state.SkipWithError("the game did not start");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupReturningPlayerToInteractiveMain)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

struct Menu {
  Menu() : store(std::make_unique<PreferenceStore>()) {
    PlayerPrefs::SetStore(store.get());
    EngineConfig cfg = bench::GameConfig();
    engine = std::make_unique<Engine>(cfg);
    client = bench::InstallOffscreenClient(*engine, cfg.assetsDir, error);
    if (!client) return;
    if (!engine->scenes().ReadBuildList(error) || !engine->scenes().LoadSceneNow("Main", &error)) {
      client = nullptr;
      return;
    }
    engine->Frame(1.0 / 60.0);
    BackClick::Instance()->CurrentPanel("Level_Sniper");
    for (int i = 0; i < 60; ++i) engine->Frame(1.0 / 60.0);
    glFinish();
  }
  ~Menu() {
    engine.reset();
    PlayerPrefs::SetStore(nullptr);
  }
  std::unique_ptr<PreferenceStore> store;
  std::unique_ptr<Engine> engine;
  SdlClient* client = nullptr;
  std::string error;
};

void BM_MenuFrameBothLists(benchmark::State& state) {
  Menu menu;
  if (!menu.client) {
    state.SkipWithError(("no menu: " + menu.error).c_str());
    return;
  }
  // CPU time of every thread (the software rasterizer's too), which says
  // what a frame costs whatever else the machine is running.
  timespec c0{}, c1{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
  for (auto _ : state) {
    menu.engine->Frame(1.0 / 60.0);
    glFinish();
  }
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
  const double cpu = static_cast<double>(c1.tv_sec - c0.tv_sec) + static_cast<double>(c1.tv_nsec - c0.tv_nsec) * 1e-9;
  state.counters["cpuMsPerFrame"] = 1000.0 * cpu / static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["uiDrawCalls"] = menu.client->uiDrawCalls();
}
BENCHMARK(BM_MenuFrameBothLists)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_MenuUiPassWhileScrolling(benchmark::State& state) {
  Menu menu;
  if (!menu.client) {
    state.SkipWithError(("no menu: " + menu.error).c_str());
    return;
  }
  GameObject* content = GameObject::Find("Menu/Panels/Sniper Levels/Strip/Viewport/Content");
  RectTransform* strip = content ? content->GetComponent<RectTransform>() : nullptr;
  float x = 0;
  for (auto _ : state) {
    // A moved strip: the layout of every visible button is worked out again.
    x = x > -1200 ? x - 7 : 0;
    if (strip) strip->anchoredPosition.x = x;
    benchmark::DoNotOptimize(UISystem::Get().BuildDrawList());
  }
}
BENCHMARK(BM_MenuUiPassWhileScrolling)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
