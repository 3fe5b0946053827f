#include "app/AppSettings.h"
#include "platform/core/Reflection.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace sniper {

std::string AppSettings::DefaultFile() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/sniper/settings.json";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/sniper/settings.json";
}

bool AppSettings::Read(const std::string& file, AppSettings& out, std::string& error) {
  out = AppSettings();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  std::ifstream in(file);
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = file + ": /: not a JSON object";
    return false;
  }
  if (doc.contains("contentUrl")) {
    const nlohmann::json& url = doc["contentUrl"];
    if (!url.is_string()) {
      error = file + ": /contentUrl: must be a string";
      return false;
    }
    const std::string text = url.get<std::string>();
    if (text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0) {
      error = file + ": /contentUrl: must be an http:// or https:// address";
      return false;
    }
    out.contentUrl = text;
  }
  return true;
}

}  // namespace sniper
