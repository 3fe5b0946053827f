/*
 * Passes popup requests to one process-wide handler and logs those it does not show.
 */
#include "platform/services/AdPopup.h"

#include "platform/core/Log.h"

namespace sniper {
namespace {
AdPopup::Show& Handler() {
  static AdPopup::Show show;
  return show;
}
}  // namespace

void AdPopup::SetHandler(Show show) { Handler() = std::move(show); }

bool AdPopup::ShowPopup(const std::string& name, const std::string& heading, const std::string& description,
                        bool disablePopup) {
  // An unset handler and one that returns false end alike, in the log line and a false result.
  if (Handler() && Handler()(name, heading, description, disablePopup)) return true;
  Log::Warning("popup \"" + name + "\" not shown (no popup in the loaded scenes): " + heading + ": " + description);
  return false;
}

}  // namespace sniper
