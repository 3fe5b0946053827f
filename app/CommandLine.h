#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sniper {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string scenario;
  std::string dataDir;
  std::string assetsDir;
  std::string scene;
  std::optional<uint64_t> seed;
  double seconds = 3.0;  // headless run length without a scenario

  // False with a one-line error (the caller prints it with the usage).
  static bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
  static const char* Usage();
};

}  // namespace sniper
