// sniper: the game. With a display it plays in a window; without one (or
// with --headless) it plays a scenario or a scene on the virtual clock and
// prints what happened as JSON lines.
#include <charconv>
#include <cstdlib>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/AppSettings.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/MissionLevels.h"
#include "levels/LevelIndex.h"
#include "levels/LevelValidator.h"
#include "levels/LoadAssetBundles.h"
#include "platform/backend/headless/ReplayRecorder.h"
#include "platform/backend/headless/ScenarioFile.h"
#include "platform/backend/headless/ScenarioRunner.h"
#include "platform/backend/sdl/SdlClient.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Analytics.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "player/Settings.h"
#include "save/SaveKeys.h"
#include "shop/WeaponCatalogue.h"

using namespace sniper;

namespace {

constexpr const char* kDefaultScene = "Demo";
constexpr int kFirstGameplayBuildIndex = 2;  // scenes/build.json: "_Splash", "Main", then the gameplay scenes
// Exit status when the run ended but its progress could not be saved.
constexpr int kExitNotSaved = 3;

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int sig) {
  g_stopSignal = sig;
  Engine::RequestStop();
}

// Headless runs end in order on SIGTERM and SIGINT: the running wait returns,
// the store is saved and closed, and the exit status is 128 + the signal.
// (The window has SDL's own handlers, which close it the same way.)
void InstallStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}
std::string FindAssets(const CommandLine& cl) {
  if (!cl.assetsDir.empty()) return cl.assetsDir;
  if (std::filesystem::is_directory("assets/scenes")) return "assets";
  return SNIPER_DEFAULT_ASSETS;
}

// Scenarios are tests and replays: they stay headless unless a window flag
// asks for the window. Plain runs open it wherever a display is reachable.
bool ChooseWindow(const CommandLine& cl) {
  if (cl.headless) return false;
  if (cl.wantsWindow()) return true;
  if (!cl.scenario.empty()) return false;
  return DisplayAvailable();
}

// The settings file (outside pages, review service, installed apps), the
// level-content address (flag, then settings file; the scenes hold none),
// and content downloaded in an earlier run made loadable again. Scenario
// runs read no settings file unless --settings names one, and stay off the
// network unless the flag names an address, so that they play the same
// every time.
bool ConfigureContent(const CommandLine& cl, bool scenarioRun) {
  AppSettings settings;
  std::string error;
  if ((!scenarioRun || !cl.settings.empty()) &&
      !AppSettings::Read(cl.settings.empty() ? AppSettings::DefaultFile() : cl.settings, settings, error))
    std::fprintf(stderr, "sniper: settings not used: %s\n", error.c_str());
  settings.Apply();
  LoadAssetBundles::configuredUrl = !cl.contentUrl.empty() ? cl.contentUrl : settings.contentUrl;
  LoadAssetBundles::offline = scenarioRun && cl.contentUrl.empty();
  if (!cl.contentUrl.empty() && cl.contentUrl.rfind("http://", 0) != 0 && cl.contentUrl.rfind("https://", 0) != 0) {
    std::fprintf(stderr, "sniper: --content-url must be an http:// or https:// address\n");
    return false;
  }
  if (!LoadAssetBundles::offline && !LoadAssetBundles::configuredUrl.empty()) {
    std::string why;
    if (!LoadAssetBundles::MountCached(LoadAssetBundles::configuredUrl, LoadAssetBundles::kDefaultVersion, why))
      Log::Info("content bundle: " + why);
  }
  return true;
}

