// A whole level of Sniper Snow simulated headless: 120 s of game time in
// frames of 1/60 s, against the real time it takes. The "x_realtime" counter
// is game seconds per real second (the goal is 1000 or more).
//   * a sniper level whose three squads arrive on a timer while the player
//     watches from the tower (every system ticking, the clock running);
//   * an assault level where soldiers spot the player, hunt him and shoot at
//     him for the whole two minutes (the player cannot die).
//   * BM_GameplayLogicFrames: 10,000 frames of one level of each gameplay
//     scene in assault mode, the soldiers hunting the (invulnerable) player:
//     the median, p99 and the slowest frame as counters. A hitch of one frame
//     is what the goal of no logic frame over 2 ms is about.
// Run with
//   mission_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <vector>
#include <memory>
#include <string>

#include "bench/support/GameConfig.h"
#include "app/GameSetup.h"
#include "levels/LevelsController.h"
#include "levels/UIController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"

namespace {

using namespace sniper;

// On a shared machine a frame can be paused by the scheduler; the thread's
// own CPU time says what the frame cost, the wall time what it took.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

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
std::unique_ptr<Mission> Start(bool sniper, int level, const char* scene = "Sniper Snow") {
  auto m = std::make_unique<Mission>();
  m->store = std::make_unique<PreferenceStore>();
  PlayerPrefs::SetStore(m->store.get());
  EngineConfig cfg = bench::GameConfig();
  m->engine = std::make_unique<Engine>(cfg);
  InstallServices(*m->engine);
  PlayerPrefs::SetInt("ModeType", sniper ? 0 : 1);
  PlayerPrefs::SetString("modeType", sniper ? "SniperMode" : "AssultMode");
  PlayerPrefs::SetInt("CurrentLevel", level);
  PlayerPrefs::SetInt("SelectedWeaponIndex", 0);
  std::string error;
  if (!m->engine->scenes().LoadSceneNow(scene, &error)) {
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

struct Played {
  const char* scene;
  int level;  // the first assault level the scene holds
};
constexpr Played kPlayed[] = {{"Sniper Snow", 1}, {"Sniper Forest", 6}, {"Sniper Desert", 18}};

void BM_GameplayLogicFrames(benchmark::State& state) {
  const Played& p = kPlayed[state.range(0)];
  state.SetLabel(p.scene);
  auto m = Start(false, p.level, p.scene);
  if (!m) {
    state.SkipWithError("the level did not start");
    return;
  }
  m->player->invulnerable = true;
  m->engine->RunFrames(60, kFrame);  // the first second: the level's set-up
  std::vector<double> ms, cpu;  // wall and this thread's CPU time of each frame
  ms.reserve(10000);
  cpu.reserve(10000);
  state.counters["time_scale"] = Time::timeScale();
  int played = 0;
  for (auto _ : state) {
    if (LevelsController::isGameOver || LevelsController::isLevelComplete) continue;  // only frames of play count
    ++played;
    const double c0 = ThreadCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    m->engine->Frame(kFrame);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    cpu.push_back(ThreadCpuMs() - c0);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["max_ms"] = ms.back();
  std::sort(cpu.begin(), cpu.end());
  state.counters["cpu_p50_ms"] = cpu[cpu.size() / 2];
  state.counters["cpu_max_ms"] = cpu.back();
  state.counters["played_frames"] = played;
  Stop(m);
}
BENCHMARK(BM_GameplayLogicFrames)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->Iterations(10000);

BENCHMARK(BM_SniperSpawningLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AssaultFirefight)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
