/*
 * Passes a message to the handler if one is set, otherwise to the live MessagePopup, and logs it
 * when neither shows it.
 */
#include "shop/ShopPopup.h"

#include "platform/core/Log.h"
#include "save/MessagePopup.h"

namespace sniper {

namespace {
// A function-local static is built on first use, so a handler can be set at any point of start-up.
ShopPopup::Show& Handler() {
  static ShopPopup::Show handler;
  return handler;
}
}  // namespace

void ShopPopup::SetHandler(Show show) { Handler() = std::move(show); }
void ShopPopup::ClearHandler() { Handler() = nullptr; }

bool ShopPopup::ShowPopup(const std::string& name, const std::string& heading, const std::string& description,
                          bool disablePopup) {
  if (Handler()) {
    // A handler that declines leads to the log, not to MessagePopup.
    if (Handler()(name, heading, description, disablePopup)) return true;
  } else if (MessagePopup* popup = MessagePopup::Current()) {
    // The game's shared popup, when it lives (it survives scene loads).
    if (popup->ShowPopup(name, heading, description, disablePopup)) return true;
  }
  Log::Warning("Shop: " + heading + ": " + description);
  return false;
}

bool ShopPopup::VideoNotAvailable() { return ShowPopup("popup", kHeading, kDescription, false); }

}  // namespace sniper
