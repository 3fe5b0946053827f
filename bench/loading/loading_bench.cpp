// Loading the largest gameplay scene ("Sniper Forest", about 3,700 objects
// with its prefabs) the way the game does: the file read and checked (a
// regular file, the nesting limit), the object budget counted, every node
// built with its pose bounds and transform depth checked, references
// resolved and the scene activated. The checks of outside data must cost at
// most 5% of this. The JSON step alone is timed beside it, with and without
// the nesting check.
// Run with
//   loading_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#if __has_include("platform/core/DataFile.h")
#include "platform/core/DataFile.h"
#include "platform/core/Reflection.h"
#define HAVE_DATA_FILE 1
#endif

namespace {

using namespace sniper;

const std::string kAssets = std::string(SNIPER_SOURCE_DIR) + "/assets";
constexpr const char* kScene = "Sniper Forest";

void BM_LoadLargestScene(benchmark::State& state) {
  PreferenceStore store;  // in memory: a benchmark never touches a save
  PlayerPrefs::SetStore(&store);
  PlayerPrefs::SetInt("ModeType", 0);
  PlayerPrefs::SetString("modeType", "SniperMode");
  EngineConfig cfg;
  cfg.assetsDir = kAssets;
  cfg.quietLog = true;
  Engine engine(cfg);
  InstallServices(engine);
  std::string error;
  for (auto _ : state) {
    if (!engine.scenes().LoadSceneNow(kScene, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.PauseTiming();
    engine.scenes().LoadSceneNow("RigTest", &error);  // frees the big one
    state.ResumeTiming();
  }
  PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_LoadLargestScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

std::string SceneText() {
  std::ifstream in(kAssets + "/scenes/" + kScene + ".json", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_ParseLargestSceneUnchecked(benchmark::State& state) {
  const std::string text = SceneText();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_ParseLargestSceneUnchecked)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef HAVE_DATA_FILE
void BM_ParseLargestSceneChecked(benchmark::State& state) {
  const std::string text = SceneText();
  nlohmann::json doc;
  std::string error;
  for (auto _ : state) {
    if (!DataFile::ParseJson(text, "scene", doc, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(doc);
  }
}
BENCHMARK(BM_ParseLargestSceneChecked)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
