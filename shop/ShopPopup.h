#pragma once
// The shop's way to the menu's shared popup. The popup lives with the menus,
// which sit above the shop, so the menu hands its show function over when it
// is created; until then (tests, a scene without the menu) the message goes
// to the log.
#include <functional>
#include <string>

namespace sniper {

class ShopPopup {
 public:
  ShopPopup() = delete;

  // name, heading, description, the popup's DisablePopup flag; true when shown.
  using Show = std::function<bool(const std::string&, const std::string&, const std::string&, bool)>;
  static void SetHandler(Show show);
  static void ClearHandler();

  static bool ShowPopup(const std::string& name, const std::string& heading, const std::string& description,
                        bool disablePopup = false);
  // The message of a rewarded video that cannot be shown.
  static bool VideoNotAvailable();

  static constexpr const char* kHeading = "NETWORK ERROR";
  static constexpr const char* kDescription = "Ad not avaible, try again later.";
};

}  // namespace sniper
