#pragma once
// State of one scene or prefab build: the file for messages, the errors
// found, and object references waiting for every object to exist.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class GameObject;

class LoadContext {
 public:
  explicit LoadContext(std::string f) : file(std::move(f)) {}

  void Error(const std::string& pointer, const std::string& what) {
    errors.push_back(file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + what);
  }
  bool ok() const { return errors.empty(); }
  std::string Joined() const {
    std::string out;
    for (auto& e : errors) {
      if (!out.empty()) out += '\n';
      out += e;
    }
    return out;
  }

  struct PendingRef {
    std::string file;
    void* dst;
    std::string path;
    std::string pointer;
    GameObject* base;  // root of the file (or prefab instance) the path is relative to
    RefAssign assign;
  };

  std::string file;
  std::vector<std::string> errors;
  std::vector<PendingRef> refs;
  GameObject* base = nullptr;
  // Copies of live objects: absolute paths under `remapFrom` point into the copy.
  std::string remapFrom;
  GameObject* remapTo = nullptr;
};

}  // namespace sniper
