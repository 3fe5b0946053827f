#pragma once
// The outside pages the game leads to: the store page of this app, the
// publisher's developer pages, the privacy-policy pages and the social page.
// They are settings (settings.json, app/AppSettings) with these defaults;
// every one is opened through Application::OpenURL, which hands only
// http:// and https:// addresses to the system.
#include <string>

namespace sniper {

struct ExternalPageAddresses {
  // The store's app-details address; the package identifier is appended.
  std::string storeDetails = "https://play.google.com/store/apps/details?id=";
  // The developer page the main menu's more-games button opens.
  std::string developerPage = "https://play.google.com/store/apps/developer?id=Sniper+Missions";
  // The developer page behind the more-games confirmation panel.
  std::string moreGamesPage = "https://play.google.com/store/apps/dev?id=5700313618786177705";
  // The privacy policy the main menu's link opens.
  std::string privacyPolicy = "https://sniper-missions.github.io/privacy-policy.html";
  // The privacy policy behind the privacy confirmation panel.
  std::string privacyPanelPage = "https://sniper-missions.github.io/privacy.html";
  // The publisher's social page.
  std::string socialPage = "https://www.facebook.com/SniperMissions";
};

class ExternalPages {
 public:
  // The addresses of this run (the defaults until the settings replace them).
  static ExternalPageAddresses& Current();
  // The store page of this app: storeDetails + the package identifier.
  static std::string StorePage();
};

}  // namespace sniper
