// sniper: the game. Headless runs play a scenario or a scene on the virtual
// clock and print what happened as JSON lines.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "platform/backend/headless/ScenarioFile.h"
#include "platform/backend/headless/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"

using namespace sniper;

namespace {

std::string FindAssets(const CommandLine& cl) {
  if (!cl.assetsDir.empty()) return cl.assetsDir;
  if (std::filesystem::is_directory("assets/scenes")) return "assets";
  return SNIPER_DEFAULT_ASSETS;
}

int RunHeadless(const CommandLine& cl) {
  ScenarioFile scenario;
  if (!cl.scenario.empty()) {
    std::string error;
    if (!ScenarioFile::Read(cl.scenario, scenario, error)) {
      std::fprintf(stderr, "sniper: bad scenario file\n%s\n", error.c_str());
      return 2;
    }
  } else {
    scenario.scene = cl.scene.empty() ? "Demo" : cl.scene;
    ScenarioStep wait;
    wait.op = "wait";
    wait.seconds = cl.seconds;
    wait.pointer = "/steps/0";
    wait.body = {{"wait", cl.seconds}};
    scenario.steps.push_back(wait);
  }
  if (!cl.scene.empty()) scenario.scene = cl.scene;

  // Scenario runs keep their save data in memory unless a folder is given,
  // so a test never touches the player's progress.
  std::unique_ptr<PreferenceStore> store;
  if (!cl.dataDir.empty() || cl.scenario.empty()) store = PreferenceStore::Open(cl.dataDir);
  else store = std::make_unique<PreferenceStore>();
  PlayerPrefs::SetStore(store.get());

  EngineConfig cfg;
  cfg.assetsDir = FindAssets(cl);
  cfg.seed = cl.seed ? *cl.seed : (scenario.seed ? *scenario.seed : 12345);
  cfg.quietLog = true;  // every log line is printed as a JSON event
  int status = 0;
  {
    Engine engine(cfg);
    InstallServices(engine);
    ScenarioRunner runner(engine, MakeScenarioHooks(), std::cout);
    status = runner.Run(scenario);
    std::cout << runner.passed() << " passed, " << runner.failed() << " failed" << std::endl;
  }
  PlayerPrefs::Store().Save();
  PlayerPrefs::SetStore(nullptr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine cl;
  std::string error;
  if (!CommandLine::Parse(args, cl, error)) {
    std::fprintf(stderr, "sniper: %s\n%s", error.c_str(), CommandLine::Usage());
    return 2;
  }
  if (cl.help) {
    std::fputs(CommandLine::Usage(), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("sniper %s\n", SNIPER_VERSION);
    return 0;
  }
  return RunHeadless(cl);
}
