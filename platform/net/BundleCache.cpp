/*
 * Maps a bundle's address and version to a folder below one root, picks that root from the
 * environment, and deletes the cached bundles on request.
 */
#include "platform/net/BundleCache.h"

#include <cstdlib>
#include <filesystem>

#include "platform/net/Sha256.h"

namespace sniper {

namespace fs = std::filesystem;

BundleCache::BundleCache(std::string root) : root_(std::move(root)) {}

std::string BundleCache::DefaultRoot() {
  // Only an absolute path is taken from the variable; a relative or empty value falls through to
  // HOME.
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/sniper";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.cache/sniper";
}

std::string BundleCache::EntryDir(const std::string& url, int version) const {
  // A digest of the address: any address makes a plain folder name.
  return root_ + "/bundles/" + Sha256::OfBytes(url.data(), url.size()).substr(0, 24) + "-v" + std::to_string(version);
}

bool BundleCache::ClearAll(std::string& error) const {
  std::error_code ec;
  // A folder that does not exist counts as cleared, because remove_all reports no error for it.
  fs::remove_all(fs::path(root_) / "bundles", ec);
  if (ec) {
    error = "cannot clear '" + root_ + "/bundles': " + ec.message();
    return false;
  }
  return true;
}

}  // namespace sniper
