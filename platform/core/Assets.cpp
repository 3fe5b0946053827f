/*
 * Loads assets through a loader registered for their type and shares them from a cache keyed by
 * type and path. Load tries the cache, then finds the loader, resolves the path and stores what
 * the loader returns. A failure is not cached, so a later Load tries again. The loader must be
 * registered before its type is first loaded.
 */
#include "platform/core/Assets.h"

#include <filesystem>
#include <map>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"

namespace sniper {

namespace {
struct LoaderEntry {
  std::string typeName;
  Assets::Loader loader;
};
struct AssetState {
  std::unordered_map<std::type_index, LoaderEntry> loaders;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
};
// Built on first use, so loaders can be registered from static initialisers in other source files,
// whatever order those run in.
AssetState& A() {
  static AssetState s;
  return s;
}
}  // namespace

void Assets::RegisterLoader(std::type_index type, std::string typeName, Loader loader) {
  A().loaders.insert_or_assign(type, LoaderEntry{std::move(typeName), std::move(loader)});
}

namespace {
std::vector<std::string>& ExtraRoots() {
  static std::vector<std::string> roots;
  return roots;
}
}  // namespace

bool Assets::Resolve(const std::string& path, std::string& fullPath, std::string& error) {
  if (path.empty()) {
    error = "empty asset path";
    return false;
  }
  // Refusing backslashes anywhere lets the loop below split at '/' alone.
  if (path[0] == '/' || path[0] == '\\' || path.find('\\') != std::string::npos) {
    error = "asset path '" + path + "' must be relative to the assets folder";
    return false;
  }
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Whole parts are compared: "fx/../a" is refused at its second part, while "a..b/c" passes.
    if (part == "..") {
      error = "asset path '" + path + "' leaves the assets folder";
      return false;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  Engine* e = Engine::Current();
  fullPath = (e ? e->assetsDir() : std::string("assets")) + "/" + path;
  // The assets folder wins over the extra roots. If no root has the file either, fullPath stays in
  // the assets folder and the result is still true, so a missing file is left for the loader to
  // report.
  if (!ExtraRoots().empty() && !std::filesystem::exists(fullPath)) {
    for (const std::string& root : ExtraRoots()) {
      std::string candidate = root + "/" + path;
      if (std::filesystem::exists(candidate)) {
        fullPath = std::move(candidate);
        break;
      }
    }
  }
  return true;
}

void Assets::AddSearchRoot(const std::string& dir) {
  for (const std::string& root : ExtraRoots())
    if (root == dir) return;
  ExtraRoots().push_back(dir);
}

std::shared_ptr<Asset> Assets::Load(std::type_index type, const std::string& path, std::string& error) {
  AssetState& s = A();
  auto key = std::make_pair(type, path);
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
  auto l = s.loaders.find(type);
  if (l == s.loaders.end()) {
    error = std::string("no loader for assets of type ") + type.name() + " ('" + path + "')";
    return nullptr;
  }
  std::string full;
  // Such names are not files: the loader gets an empty full path and has to go by the asset path.
  bool builtin = path.rfind("builtin:", 0) == 0;
  if (!builtin && !Resolve(path, full, error)) return nullptr;
  std::shared_ptr<Asset> asset = l->second.loader(full, path, error);
  if (!asset) {
    if (error.empty()) error = "cannot load " + l->second.typeName + " '" + path + "'";
    return nullptr;
  }
  asset->path = path;
  s.cache[key] = asset;
  return asset;
}

void Assets::Add(std::type_index type, const std::string& path, std::shared_ptr<Asset> asset) {
  if (!asset) return;
  asset->path = path;
  // Replaces an asset cached under the same type and path; holders of the old one keep it.
  A().cache[std::make_pair(type, path)] = std::move(asset);
}

int Assets::UnloadUnused() {
  int n = 0;
  auto& cache = A().cache;
  for (auto it = cache.begin(); it != cache.end();) {
    // A count of 1 means the cache is the sole owner. If a freed asset held another one, that one
    // goes in the same pass only if it comes later in the map, otherwise in the next call.
    if (it->second.use_count() == 1) {
      it = cache.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

// Assets still held elsewhere live on, but loading their path again makes a second copy.
void Assets::Clear() { A().cache.clear(); }

size_t Assets::CachedCount() { return A().cache.size(); }

}  // namespace sniper
