#pragma once
// Engine log: levels, a default stderr sink and capture hooks that tests and
// the scenario runner use to read every line the game emits.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace sniper {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);
// "info", "warning" or "error"; false for anything else.
bool ParseLogLevel(const std::string& name, LogLevel& out);

// Builds a string from any streamable pieces: Str("Ammo ", 3, "/", 30).
template <typename... Args>
std::string Str(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
  static void Write(LogLevel level, const std::string& message);

  // Sinks are called in the order they were added; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // The default sink writes "[level] message" to stderr; off in quiet runs.
  static void SetConsoleEnabled(bool enabled);
  static bool ConsoleEnabled();
  // The default sink leaves out lines below this level (sinks see them all).
  static void SetConsoleLevel(LogLevel level);
};

}  // namespace sniper