// How the offline ad network answers: the settings file (plain runs, or
// --ads-file), then a scenario's "ads" words, then --ads flags. A scenario
// that names no words gets no uninvited full-screen ads or banner (nothing
// pops over the screens it clicks); rewarded videos fill as usual.
bool ConfigureAds(const CommandLine& cl, const ScenarioFile& scenario, bool scenarioRun) {
  AdNetworkSettings ads;
  std::string error;
  if (!cl.adsFile.empty() || !scenarioRun) {
    const std::string file = cl.adsFile.empty() ? AdNetworkSettings::DefaultFile() : cl.adsFile;
    if (!ads.ApplyFile(file, error)) {
      std::fprintf(stderr, "sniper: ads settings: %s\n", error.c_str());
      return false;
    }
  }
  if (scenarioRun && !scenario.adsGiven && !ads.ApplyWord("no-fill:app-open,interstitial,banner", error)) return false;
  for (size_t i = 0; i < scenario.ads.size(); ++i)
    if (!ads.ApplyWord(scenario.ads[i], error)) {
      std::fprintf(stderr, "sniper: bad scenario file\n%s: /ads/%zu: %s\n", scenario.file.c_str(), i, error.c_str());
      return false;
    }
  for (const std::string& word : cl.ads)
    if (!ads.ApplyWord(word, error)) {
      std::fprintf(stderr, "sniper: option '--ads': %s\n", error.c_str());
      return false;
    }
  AdNetwork::defaultSettings = ads;
  return true;
}

// Analytics events as JSON lines: beside the save data given with
// --data-dir, else in $XDG_STATE_HOME/sniper/ (~/.local/state/sniper/).
// A scenario without --data-dir keeps them in memory (its output shows them).
void ConfigureAnalytics(const CommandLine& cl, bool scenarioRun) {
  std::string dir;
  if (!cl.dataDir.empty()) {
    dir = cl.dataDir;
  } else if (!scenarioRun) {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg == '/') dir = std::string(xdg) + "/sniper";
    else dir = std::string(home && *home ? home : ".") + "/.local/state/sniper";
  }
  if (dir.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  Analytics::SetOutputFile(dir + "/analytics.jsonl");
}

