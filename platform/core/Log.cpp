#include "platform/core/Log.h"

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

namespace sniper {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool console = true;
  LogLevel consoleLevel = LogLevel::Info;
  int depth = 0;  // a sink that logs must not recurse forever
};

// Built on first use, so logging during static initialisation finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

bool ParseLogLevel(const std::string& name, LogLevel& out) {
  for (LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    if (name == LogLevelName(level)) {
      out = level;
      return true;
    }
  }
  return false;
}

void Log::Info(const std::string& message) { Write(LogLevel::Info, message); }
void Log::Warning(const std::string& message) { Write(LogLevel::Warning, message); }
void Log::Error(const std::string& message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, const std::string& message) {
  LogState& s = State();
  if (s.console && level >= s.consoleLevel) {
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), message.c_str());
  }
  if (s.depth > 2) return;
  ++s.depth;
  // Copy: a sink may add or remove sinks while we walk them.
  std::vector<SinkEntry> sinks = s.sinks;
  // Logging never throws into the code that logs: a failing sink (output
  // closed, a message it cannot encode) costs that sink its line only.
  for (auto& entry : sinks) {
    try {
      entry.sink(level, message);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "[error] a log sink failed: %s\n", e.what());
    }
  }
  --s.depth;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  // Ids only count up, so a removed id isn't handed out again.
  int id = s.nextId++;
  s.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  for (auto it = sinks.begin(); it != sinks.end(); ++it) {
    if (it->id == id) {
      sinks.erase(it);
      return;
    }
  }
}

void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
bool Log::ConsoleEnabled() { return State().console; }
void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }

}  // namespace sniper
