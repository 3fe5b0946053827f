// Scenario files from arbitrary bytes: read and checked whole, as the game
// does before anything runs. Every step that passes the check is one the
// runner can take without throwing, so the accepted steps are also walked
// the way the runner reads them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/backend/headless/ScenarioFile.h"
#include "platform/core/DataFile.h"
#include "platform/core/Reflection.h"

using namespace sniper;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Json doc;
  std::string error;
  if (!DataFile::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", doc, error))
    return 0;
  ScenarioFile scenario;
  if (!ScenarioFile::Parse(doc, "fuzz.json", scenario, error)) return 0;
  for (const ScenarioStep& s : scenario.steps) {
    (void)DataFile::Dump(s.body);
    if (s.op != "expect") continue;
    const Json& e = s.body["expect"];
    // What the runner reads of an expectation that passed the check, in its
    // order of kinds.
    bool other = false;
    for (const char* kind : {"pref", "pref_absent", "log", "log_count", "analytics", "scene"}) other |= e.contains(kind);
    if (other) continue;
    if (e.contains("active")) {
      (void)e["eq"].get<bool>();
      if (e.contains("self")) (void)e["self"].get<bool>();
      continue;
    }
    for (const char* op : {"lt", "gt"})
      if (e.contains(op)) (void)e[op].get<double>();
    if (e.contains("near") && e["near"].is_array())
      for (const Json& x : e["near"]) (void)x.get<double>();
    if (e.contains("tol")) (void)e["tol"].get<double>();
  }
  return 0;
}
