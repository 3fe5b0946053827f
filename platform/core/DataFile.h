#pragma once
// Reading the game's data files (scenes, prefabs, controllers, bindings,
// scenarios, sounds, textures) with one set of checks: the path must name a
// regular file, JSON may nest only so deep, every error of the JSON library
// is caught, and each failure is reported as "file: /json/pointer: problem".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sniper {

class DataFile {
 public:
  // Arrays and objects inside each other in one JSON text. Shipped files
  // nest under 20 deep; the readers above the parser recurse once per level.
  static constexpr int kMaxJsonDepth = 128;

  // Reads the whole file. `shown` names it in errors (the path when empty).
  static bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& out, std::string& error,
                        const std::string& shown = "");
  static bool ReadText(const std::string& path, std::string& out, std::string& error, const std::string& shown = "");

  // Parses JSON text named `file` in errors.
  static bool ParseJson(std::string_view text, const std::string& file, nlohmann::json& out, std::string& error);
  static bool ReadJson(const std::string& path, nlohmann::json& out, std::string& error, const std::string& shown = "");

  // The text with every byte that is not well-formed UTF-8 replaced by U+FFFD,
  // safe to quote in messages and JSON output.
  static std::string Printable(std::string_view text);
  // Dumps JSON for output, replacing bad bytes of strings instead of throwing.
  static std::string Dump(const nlohmann::json& j);
};

}  // namespace sniper
