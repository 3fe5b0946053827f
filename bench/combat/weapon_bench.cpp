// The weapon on a range of 60 soldier templates (twelve body parts each):
//   * one shot resolved end to end: recoil, spread, the all-hits ray, the
//     hand-over through the struck body parts to their characters; in
//     BM_OneShotAfterAFrame a whole frame (untimed) runs before every shot,
//     as in play, so the shot pays for bringing the world up to date after
//     the soldiers moved;
//   * a whole frame of game logic with the 60 soldiers awake and the player
//     holding fire on an automatic rifle: 10,000 frames, the median, p99 and
//     the slowest reported as counters (a spike of one frame in 10,000 is
//     what a player sees as a hitch).
// Run with
//   combat_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/GameConfig.h"
#include "combat/CharacterDamage.h"
#include "combat/WeaponBehavior.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/SmoothMouseLook.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/render/Camera.h"

namespace {

using namespace sniper;

// On a shared machine a frame can be paused by the scheduler; the thread's
// own CPU time says what the frame cost, the wall time what it took.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct Range {
  std::unique_ptr<Engine> engine;
  GameObject* rig = nullptr;
  WeaponBehavior* rifle = nullptr;
  SmoothMouseLook* look = nullptr;
  std::vector<CharacterDamage*> soldiers;
  Vec3 aim{0, 0, 0};
};

std::unique_ptr<Range> MakeRange() {
  auto r = std::make_unique<Range>();
  EngineConfig cfg = bench::GameConfig();
  r->engine = std::make_unique<Engine>(cfg);
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("SelectedWeaponIndex", 1);  // the assault rifle
  InputSystem::Get();
  PhysicsSystem::Get();
  AudioSystem::Get();
  std::string error;
  if (!SceneManager::Instance().LoadSceneNow("WeaponRange", &error)) {
    fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  GameObject* first = GameObject::Find("Soldier");
  auto soldier = Assets::Load<Prefab>("prefabs/characters/Soldier");
  // Five rows of twelve, 10 to 50 m ahead, staggered so a shot down the middle
  // passes several of them.
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 12; ++col) {
      if (row == 0 && col == 6) continue;  // the scene's own soldier stands here
      Instantiate(soldier, Vec3((col - 6) * 1.5f + row * 0.2f, 0, 10.0f + row * 10), Quaternion::Euler(0, 180, 0));
    }
  for (CharacterDamage* cd : GameObject::FindObjectsOfType<CharacterDamage>()) {
    cd->hitPoints = 1e6f;  // hits stay hits: every iteration does the same work
    r->soldiers.push_back(cd);
  }
  r->rig = GameObject::Find("Player");
  r->rig->GetComponent<FPSPlayer>()->invulnerable = true;
  r->look = r->rig->GetComponentInChildren<SmoothMouseLook>();
  r->engine->RunFor(2.5);
  r->rifle = r->rig->transform()->Find("CameraPivot/WeaponPivot/Weapons/AssaultRifle")->gameObject()->GetComponent<WeaponBehavior>();
  r->rifle->bulletsPerClip = r->rifle->bulletsToReload = r->rifle->bulletsLeft = 1000000;
  r->aim = first->transform()->Find("Chest")->position();
  r->look->AimAt(r->aim);
  r->engine->RunFrames(1);
  return r;
}

void BM_OneShotThroughTheRange(benchmark::State& state) {
  auto range = MakeRange();
  if (!range) {
    state.SkipWithError("no range");
    return;
  }
  WeaponBehavior* w = range->rifle;
  Transform* cam = Camera::main()->transform();
  int64_t hits = 0;
  int shots = 0;
  for (auto _ : state) {
    cam->SetLocalRotation(Quaternion::Identity());  // no kick carried into the next shot
    w->StartCoroutine("FireOneShot", w->FireOneShot());
    if (++shots % 64 == 0) {
      // Finished sequences are swept by the frame; a frame now and then keeps
      // the scheduler's lists as short as a game's.
      state.PauseTiming();
      range->engine->RunFrames(1);
      range->look->AimAt(range->aim);
      state.ResumeTiming();
    }
  }
  for (CharacterDamage* cd : range->soldiers)
    if (cd->hitPoints < 1e6f) ++hits;
  state.counters["soldiers_hit"] = static_cast<double>(hits);
}
BENCHMARK(BM_OneShotThroughTheRange)->Unit(benchmark::kMicrosecond);

void BM_OneShotAfterAFrame(benchmark::State& state) {
  auto range = MakeRange();
  if (!range) {
    state.SkipWithError("no range");
    return;
  }
  WeaponBehavior* w = range->rifle;
  Transform* cam = Camera::main()->transform();
  for (auto _ : state) {
    state.PauseTiming();
    range->engine->Frame(1.0 / 60.0);
    range->look->AimAt(range->aim);
    cam->SetLocalRotation(Quaternion::Identity());
    state.ResumeTiming();
    w->StartCoroutine("FireOneShot", w->FireOneShot());
  }
}
BENCHMARK(BM_OneShotAfterAFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_LogicFrameFiring(benchmark::State& state) {
  auto range = MakeRange();
  if (!range) {
    state.SkipWithError("no range");
    return;
  }
  InputSystem::Get().SimulateButton("Fire", true);
  std::vector<double> ms, cpu;  // wall and this thread's CPU time of each frame
  ms.reserve(10000);
  cpu.reserve(10000);
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0) {
      state.PauseTiming();
      range->look->AimAt(range->aim);
      state.ResumeTiming();
    }
    const double c0 = ThreadCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    range->engine->Frame(1.0 / 60.0);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    cpu.push_back(ThreadCpuMs() - c0);
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
    std::sort(cpu.begin(), cpu.end());
    state.counters["cpu_p50_ms"] = cpu[cpu.size() / 2];
    state.counters["cpu_max_ms"] = cpu.back();
  }
}
BENCHMARK(BM_LogicFrameFiring)->Unit(benchmark::kMicrosecond)->Iterations(10000);

}  // namespace

BENCHMARK_MAIN();
