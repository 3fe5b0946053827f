/*
 * Fans each named event out to an optional file, a short in-memory history and the listeners, in
 * that order, so a listener already finds the event in Recent(). One process-wide State, made on
 * first use, holds all three.
 */
#include "platform/services/Analytics.h"

#include <deque>
#include <fstream>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

namespace sniper {
namespace {
struct State {
  std::ofstream file;
  std::string path;
  std::vector<std::pair<int, std::function<void(const AnalyticsEvent&)>>> listeners;
  std::vector<AnalyticsEvent> recent;
  int next = 1;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void Analytics::LogEvent(const std::string& name) { LogEvent(name, nlohmann::json::object()); }

void Analytics::LogEvent(const std::string& name, const nlohmann::json& parameters) {
  State& s = S();
  AnalyticsEvent e{name, parameters};
  if (s.file.is_open()) {
    nlohmann::json line = {{"event", name}, {"t", Time::realtimeSinceStartupAsDouble()}};
    if (!parameters.empty()) line["parameters"] = parameters;
    s.file << DataFile::Dump(line) << '\n';
    // Flushed per event, so lines already logged do not wait in the stream's buffer if the run
    // ends abruptly.
    s.file.flush();
  }
  s.recent.push_back(e);
  if (s.recent.size() > 256) s.recent.erase(s.recent.begin());
  // Runs over a copy so that a listener may add or remove listeners; one removed meanwhile still
  // gets this event.
  auto listeners = s.listeners;
  for (auto& [id, fn] : listeners) fn(e);
}

bool Analytics::SetOutputFile(const std::string& path) {
  State& s = S();
  if (s.file.is_open()) s.file.close();
  s.path = path;
  if (path.empty()) return true;
  // Earlier lines in the file are kept.
  s.file.open(path, std::ios::app);
  if (!s.file) {
    Log::Warning("Analytics: cannot write " + path + "; events are not saved to a file");
    return false;
  }
  return true;
}

int Analytics::AddListener(std::function<void(const AnalyticsEvent&)> fn) {
  int id = S().next++;
  S().listeners.emplace_back(id, std::move(fn));
  return id;
}

void Analytics::RemoveListener(int id) {
  std::erase_if(S().listeners, [id](auto& p) { return p.first == id; });
}

const std::vector<AnalyticsEvent>& Analytics::Recent() { return S().recent; }
void Analytics::ClearRecent() { S().recent.clear(); }

}  // namespace sniper