int Run(const CommandLine& cl) {
  bool windowed = ChooseWindow(cl);
  if (!windowed) InstallStopSignals();

  ScenarioFile scenario;
  const bool haveScenario = !cl.scenario.empty();
  if (haveScenario) {
    std::string error;
    if (!ScenarioFile::Read(cl.scenario, scenario, error)) {
      std::fprintf(stderr, "sniper: bad scenario file\n%s\n", error.c_str());
      return 2;
    }
  } else {
    scenario.scene = cl.scene.empty() ? kDefaultScene : cl.scene;
    ScenarioStep wait;
    wait.op = "wait";
    wait.seconds = cl.seconds;
    wait.pointer = "/steps/0";
    wait.body = {{"wait", cl.seconds}};
    scenario.steps.push_back(wait);
  }
  if (!cl.scene.empty()) scenario.scene = cl.scene;
  if (!ConfigureAds(cl, scenario, haveScenario)) return 2;

  // Scenario runs keep their save data in memory unless a folder is given,
  // so a test never touches the player's progress.
  std::unique_ptr<PreferenceStore> store;
  if (!cl.dataDir.empty() || !haveScenario) store = PreferenceStore::Open(cl.dataDir);
  else store = std::make_unique<PreferenceStore>();
  PlayerPrefs::SetStore(store.get());
  Settings::ApplyStoredSound();
  if (!cl.mode.empty()) {
    // What the main menu's level buttons would store before loading the mission.
    const bool sniperMode = cl.mode == "sniper";
    SaveKeys::ModeType().Set(sniperMode ? 0 : 1);
    SaveKeys::modeType().Set(sniperMode ? "SniperMode" : "AssultMode");
    if (cl.level) SaveKeys::CurrentLevel().Set(*cl.level);
    PlayerPrefs::Save();
    if (cl.scene.empty() && !haveScenario) {
      // The scene that holds the level, as the level index names it.
      LevelIndex index;
      std::string error;
      if (!LevelIndex::Read(FindAssets(cl), index, error)) {
        std::fprintf(stderr, "sniper: %s\n", error.c_str());
        return 2;
      }
      const int level = SaveKeys::CurrentLevel().Get();
      const LevelIndex::Scene* holder = index.SceneOf(level);
      scenario.scene = holder ? holder->scene : level < 0 ? index.scenes.front().scene : index.scenes.back().scene;
    }
  }

  EngineConfig cfg;
  cfg.assetsDir = FindAssets(cl);
  cfg.seed = cl.seed ? *cl.seed : (scenario.seed ? *scenario.seed : 12345);
  // Headless and scenario runs print every log line as a JSON event; a plain
  // windowed run logs to the console.
  cfg.quietLog = !windowed || haveScenario;
  if (cl.logLevel == "none") {
    Log::SetConsoleEnabled(false);
  } else if (LogLevel level; ParseLogLevel(cl.logLevel, level)) {
    Log::SetConsoleLevel(level);
  }
  int status = 0;
  {
    Engine engine(cfg);
    if (!ConfigureContent(cl, haveScenario)) return 2;
    ConfigureAnalytics(cl, haveScenario);
    SdlClient* client = nullptr;
    ClientOptions options;
    if (windowed) {
      options.width = cl.width;
      options.height = cl.height;
      options.fullscreen = cl.fullscreen;
      options.assetsDir = cfg.assetsDir;
      options.screenshot = cl.screenshot;
      options.frames = cl.frames;
      options.seconds = cl.secondsGiven && !haveScenario ? cl.seconds : -1;
      if (!cl.screenshot.empty()) {
        // Same picture on every machine: no pacing, fixed frame steps.
        options.pace = false;
        options.fixedStep = 1.0 / 60.0;
      }
      options.paceInEndFrame = haveScenario;
      options.pauseUnfocusedFromBuildIndex = kFirstGameplayBuildIndex;
      std::string error;
      client = SdlClient::Install(engine, options, error);
      if (!client) {
        if (cl.wantsWindow()) {
          std::fprintf(stderr, "sniper: %s\n", error.c_str());
          status = 1;
        } else {
          std::fprintf(stderr, "sniper: no window (%s); running headless\n", error.c_str());
          Log::SetConsoleEnabled(false);
        }
        windowed = false;
      }
    }
    // After the client, so that the events it reads reach them in the same frame.
    InstallServices(engine);
    // Last of the systems: it sees a resize the client made in the same poll.
    ReplayRecorder* recorder = cl.record.empty() ? nullptr : engine.AddSystem<ReplayRecorder>(cl.record, cfg.seed, windowed);
    if (status == 0 && windowed && !haveScenario) {
      std::string error;
      if (recorder) {
        recorder->Begin(scenario.scene);
        options.beforeFrame = [recorder](double seconds) { recorder->FrameTime(seconds); };
      }
      if (!engine.scenes().LoadSceneNow(scenario.scene, &error)) {
        std::fprintf(stderr, "sniper: scene '%s' did not load\n%s\n", scenario.scene.c_str(), error.c_str());
        status = 1;
      } else {
        status = RunWindowed(engine, options);
      }
    } else if (status == 0)
    {
      ScenarioRunner runner(engine, MakeScenarioHooks(), std::cout);
      runner.recorder = recorder;
      // Scripted play in the window, recorded, steps at the display's pace
      // as play does; the recording keeps the frame lengths.
      if (recorder && client && options.screenshot.empty()) {
        runner.frameTimeSource = [last = std::chrono::steady_clock::time_point{}]() mutable {
          const auto now = std::chrono::steady_clock::now();
          const double dt = last == std::chrono::steady_clock::time_point{}
                                ? ReplayRecorder::kFixedStep
                                : std::chrono::duration<double>(now - last).count();
          last = now;
          return dt;
        };
      }
      if (cl.logLevel == "none") runner.printedLogLevel.reset();
      else if (LogLevel level; ParseLogLevel(cl.logLevel, level)) runner.printedLogLevel = level;
      status = runner.Run(scenario);
      if (status == 2) std::fprintf(stderr, "sniper: cannot replay the recording\n%s\n", runner.badFile().c_str());
      std::cout << runner.passed() << " passed, " << runner.failed() << " failed" << std::endl;
      if (client) {
        // A scenario shorter than the asked-for frames: draw the rest.
        while (options.frames > 0 && !client->finished() && !client->quitRequested()) engine.Frame(1.0 / 60.0);
        if (client->screenshotFailed()) status = status ? status : 1;
      }
    }
    if (recorder) {
      std::string error;
      if (!recorder->Finish(MakeScenarioHooks().endState(), error)) {
        std::fprintf(stderr, "sniper: %s\n", error.c_str());
        status = status ? status : 1;
      } else {
        std::fprintf(stderr, "sniper: recorded %zu steps to %s\n", recorder->stepCount(), recorder->file().c_str());
      }
    }
  }
  // Saving last: what the run wrote must reach the file, or the player and
  // the caller are told it did not.
  std::string why;
  if (!store->Close(&why)) {
    std::fprintf(stderr, "sniper: the progress of this run could not be saved (%s)\n", why.c_str());
    if (status == 0) status = kExitNotSaved;
  }
  PlayerPrefs::SetStore(nullptr);
  Analytics::SetOutputFile("");
  if (g_stopSignal) {
    std::fprintf(stderr, "sniper: stopped by signal %d\n", static_cast<int>(g_stopSignal));
    return 128 + g_stopSignal;
  }
  return status;
}

