#pragma once
// The player's settings file, $XDG_CONFIG_HOME/sniper/settings.json (or
// --settings FILE). Every key is optional:
//   "contentUrl"        address of the level-content bundle (none: nothing is downloaded)
//   "storeDetailsUrl"   the store's app-details address; the package identifier is appended
//   "developerPageUrl"  the developer page of the main menu's DEVELOPER link
//   "moreGamesUrl"      the developer page behind the MORE GAMES panel
//   "privacyPolicyUrl"  the privacy policy of the free-cash dialog's link
//   "privacyPanelUrl"   the privacy policy behind the PRIVACY panel
//   "socialPageUrl"     the publisher's social page
//   "reviewService"     false: the in-store review flow is unavailable (the store page instead)
//   "installedApps"     package names the installed-application check finds on this desktop
// Addresses must be http:// or https://. A missing file is no error; a bad
// one is reported ("file: /json/pointer: problem") and none of its values
// are used.
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ExternalPages.h"

namespace sniper {

class AppSettings {
 public:
  std::string contentUrl;       // empty: the scene's (which holds none)
  ExternalPageAddresses pages;  // the defaults unless the file names others
  bool reviewService = true;
  std::vector<std::string> installedApps;

  static std::string DefaultFile();
  static bool Read(const std::string& file, AppSettings& out, std::string& error);
  // Makes these the run's: the pages, the review service and the package list.
  void Apply() const;
};

}  // namespace sniper
