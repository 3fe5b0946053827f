// A whole level of Sniper Snow simulated headless: 120 s of game time in
// frames of 1/60 s, against the real time it takes. The "x_realtime" counter
// is game seconds per real second (the goal is 1000 or more).
//   * a sniper level whose three squads arrive on a timer while the player
//     watches from the tower (every system ticking, the clock running);
//   * an assault level where soldiers spot the player, hunt him and shoot at
//     him for the whole two minutes (the player cannot die).
// Run with
//   mission_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "levels/LevelsController.h"
#include "levels/UIController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"

namespace {

using namespace sniper;

constexpr double kGameSeconds = 120.0;
constexpr double kFrame = 1.0 / 60.0;

struct Mission {
  std::unique_ptr<PreferenceStore> store;
  std::unique_ptr<Engine> engine;
  LevelsController* levels = nullptr;
  FPSPlayer* player = nullptr;
};

// The scene loaded for one stored mode and level, the briefing closed and
// the level started, as the start button does.
std::unique_ptr<Mission> Start(bool sniper, int level) {
  auto m = std::make_unique<Mission>();
  m->store = std::make_unique<PreferenceStore>();
  PlayerPrefs::SetStore(m->store.get());
  EngineConfig cfg;
  cfg.assetsDir = std::string(SNIPER_SOURCE_DIR) + "/assets";
  cfg.quietLog = true;
  m->engine = std::make_unique<Engine>(cfg);
  InstallServices(*m->engine);
  PlayerPrefs::SetInt("ModeType", sniper ? 0 : 1);
  PlayerPrefs::SetString("modeType", sniper ? "SniperMode" : "AssultMode");
  PlayerPrefs::SetInt("CurrentLevel", level);
  PlayerPrefs::SetInt("SelectedWeaponIndex", 0);
  std::string error;
  if (!m->engine->scenes().LoadSceneNow("Sniper Snow", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  m->engine->RunFrames(2, kFrame);
  m->levels = LevelsController::instence;
  m->player = GameObject::FindObjectOfType<FPSPlayer>();
  UIController* ui = UIController::instence;
  if (!m->levels || !ui || !m->player) return nullptr;
  ui->OnCLickLevelStart();
  m->levels->activeLevel();
  return m;
}

void Stop(std::unique_ptr<Mission>& m) {
  m.reset();
  PlayerPrefs::SetStore(nullptr);
}

void RunLevel(benchmark::State& state, bool sniper, int level, bool invulnerable) {
  int enemiesLeft = 0;
  float health = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto m = Start(sniper, level);
    if (!m) {
      state.SkipWithError("Sniper Snow did not start");
      break;
    }
    m->player->invulnerable = invulnerable;
    state.ResumeTiming();
    m->engine->RunFor(kGameSeconds, kFrame);
    state.PauseTiming();
    enemiesLeft = m->levels->wavesEnemy;
    health = m->player->hitPoints;
    const bool over = LevelsController::isGameOver;
    Stop(m);
    if (over) {
      state.SkipWithError("the level ended before the two minutes were up");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["x_realtime"] = benchmark::Counter(kGameSeconds, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["enemies_left"] = enemiesLeft;
  state.counters["player_hp"] = health;
}

// Sniper level 4: three squads of two, one every 4 s, the clock at 180 s.
void BM_SniperSpawningLevel(benchmark::State& state) { RunLevel(state, true, 3, false); }
// Assault level 2 (free time, so the clock never ends it): two soldiers at
// the depot find, hunt and shoot the player.
void BM_AssaultFirefight(benchmark::State& state) { RunLevel(state, false, 1, true); }

BENCHMARK(BM_SniperSpawningLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AssaultFirefight)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
