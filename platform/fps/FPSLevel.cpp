/*
 * Keeps the enabled levels in order of registration; when the newest leaves, the one before it
 * becomes current again.
 */
#include "platform/fps/FPSLevel.h"

#include <algorithm>

namespace sniper {

std::vector<FPSLevel*>& FPSLevel::Enabled() {
  static std::vector<FPSLevel*> enabled;
  return enabled;
}

FPSLevel* FPSLevel::Current() {
  const std::vector<FPSLevel*>& enabled = Enabled();
  return enabled.empty() ? nullptr : enabled.back();
}

void FPSLevel::Register(FPSLevel* level) {
  if (!level) return;
  // Keeps one entry per level and moves a repeated registration to the end.
  Unregister(level);
  Enabled().push_back(level);
}

void FPSLevel::Unregister(FPSLevel* level) { std::erase(Enabled(), level); }

}  // namespace sniper
