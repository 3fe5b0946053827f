#pragma once
// The analytics service: log an event by name (with optional parameters).
// Events go to listeners (the scenario runner prints them) and, when a file
// is set, one JSON line each to that file.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace sniper {

struct AnalyticsEvent {
  std::string name;
  nlohmann::json parameters = nlohmann::json::object();
};

class Analytics {
 public:
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const nlohmann::json& parameters);
  // Appends JSON lines here from now on; empty turns the file off.
  static bool SetOutputFile(const std::string& path);
  static int AddListener(std::function<void(const AnalyticsEvent&)> fn);
  static void RemoveListener(int id);
  static const std::vector<AnalyticsEvent>& Recent();  // the last 256, for tests and the debug overlay
  static void ClearRecent();
};

}  // namespace sniper
