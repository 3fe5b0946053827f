/*
 * Turns the argument list into a CommandLine and builds the help text. Parse walks the arguments
 * once, left to right; a repeated flag keeps its last value, except --ads, which gathers its
 * words. Rules that span several flags wait until the walk is over, so the order of the flags does
 * not matter. ParseForSubcommand sorts the arguments first and passes the global ones to Parse, so
 * both go through the same checks. A failure comes back as false with a one-line message, and the
 * output may then be partly filled.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <filesystem>

namespace sniper {

std::string CommandLine::Usage(const std::string& scenes, const std::string& levels) {
  std::string text =
      "usage: sniper [options]\n"
         "       sniper validate-levels [scene ...]   (sniper validate-levels --help)\n"
         "       sniper validate-catalogue [index file]   (sniper validate-catalogue --help)\n"
         "  --help               show this help and exit\n"
         "  --version            print the version and exit\n"
         "  --headless           run without a window on the virtual clock (the default without a display)\n"
         "  --window             open the window even for a scenario\n"
         "  --fullscreen         fill the screen\n"
         "  --width N            window width in pixels (default 1280)\n"
         "  --height N           window height in pixels (default 720)\n"
         "  --screenshot FILE    write a PNG of the last frame drawn, then exit (with --frames, default 1)\n"
         "  --frames N           draw N frames in the window, then exit\n"
         "  --scenario FILE      play a scenario file and exit 0 when every expectation held\n"
         "                       (headless unless a window flag is given)\n"
         "  --record FILE        write the run (window or headless) as a scenario file that replays it\n"
         "  --scene NAME         start in this scene\n"
         "  --mode sniper|assault  play a mission of that mode (stores the mode and level, starts the level's scene)\n"
         "  --level N            the mission's level number (with --mode; default the stored one):\n"
         "%LEVELS%"
         "  --seconds S          run length without a scenario (default 3 headless; the window runs until closed)\n"
         "  --seed N             seed of the random generator\n"
         "  --log-level L        print log lines from level L up: info (all, the default), warning, error,\n"
         "                       or none; the diagnostic lines of the game are info\n"
         "  --data-dir DIR       folder of the save data (default $XDG_DATA_HOME/sniper)\n"
         "  --content-url URL    address of the level-content bundle (else the settings file's \"contentUrl\")\n"
         "  --settings FILE      settings file (default $XDG_CONFIG_HOME/sniper/settings.json; a scenario reads one only when named)\n"
         "  --ads WORD           how the offline ad network answers (repeatable): no-fill, fill=F, load-fail,\n"
         "                       show-fail (each may end in :banner,interstitial,rewarded,rewarded-interstitial,\n"
         "                       app-open), early-close, latency=S, video=S, close-after=S, default\n"
         "  --ads-file FILE      the same as a JSON file (default $XDG_CONFIG_HOME/sniper/ads.json)\n"
         "  --assets DIR         folder of the game's assets\n";
  if (!scenes.empty()) text += "scenes (--scene): " + scenes + "\n";
  const std::string marker = "%LEVELS%";
  // The first match is the marker in the fixed text above, as the scene names were appended after
  // it. Empty levels just take the marker out.
  text.replace(text.find(marker), marker.size(), levels);
  return text;
}

// Sorts each argument into one of three groups: run-only options stop with an error, global ones
// are collected for Parse, and the rest goes to the subcommand. Unknown options land in rest too,
// so the subcommand has to refuse them itself.
bool CommandLine::ParseForSubcommand(const std::vector<std::string>& args, const std::string& subcommand,
                                     CommandLine& out, std::vector<std::string>& rest, std::string& error) {
  static const char* const kGlobalSwitches[] = {"--help", "-h", "--version", "--headless"};
  static const char* const kGlobalValues[] = {"--data-dir", "--assets", "--seed", "--log-level"};
  static const char* const kRunOnly[] = {"--window",  "--fullscreen", "--width", "--height",      "--screenshot",
                                         "--frames",  "--scenario",   "--record", "--scene",      "--mode",
                                         "--level",   "--seconds",    "--content-url", "--settings",
                                         "--ads",     "--ads-file"};
  // Generic because the three lists have different lengths. The comparison is by text, since a is
  // a std::string.
  auto in = [](const auto& list, const std::string& a) {
    for (const char* s : list)
      if (a == s) return true;
    return false;
  };
  std::vector<std::string> global;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (in(kRunOnly, a)) {
      error = "option '" + a + "' does not apply to " + subcommand;
      return false;
    }
    if (in(kGlobalSwitches, a)) {
      global.push_back(a);
    } else if (in(kGlobalValues, a)) {
      global.push_back(a);
      // The value travels with its flag, whatever it looks like, so it is neither refused as a
      // run-only option nor left in rest. A flag at the very end goes alone, and Parse then
      // reports the missing value.
      if (i + 1 < args.size()) global.push_back(args[++i]);
    } else {
      rest.push_back(a);
    }
  }
  return Parse(global, out, error);
}

bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  // Takes the argument after the flag and moves the caller's index onto it, so the loop does not
  // read the value as a flag. A value that starts with dashes is taken as it stands.
  auto value = [&](size_t& i, const std::string& flag, std::string& dst) {
    if (i + 1 >= args.size()) {
      error = "option '" + flag + "' needs a value";
      return false;
    }
    dst = args[++i];
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    // This reference stays on the flag after value() has moved i, so the messages and the width,
    // height and frames choices below still see the flag.
    const std::string& a = args[i];
    std::string v;
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--scenario") {
      if (!value(i, a, out.scenario)) return false;
      // Checked before anything runs; a folder is refused as well as a missing file.
      if (!std::filesystem::is_regular_file(out.scenario)) {
        error = "cannot open scenario file '" + out.scenario + "'";
        return false;
      }
    } else if (a == "--record") {
      if (!value(i, a, out.record)) return false;
      // The file itself need not exist yet, but its folder must: "runs/a.json" needs "runs". A
      // bare "a.json" has an empty parent, which means the current folder and skips that check.
      std::filesystem::path parent = std::filesystem::path(out.record).parent_path();
      if (out.record.empty() || std::filesystem::is_directory(out.record)) {
        error = "option '--record' needs a file name, got '" + out.record + "'";
        return false;
      }
      if (!parent.empty() && !std::filesystem::is_directory(parent)) {
        error = "no folder '" + parent.string() + "' for the recording";
        return false;
      }
    } else if (a == "--scene") {
      if (!value(i, a, out.scene)) return false;
    } else if (a == "--mode") {
      if (!value(i, a, out.mode)) return false;
      if (out.mode != "sniper" && out.mode != "assault") {
        error = "option '--mode' takes sniper or assault, got '" + out.mode + "'";
        return false;
      }
    } else if (a == "--level") {
      if (!value(i, a, v)) return false;
      int n = -1;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // The end pointer must reach the end of the text: "12a" parses as 12 but stops at the a, and
      // is refused. The upper limit depends on the level index, so main checks it later.
      if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
        error = "option '--level' needs a level number >= 0, got '" + v + "'";
        return false;
      }
      out.level = n;
    } else if (a == "--log-level") {
      if (!value(i, a, out.logLevel)) return false;
      // An empty value is refused here, so an empty logLevel after parsing means that the flag was
      // not given.
      if (out.logLevel != "info" && out.logLevel != "warning" && out.logLevel != "error" && out.logLevel != "none") {
        error = "option '--log-level' takes info, warning, error or none, got '" + out.logLevel + "'";
        return false;
      }
    } else if (a == "--data-dir") {
      if (!value(i, a, out.dataDir)) return false;
    } else if (a == "--content-url") {
      if (!value(i, a, out.contentUrl)) return false;
    } else if (a == "--settings") {
      if (!value(i, a, out.settings)) return false;
    } else if (a == "--ads") {
      std::string word;
      if (!value(i, a, word)) return false;
      // The words are kept in order and unchecked; the ad settings judge them when the run is
      // configured.
      out.ads.push_back(word);
    } else if (a == "--ads-file") {
      if (!value(i, a, out.adsFile)) return false;
    } else if (a == "--assets") {
      if (!value(i, a, out.assetsDir)) return false;
      if (!std::filesystem::is_directory(out.assetsDir)) {
        error = "no assets folder '" + out.assetsDir + "'";
        return false;
      }
    } else if (a == "--seed") {
      if (!value(i, a, v)) return false;
      uint64_t n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // Reading into an unsigned type refuses "-1", and a number past 64 bits fails with a range
      // error instead of wrapping.
      if (ec != std::errc() || p != v.data() + v.size()) {
        error = "option '--seed' needs a whole number, got '" + v + "'";
        return false;
      }
      out.seed = n;
    } else if (a == "--window") {
      out.window = true;
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--width" || a == "--height" || a == "--frames") {
      if (!value(i, a, v)) return false;
      int n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // Frames start at 1 because 0 in the field means no limit. Window sizes run from 64 to
      // 16384, so "--width 63" is refused.
      const int lo = a == "--frames" ? 1 : 64, hi = a == "--frames" ? 1000000 : 16384;
      if (ec != std::errc() || p != v.data() + v.size() || n < lo || n > hi) {
        error = "option '" + a + "' needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                ", got '" + v + "'";
        return false;
      }
      if (a == "--width") out.width = n;
      else if (a == "--height") out.height = n;
      else out.frames = n;
      // Marks the size as asked for even when it equals the default, so "--width 1280" still
      // counts as a window option.
      if (a != "--frames") out.sizeGiven = true;
    } else if (a == "--screenshot") {
      if (!value(i, a, out.screenshot)) return false;
      std::filesystem::path parent = std::filesystem::path(out.screenshot).parent_path();
      if (out.screenshot.empty() || std::filesystem::is_directory(out.screenshot)) {
        error = "option '--screenshot' needs a file name, got '" + out.screenshot + "'";
        return false;
      }
      if (!parent.empty() && !std::filesystem::is_directory(parent)) {
        error = "no folder '" + parent.string() + "' for the screenshot";
        return false;
      }
    } else if (a == "--seconds") {
      if (!value(i, a, v)) return false;
      // stod throws on text without a number and on overflow, and the check below throws into the
      // same handler, so one message serves them all. For "3s" used is 1 of 2 characters, which is
      // refused.
      try {
        size_t used = 0;
        out.seconds = std::stod(v, &used);
        // Written so that NaN fails too; a day is far longer than any test or replay.
        if (used != v.size() || !(out.seconds >= 0 && out.seconds <= kMaxSeconds)) throw std::invalid_argument(v);
      } catch (...) {
        error = "option '--seconds' needs a number of seconds from 0 to 86400, got '" + v + "'";
        return false;
      }
      out.secondsGiven = true;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  // Tested after the loop so that "--headless --width 800" and "--width 800 --headless" fail
  // alike.
  if (out.headless && out.wantsWindow()) {
    error = "'--headless' cannot be combined with the window options";
    return false;
  }
  // Left at 0, the window would stay open until closed. A --frames count given before or after
  // --screenshot is kept.
  if (!out.screenshot.empty() && out.frames == 0) out.frames = 1;
  return true;
}

// These combinations are harmless, so they become notes and not errors; main prints them and goes
// on.
std::vector<std::string> CommandLine::IneffectiveFlags() const {
  std::vector<std::string> notes;
  // Tests whether a level was given, not its value, so "--level 0" is noted too.
  if (level && mode.empty()) notes.push_back("'--level' has no effect without '--mode'");
  // The separate flag is needed because seconds already holds 3.0 by default, which looks the same
  // as "--seconds 3".
  if (secondsGiven && !scenario.empty()) notes.push_back("'--seconds' has no effect with '--scenario' (its steps set the length)");
  return notes;
}

}  // namespace sniper
