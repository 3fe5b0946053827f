#pragma once
// The engine set-up every benchmark of the real game starts from: the
// source tree's assets and no log output.
#include <string>

#include "platform/core/Engine.h"

namespace sniper::bench {

inline EngineConfig GameConfig() {
  EngineConfig cfg;
  cfg.assetsDir = std::string(SNIPER_SOURCE_DIR) + "/assets";
  cfg.quietLog = true;
  return cfg;
}

}  // namespace sniper::bench