// sniper validate-levels [global options] [scene ...]
constexpr const char* kValidateUsage =
    "usage: sniper validate-levels [scene ...]\n"
    "  Checks that every level of the named gameplay scenes (all those of\n"
    "  assets/levels/index.json when none is named) can be won as configured,\n"
    "  and prints one row per level: its scene, list (sniper or assault), index\n"
    "  (the stored \"CurrentLevel\"), object and result. The slots of a scene's\n"
    "  lists that belong to another scene's levels are shown as filler.\n"
    "  Exit 0 when every level can be won, 1 when one cannot, 2 for a bad option.\n"
    "  --help   show this help and exit\n"
    "  It takes the global options --data-dir, --assets, --seed and --log-level too.\n";

int ValidateLevels(const std::vector<std::string>& allArgs) {
  CommandLine cl;
  std::vector<std::string> args;
  std::string error;
  if (!CommandLine::ParseForSubcommand(allArgs, "validate-levels", cl, args, error)) {
    std::fprintf(stderr, "sniper: %s\n%s", error.c_str(), kValidateUsage);
    return 2;
  }
  if (cl.help) {
    std::fputs(kValidateUsage, stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("sniper %s\n", SNIPER_VERSION);
    return 0;
  }
  std::vector<std::string> scenes;
  for (const std::string& arg : args) {
    if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "sniper: unknown option '%s' for validate-levels\n%s", arg.c_str(), kValidateUsage);
      return 2;
    }
    scenes.push_back(arg);
  }
  // Every level is played on a scratch store; the folder's data is not written.
  std::unique_ptr<PreferenceStore> store =
      cl.dataDir.empty() ? std::make_unique<PreferenceStore>() : PreferenceStore::Open(cl.dataDir);
  PlayerPrefs::SetStore(store.get());
  EngineConfig cfg;
  cfg.assetsDir = FindAssets(cl);
  if (cl.seed) cfg.seed = *cl.seed;
  cfg.quietLog = true;
  int status = 0;
  {
    Engine engine(cfg);
    InstallServices(engine);
    status = RunLevelValidation(std::cout, scenes);
  }
  PlayerPrefs::SetStore(nullptr);
  return status;
}

// The build list's scenes, for the help text.
std::string BuildListScenes(const CommandLine& cl) {
  std::ifstream in(FindAssets(cl) + "/scenes/build.json");
  std::string names;
  try {
    Json list = Json::parse(in);
    for (const Json& name : list.at("scenes")) names += (names.empty() ? "" : ", ") + name.get<std::string>();
  } catch (const std::exception&) {
    return "";  // the help goes without the list
  }
  return names;
}

// The help text, with the level ranges of the level index when it reads.
std::string Usage(const CommandLine& cl) {
  std::string levels;
  LevelIndex index;
  std::string error;
  if (LevelIndex::Read(FindAssets(cl), index, error)) levels = MissionLevels::Describe(index, "                         ");
  return CommandLine::Usage(BuildListScenes(cl), levels);
}

