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
  std::string op;   // wait, wait_frames, wait_real, press, hold, down, up, axis, aim, click, call, set_pref, load_scene, expect
  Json body;        // the step object as written
  std::string pointer;  // "/steps/3", for messages
  double seconds = 0;
  int frames = 0;
  std::string name;     // button, axis, path, scene or key
  float value = 0;      // axis value
  TypedValue typed;     // set_pref
};

struct ScenarioFile {
  std::string file;
  std::optional<uint64_t> seed;
  std::vector<std::pair<std::string, TypedValue>> prefs;
  std::string scene;
  std::vector<ScenarioStep> steps;

  // False with "file: /json/pointer: problem" lines in error.
  static bool Read(const std::string& file, ScenarioFile& out, std::string& error);
  static bool Parse(const Json& doc, const std::string& file, ScenarioFile& out, std::string& error);
};

bool ReadTypedValue(const Json& j, TypedValue& out, std::string& problem);

}  // namespace sniper
