#pragma once
// Assets are files under the assets folder (sounds, textures, meshes,
// animator controllers, prefabs), loaded once through a loader per type and
// shared. Paths are relative to the assets folder and may not leave it.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string path;  // as referenced, relative to the assets folder
};

class Assets {
 public:
  // fullPath is the checked file path; assetPath the relative one.
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& fullPath, const std::string& assetPath,
                                                      std::string& error)>;
  static void RegisterLoader(std::type_index type, std::string typeName, Loader loader);

  static std::shared_ptr<Asset> Load(std::type_index type, const std::string& path, std::string& error);
  template <typename T>
  static std::shared_ptr<T> Load(const std::string& path, std::string* error = nullptr) {
    std::string err;
    auto a = Load(typeid(T), path, err);
    if (error) *error = err;
    return std::dynamic_pointer_cast<T>(a);
  }
  // Assets made in code (generated sounds, meshes) under a name of our choosing.
  static void Add(std::type_index type, const std::string& path, std::shared_ptr<Asset> asset);

  // Joins the assets folder and a relative path; false (with a reason) for
  // absolute paths, "..", or empty paths.
  // A file missing there is looked for in the extra roots (the folders of
  // mounted content bundles), in the order they were added.
  static bool Resolve(const std::string& path, std::string& fullPath, std::string& error);
  static void AddSearchRoot(const std::string& dir);
  // Frees cached assets nothing else holds. Returns how many were freed.
  static int UnloadUnused();
  static void Clear();
  static size_t CachedCount();
};

// A field holding an asset: its path in scene files.
template <typename T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static const FieldType* Get();
};

template <typename T>
const FieldType* FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>>::Get() {
  static const FieldType* type = AssetFieldType(
      "Asset",
      [](void* dst, const std::string& path, std::string& error) -> bool {
        auto* p = static_cast<std::shared_ptr<T>*>(dst);
        if (path.empty()) {
          p->reset();
          return true;
        }
        auto a = Assets::Load(typeid(T), path, error);
        if (!a) return false;
        *p = std::dynamic_pointer_cast<T>(a);
        if (!*p) {
          error = "asset '" + path + "' has the wrong type";
          return false;
        }
        return true;
      },
      [](const void* src) -> const std::string* {
        const auto& p = *static_cast<const std::shared_ptr<T>*>(src);
        return p ? &p->path : nullptr;
      });
  return type;
}

}  // namespace sniper