// --level past the last level of the mode: refused before anything is stored.
bool LevelInRange(const CommandLine& cl) {
  if (!cl.level) return true;
  LevelIndex index;
  std::string error;
  if (!LevelIndex::Read(FindAssets(cl), index, error)) return true;  // the mission start reports the bad index
  if (*cl.level < index.levelsPerList) return true;
  const std::string mode = cl.mode.empty() ? "sniper" : cl.mode;
  std::fprintf(stderr, "sniper: option '--level' takes 0 to %d in %s mode, got %d\n%s", index.levelsPerList - 1,
               mode.c_str(), *cl.level, MissionLevels::Describe(index, "  ").c_str());
  return false;
}

// sniper validate-catalogue [global options] [index file]: the shop's
// catalogue checked as the game reads it; one line per category, or the first
// problem (exit 2).
constexpr const char* kCatalogueUsage =
    "usage: sniper validate-catalogue [index file]\n"
    "  Reads the shop's weapon catalogue (the index file, by default the game's own,\n"
    "  relative to the assets folder) as the game reads it and prints one line per\n"
    "  category: its file, weapon type, guns and upgrade items.\n"
    "  Exit 0 when it reads, 2 with the first problem or for a bad option.\n"
    "  --help   show this help and exit\n"
    "  It takes the global options --assets and --log-level (the reader's own log\n"
    "  lines from that level up) too; --data-dir and --seed are accepted and have\n"
    "  no effect, as the catalogue reads no save data.\n";

int ValidateCatalogue(const std::vector<std::string>& allArgs) {
  CommandLine cl;
  std::vector<std::string> args;
  std::string error;
  if (!CommandLine::ParseForSubcommand(allArgs, "validate-catalogue", cl, args, error)) {
    std::fprintf(stderr, "sniper: %s\n%s", error.c_str(), kCatalogueUsage);
    return 2;
  }
  if (cl.help) {
    std::fputs(kCatalogueUsage, stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("sniper %s\n", SNIPER_VERSION);
    return 0;
  }
  for (const std::string& arg : args) {
    if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "sniper: unknown option '%s' for validate-catalogue\n%s", arg.c_str(), kCatalogueUsage);
      return 2;
    }
  }
  if (args.size() > 1) {
    std::fprintf(stderr, "sniper: validate-catalogue takes one index file, got %zu\n%s", args.size(), kCatalogueUsage);
    return 2;
  }
  if (!cl.dataDir.empty()) std::fprintf(stderr, "sniper: '--data-dir' has no effect on validate-catalogue\n");
  if (cl.seed) std::fprintf(stderr, "sniper: '--seed' has no effect on validate-catalogue\n");
  EngineConfig cfg;
  cfg.assetsDir = FindAssets(cl);
  // Quiet unless a log level asks for the reader's own lines.
  cfg.quietLog = cl.logLevel.empty() || cl.logLevel == "none";
  Engine engine(cfg);
  if (LogLevel level; ParseLogLevel(cl.logLevel, level)) Log::SetConsoleLevel(level);
  auto catalogue = WeaponCatalogue::Read(args.empty() ? WeaponCatalogue::kDefaultPath : args[0], error);
  if (!catalogue) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  for (const WeaponCatalogue::Category& c : catalogue->categories) {
    size_t items = 0;
    for (const WeaponCatalogue::Gun& g : c.guns)
      for (const auto& type : g.upgrades) items += type.size();
    std::printf("%s: %s, %zu guns, %zu upgrade items\n", c.file.c_str(), c.weaponType.c_str(), c.guns.size(), items);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "validate-levels") return ValidateLevels({args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "validate-catalogue") return ValidateCatalogue({args.begin() + 1, args.end()});
  CommandLine cl;
  std::string error;
  if (!CommandLine::Parse(args, cl, error)) {
    std::fprintf(stderr, "sniper: %s\n%s", error.c_str(), Usage(cl).c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(Usage(cl).c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("sniper %s\n", SNIPER_VERSION);
    return 0;
  }
  if (!LevelInRange(cl)) return 2;
  for (const std::string& note : cl.IneffectiveFlags()) std::fprintf(stderr, "sniper: %s\n", note.c_str());
  return Run(cl);
}
