// What recording costs, and whether a replay plays as fast as a scenario.
//   * BM_HeadlessFrame: one frame of Sniper Snow's first sniper level,
//     started, on the 1/60 s step, with a frame's worth of play input (the
//     mouse moves every frame, the fire button changes every 30 frames);
//   * BM_HeadlessFrameRecording: the same frames while a recorder takes
//     every input and frame length;
//   * BM_InputFeed / BM_InputFeedRecording: that frame's input fed alone,
//     without and with the recorder (its taps, the frame length, the screen
//     check): the difference is what recording adds to a frame, and divided
//     by BM_HeadlessFrame it is the recording's share (goal: 1% or less);
//   * BM_Scenario / BM_Replay: the whole head-shot mission scenario, and the
//     replay recorded from it (same frames, same end), start to end.
// Run with
//   replay_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "levels/LevelsController.h"
#include "levels/UIController.h"
#include "platform/backend/headless/ReplayRecorder.h"
#include "platform/backend/headless/ScenarioFile.h"
#include "platform/backend/headless/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"

namespace {

using namespace sniper;

constexpr double kFrame = 1.0 / 60.0;
const std::string kAssets = std::string(SNIPER_SOURCE_DIR) + "/assets";
const std::string kScenario = std::string(SNIPER_SOURCE_DIR) + "/tests/scenarios/mission_sniper_headshot.json";

struct Run {
  std::unique_ptr<PreferenceStore> store;
  std::unique_ptr<Engine> engine;
  ~Run() {
    engine.reset();
    PlayerPrefs::SetStore(nullptr);
  }
};

std::unique_ptr<Run> NewEngine() {
  auto r = std::make_unique<Run>();
  r->store = std::make_unique<PreferenceStore>();
  PlayerPrefs::SetStore(r->store.get());
  EngineConfig cfg;
  cfg.assetsDir = kAssets;
  cfg.quietLog = true;
  cfg.seed = 3;
  r->engine = std::make_unique<Engine>(cfg);
  InstallServices(*r->engine);
  return r;
}

// The first sniper level, briefing closed and the level started.
std::unique_ptr<Run> StartMission() {
  auto r = NewEngine();
  PlayerPrefs::SetInt("ModeType", 0);
  PlayerPrefs::SetString("modeType", "SniperMode");
  PlayerPrefs::SetInt("CurrentLevel", 0);
  PlayerPrefs::SetInt("SelectedWeaponIndex", 2);
  std::string error;
  if (!r->engine->scenes().LoadSceneNow("Sniper Snow", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  r->engine->RunFrames(2, kFrame);
  if (!LevelsController::instence || !UIController::instence) return nullptr;
  UIController::instence->OnCLickLevelStart();
  LevelsController::instence->activeLevel();
  return r;
}

// A frame's worth of play input.
void PlayInput(InputSystem& in, int64_t frame) {
  in.MouseMove(1.5f, -0.25f);
  in.MousePosition(640.0f, 360.0f);
  if (frame % 30 == 0) in.SimulateButton("Fire", (frame / 30) % 2 == 0);
}

void Frames(benchmark::State& state, bool record) {
  auto r = StartMission();
  if (!r) {
    state.SkipWithError("Sniper Snow did not start");
    return;
  }
  ReplayRecorder* rec = nullptr;
  if (record) {
    rec = r->engine->AddSystem<ReplayRecorder>(
        (std::filesystem::temp_directory_path() / "replay_bench_frames.json").string(), 3, false);
    rec->Begin("Sniper Snow");
  }
  InputSystem& in = InputSystem::Get();
  int64_t frame = 0;
  for (auto _ : state) {
    PlayInput(in, ++frame);
    if (rec) rec->FrameTime(kFrame);
    r->engine->Frame(kFrame);
  }
  if (LevelsController::isGameOver) state.SkipWithError("the level ended during the frames");
}

void BM_HeadlessFrame(benchmark::State& state) { Frames(state, false); }
void BM_HeadlessFrameRecording(benchmark::State& state) { Frames(state, true); }

// The frame's input fed with or without the recorder listening; the
// difference is what recording adds.
void FeedInput(benchmark::State& state, bool record) {
  auto r = NewEngine();
  ReplayRecorder* rec = nullptr;
  if (record) {
    rec = r->engine->AddSystem<ReplayRecorder>(
        (std::filesystem::temp_directory_path() / "replay_bench_work.json").string(), 3, false);
    rec->Begin("Sniper Snow");
  }
  InputSystem& in = InputSystem::Get();
  TimeState& t = r->engine->time();
  for (auto _ : state) {
    // One frame's recording: its inputs through the taps, its length, the
    // poll's screen check. The frame count moves on as a frame would.
    ++t.frameCount;
    PlayInput(in, t.frameCount);
    if (rec) {
      rec->FrameTime(kFrame);
      rec->PollInput();
    }
  }
  if (rec)
    state.counters["steps_per_frame"] =
        benchmark::Counter(static_cast<double>(rec->stepCount()), benchmark::Counter::kAvgIterations);
}

void BM_InputFeed(benchmark::State& state) { FeedInput(state, false); }
void BM_InputFeedRecording(benchmark::State& state) { FeedInput(state, true); }

void PlayScenario(benchmark::State& state, const std::string& file) {
  ScenarioFile scenario;
  std::string error;
  if (!ScenarioFile::Read(file, scenario, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto r = NewEngine();
    std::ostringstream out;
    {
      ScenarioRunner runner(*r->engine, MakeScenarioHooks(), out);
      state.ResumeTiming();
      int status = runner.Run(scenario);
      state.PauseTiming();
      if (status != 0) state.SkipWithError("the run did not pass");
    }
    frames = r->engine->time().frameCount;
    r.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(frames);
}

void BM_Scenario(benchmark::State& state) { PlayScenario(state, kScenario); }

void BM_Replay(benchmark::State& state) {
  // Recorded once from the scenario, headless.
  const std::string file = (std::filesystem::temp_directory_path() / "replay_bench_headshot.json").string();
  {
    ScenarioFile scenario;
    std::string error;
    if (!ScenarioFile::Read(kScenario, scenario, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    auto r = NewEngine();
    auto* rec = r->engine->AddSystem<ReplayRecorder>(file, 3, false);
    std::ostringstream out;
    ScenarioHooks hooks = MakeScenarioHooks();
    ScenarioRunner runner(*r->engine, hooks, out);
    runner.recorder = rec;
    if (runner.Run(scenario) != 0 || !rec->Finish(hooks.endState(), error)) {
      state.SkipWithError("the recording failed");
      return;
    }
  }
  PlayScenario(state, file);
}

BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_HeadlessFrameRecording)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_InputFeed)->Unit(benchmark::kNanosecond)->Iterations(20000);
BENCHMARK(BM_InputFeedRecording)->Unit(benchmark::kNanosecond)->Iterations(20000);
BENCHMARK(BM_InputFeedRecording)->Unit(benchmark::kNanosecond)->Iterations(400000);
BENCHMARK(BM_Scenario)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Replay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
