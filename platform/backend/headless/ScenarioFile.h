#pragma once
// A scenario: a save-data seed, a scene and a timeline of steps, read from
// JSON and checked whole before anything runs.
//
//   {"seed": 7, "prefs": {"CurrentLevel": {"int": 3}}, "scene": "Demo",
//    "steps": [{"wait": 1.5}, {"press": "Fire1"}, {"expect": {...}}]}
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sniper {

using Json = nlohmann::json;

struct TypedValue {
  enum class Kind { Int, Float, String } kind = Kind::Int;
  int i = 0;
  float f = 0;
  std::string s;
  Json ToJson() const;
};

struct ScenarioStep {
  std::string op;   // wait, wait_frames, wait_real, wait_until, press, hold, down, up, axis, aim, click, call,
                    // set, set_pref, load_scene, expect
  Json body;        // the step object as written
  std::string pointer;  // "/steps/3", for messages
  int64_t frame = 0;    // "frame": N runs frames until N-1 are done first; 0: no stamp
  double seconds = 0;   // wait, wait_real, hold; the timeout of wait_until
  int frames = 0;
  std::string name;     // button, axis, path, scene or key
  float value = 0;      // axis value
  TypedValue typed;     // set_pref
};

struct ScenarioFile {
  // The format this build reads and writes; a file may state it as "version".
  static constexpr uint64_t kFormatVersion = 1;

  std::string file;
  std::optional<uint64_t> seed;
  std::vector<std::pair<std::string, TypedValue>> prefs;
  std::string scene;
  // "ads": words of the --ads flag, how the house-ad network answers this run.
  std::vector<std::string> ads;
  bool adsGiven = false;
  std::vector<ScenarioStep> steps;
  // A recording (it has "recorded"): a step that cannot be carried out means
  // the file no longer fits the game, a bad file rather than a failed run.
  bool recorded = false;
  // The screen the UI lays out on, in pixels, and its density.
  int screenWidth = 0, screenHeight = 0;
  float dpi = 0;
  // Real seconds of frames 1, 2, ...; later frames use the fixed step.
  std::vector<double> frameTimes;
  // The calendar time the run starts at ("wall_clock", local time with its
  // offset); it then follows the run's real seconds. The timed chest and the
  // daily rewards read it, so a run prints the same lines every time.
  static constexpr const char* kDefaultWallClock = "2027-01-01T12:00:00Z";
  int64_t wallClockUnix = 1798804800;  // kDefaultWallClock
  int64_t wallClockOffset = 0;         // seconds, local time minus UTC

  // False with "file: /json/pointer: problem" lines in error.
  static bool Read(const std::string& file, ScenarioFile& out, std::string& error);
  static bool Parse(const Json& doc, const std::string& file, ScenarioFile& out, std::string& error);
};

bool ReadTypedValue(const Json& j, TypedValue& out, std::string& problem);

}  // namespace sniper
