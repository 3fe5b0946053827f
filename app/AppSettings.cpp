/*
 * Reads the optional JSON settings and publishes them to the services. Read validates the whole
 * file into a local object and hands it over just when every check has passed; Apply then copies
 * the result into the process-wide values. A missing file or key is no error and leaves the
 * defaults.
 */
#include "app/AppSettings.h"
#include "platform/core/Reflection.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Time.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/ReviewManager.h"

namespace sniper {

namespace {

// A missing key returns true and leaves out untouched. A wrong type or address returns false with
// a message such as "settings.json: /contentUrl: must be a string".
bool ReadAddress(const nlohmann::json& doc, const char* key, const std::string& file, std::string& out,
                 std::string& error) {
  if (!doc.contains(key)) return true;
  const nlohmann::json& value = doc[key];
  if (!value.is_string()) {
    error = file + ": /" + key + ": must be a string";
    return false;
  }
  const std::string text = value.get<std::string>();
  if (!Application::IsOpenableUrl(text)) {
    error = file + ": /" + key + ": must be an http:// or https:// address";
    return false;
  }
  out = text;
  return true;
}

// A package name as the stores write them: letters, digits, '_' and '.'.
bool PackageName(const std::string& name) {
  // The cast to unsigned char below matters because isalnum is undefined for negative char values.
  if (name.empty() || name.size() > 255) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
  return true;
}

}  // namespace

std::string AppSettings::DefaultFile() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored. "/cfg" gives "/cfg/sniper/settings.json"; with no HOME
  // either, the path starts at the current directory.
  if (xdg && *xdg == '/') return std::string(xdg) + "/sniper/settings.json";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/sniper/settings.json";
}

bool AppSettings::Read(const std::string& file, AppSettings& out, std::string& error) {
  out = AppSettings();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  std::ifstream in(file);
  // The false turns parse exceptions off, so broken JSON comes back as a discarded value and is
  // reported below.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = file + ": /: not a JSON object";
    return false;
  }
  // Filled apart from out, so a failure halfway leaves the caller with plain defaults, not a mix.
  AppSettings read;
  if (!ReadAddress(doc, "contentUrl", file, read.contentUrl, error) ||
      !ReadAddress(doc, "storeDetailsUrl", file, read.pages.storeDetails, error) ||
      !ReadAddress(doc, "developerPageUrl", file, read.pages.developerPage, error) ||
      !ReadAddress(doc, "moreGamesUrl", file, read.pages.moreGamesPage, error) ||
      !ReadAddress(doc, "privacyPolicyUrl", file, read.pages.privacyPolicy, error) ||
      !ReadAddress(doc, "privacyPanelUrl", file, read.pages.privacyPanelPage, error) ||
      !ReadAddress(doc, "socialPageUrl", file, read.pages.socialPage, error))
    return false;
  if (doc.contains("reviewService")) {
    if (!doc["reviewService"].is_boolean()) {
      error = file + ": /reviewService: must be true or false";
      return false;
    }
    read.reviewService = doc["reviewService"].get<bool>();
  }
  if (doc.contains("installedApps")) {
    const nlohmann::json& list = doc["installedApps"];
    if (!list.is_array()) {
      error = file + ": /installedApps: must be a list of package names";
      return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      // One bad entry rejects the whole file, and the message gives its index counted from 0.
      if (!list[i].is_string() || !PackageName(list[i].get<std::string>())) {
        error = file + ": /installedApps/" + std::to_string(i) + ": must be a package name (letters, digits, '_', '.')";
        return false;
      }
      read.installedApps.push_back(list[i].get<std::string>());
    }
  }
  out = std::move(read);
  return true;
}

void AppSettings::Apply() const {
  // Overwrites the current values, including with defaults for keys the file did not set.
  ExternalPages::Current() = pages;
  ReviewManager::serviceAvailable = reviewService;
  InstalledApps::SettingsList() = installedApps;
}

}  // namespace sniper
