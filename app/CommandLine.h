#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sniper {

struct CommandLine {
  std::string mode;               // --mode sniper|assault: start a mission directly
  std::optional<int> level;       // --level N (0-based level index)
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string scenario;
  std::string record;  // --record FILE: write the run as a replayable scenario
  std::string dataDir;
  std::string contentUrl;  // --content-url: address of the level-content bundle
  std::string settings;    // --settings FILE (default $XDG_CONFIG_HOME/sniper/settings.json)
  std::vector<std::string> ads;  // --ads WORD (repeatable): how the house-ad network answers
  std::string adsFile;           // --ads-file FILE (default $XDG_CONFIG_HOME/sniper/ads.json)
  std::string assetsDir;
  std::string scene;
  std::optional<uint64_t> seed;
  std::string logLevel;   // --log-level info|warning|error|none; empty: every line
  static constexpr double kMaxSeconds = 86400;  // longest --seconds
  double seconds = 3.0;  // headless run length without a scenario
  bool secondsGiven = false;

  // The window.
  bool window = false;  // open it even where the game would run headless
  bool fullscreen = false;
  int width = 1280;     // pixels
  int height = 720;
  std::string screenshot;  // PNG of the last of `frames` frames
  int frames = 0;          // frames to draw, then exit; 0 runs until the window closes

  // Any flag that only makes sense with a window.
  bool wantsWindow() const { return window || fullscreen || sizeGiven || !screenshot.empty() || frames > 0; }
  bool sizeGiven = false;

  // False with a one-line error (the caller prints it with the usage).
  static bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
  // The arguments of a subcommand: the global options that apply to every
  // command (--data-dir, --assets, --seed, --log-level, --headless, --help,
  // --version) are read into `out` as Parse reads them; the options of a
  // plain run are refused with the subcommand's name; everything else is
  // left in `rest`, in order, for the subcommand itself.
  static bool ParseForSubcommand(const std::vector<std::string>& args, const std::string& subcommand, CommandLine& out,
                                 std::vector<std::string>& rest, std::string& error);
  // With the scenes of the build list (`scenes`, comma-separated) and the
  // level ranges of the modes (`levels`, lines indented for the --level entry).
  static std::string Usage(const std::string& scenes = "", const std::string& levels = "");
  // Flags given that change nothing in this combination, one note each.
  std::vector<std::string> IneffectiveFlags() const;
};

}  // namespace sniper
