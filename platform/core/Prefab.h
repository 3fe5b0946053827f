#pragma once
// A prefab: a scene file fragment kept parsed, instantiated by
// Instantiate (SceneManager.h) and referenced from fields by its path.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Prefab : public Asset {
 public:
  Json root;         // the root node
  std::string file;  // for error messages
  size_t objectCount = 0;  // objects an instance builds, once counted (0: not yet)
};

}  // namespace sniper
