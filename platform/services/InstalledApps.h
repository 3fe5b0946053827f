#pragma once
// Whether another application is installed on the device. A phone answers
// from its package list; the desktop has none, so the answer comes from the
// list in the settings file ("installedApps", app/AppSettings), and the log
// says so. This game itself always counts as installed.
#include <string>
#include <vector>

namespace sniper {

class InstalledApps {
 public:
  // The package names the settings file lists.
  static std::vector<std::string>& SettingsList();
  // The installed packages as the check sees them: this game, then the list.
  static std::vector<std::string> Packages();
  static bool IsInstalled(const std::string& package);
};

}  // namespace sniper
