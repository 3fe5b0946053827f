#pragma once
// The ad side's way to the game's shared popup. The popup lives with the
// menus, above the ads, so the app hands its show function over at start;
// until then (tests, a scene without menus) the message goes to the log.
#include <functional>
#include <string>

namespace sniper {

class AdPopup {
 public:
  AdPopup() = delete;
  // name, heading, description, the popup's DisablePopup flag; true when shown.
  using Show = std::function<bool(const std::string&, const std::string&, const std::string&, bool)>;
  static void SetHandler(Show show);
  static bool ShowPopup(const std::string& name, const std::string& heading, const std::string& description,
                        bool disablePopup);
};

}  // namespace sniper
