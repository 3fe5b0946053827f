// The menu weapon view: building it from the catalogue (every gun model and
// upgrade panel), opening it with the first gun on show, switching category,
// and a whole menu frame with the turning gun in a 1280x720 window on
// whatever GL the machine has (Mesa's software renderer under SDL's
// offscreen driver by default). Opening and switching should stay within a
// 60 Hz frame (16 ms); the frame should run at 60 frames/s or more.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "bench/support/GameConfig.h"
#include "bench/support/OffscreenClient.h"
#include "platform/backend/sdl/SdlClient.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "save/SaveKeys.h"
#include "shop/SelectingWeapons.h"
#include "shop/WeaponCatalogue.h"

namespace {

using namespace sniper;

// Loads the shop's scene in assault mode and runs its first frame.
bool OpenShop(Engine& engine, benchmark::State& state) {
  SaveKeys::modeType().Set("AssultMode");
  std::string error;
  if (!engine.scenes().LoadSceneNow("ShopTest", &error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  engine.Frame(1.0 / 60.0);
  if (!SelectingWeapons::instence) {
    state.SkipWithError("no weapon view");
    return false;
  }
  return true;
}

void BM_BuildWeaponView(benchmark::State& state) {
  PreferenceStore store;
  PlayerPrefs::SetStore(&store);
  Engine engine(bench::GameConfig());
  int guns = 0;
  for (auto _ : state) {
    if (!OpenShop(engine, state)) break;
    guns = SelectingWeapons::instence->catalogue->GunCount();
  }
  state.counters["guns"] = guns;
  PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_BuildWeaponView)->Unit(benchmark::kMillisecond);

// The view object made active again (as coming back from the level list):
// the mode set-up, the stored category and the first gun with its stats
// and fitted parts.
void BM_OpenWeaponView(benchmark::State& state) {
  PreferenceStore store;
  PlayerPrefs::SetStore(&store);
  Engine engine(bench::GameConfig());
  if (!OpenShop(engine, state)) return;
  GameObject* view = SelectingWeapons::instence->gameObject();
  for (auto _ : state) {
    view->SetActive(false);
    view->SetActive(true);
  }
  PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_OpenWeaponView)->Unit(benchmark::kMillisecond);

void BM_SwitchCategory(benchmark::State& state) {
  PreferenceStore store;
  PlayerPrefs::SetStore(&store);
  Engine engine(bench::GameConfig());
  if (!OpenShop(engine, state)) return;
  SelectingWeapons* view = SelectingWeapons::instence;
  int i = 0;
  for (auto _ : state) view->EnableWeaponPanel(i++ % 4);
  PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_SwitchCategory)->Unit(benchmark::kMillisecond);

void BM_MenuFrameTurningGun(benchmark::State& state) {
  PreferenceStore store;
  PlayerPrefs::SetStore(&store);
  EngineConfig cfg = bench::GameConfig();
  Engine engine(cfg);
  std::string error;
  SdlClient* client = bench::InstallOffscreenClient(engine, cfg.assetsDir, error);
  if (!client) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  SaveKeys::MenuWeaponPanel().Set(WeaponCatalogue::kSniperCategory);
  if (!OpenShop(engine, state)) return;
  for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60.0);
  glFinish();
  for (auto _ : state) {
    engine.Frame(1.0 / 60.0);
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = client->counters().drawCalls + client->uiDrawCalls();
  PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_MenuFrameTurningGun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
