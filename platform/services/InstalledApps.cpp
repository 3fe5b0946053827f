/*
 * Answers the check by exact, case-sensitive comparison with this game's identifier and the
 * settings list. The combined list is built anew for each check, so a change to the settings list
 * counts from the next call.
 */
#include "platform/services/InstalledApps.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace sniper {

std::vector<std::string>& InstalledApps::SettingsList() {
  static std::vector<std::string> list;
  // Returned by reference, so whoever loads the settings can fill it in place.
  return list;
}

std::vector<std::string> InstalledApps::Packages() {
  std::vector<std::string> packages{Application::identifier()};
  for (const std::string& p : SettingsList()) packages.push_back(p);
  return packages;
}

bool InstalledApps::IsInstalled(const std::string& package) {
  const std::vector<std::string> packages = Packages();
  bool found = false;
  for (size_t i = 0; i < packages.size() && !found; ++i) found = packages[i] == package;
  Log::Info("installed-application check (desktop: answered from the settings list \"installedApps\"): " + package +
            (found ? " is installed" : " is not installed"));
  return found;
}

}  // namespace sniper
