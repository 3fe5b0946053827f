#pragma once
// The level-content bundle: one tar archive (optionally gzip-compressed)
// holding level scene files, the assets they use, and "manifest.json":
//
//   {"format": 1,
//    "scenes": [{"name": "Sniper Night", "file": "scenes/Sniper Night.json"}, ...],
//    "files":  {"scenes/Sniper Night.json": "<sha-256, 64 hex digits>", ...}}
//
// Nothing of a bundle is used before all of it has passed the checks: the
// whole archive's digest equals the published one; every entry is a plain
// file or folder with a relative path that stays inside the bundle (no "..",
// no absolute path, no links or devices); sizes and counts are bounded;
// every file is listed in the manifest with its digest and every listed
// file is there. Unpacking goes to a staging folder that becomes the
// destination only when every check held; on failure nothing is left.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sniper {

struct BundleLimits {
  int64_t maxArchiveBytes = int64_t(1) << 30;  // the download itself
  int64_t maxEntryBytes = int64_t(256) << 20;  // one file of the bundle
  int64_t maxTotalBytes = int64_t(1) << 30;    // all files unpacked
  int maxEntries = 4096;
  int64_t maxManifestBytes = int64_t(1) << 20;
};

struct BundleScene {
  std::string name;  // loadable by this name once the bundle is mounted
  std::string file;  // relative to the bundle folder
};

struct BundleManifest {
  int format = 1;
  std::vector<BundleScene> scenes;
  std::vector<std::pair<std::string, std::string>> files;  // path, sha-256

  static constexpr const char* kFileName = "manifest.json";
  // `where` names the file in errors ("bundle.tar: manifest.json: /files: ...").
  static bool Parse(const std::string& text, const std::string& where, const BundleLimits& limits,
                    BundleManifest& out, std::string& error);
};

class BundleArchive {
 public:
  // A path inside the bundle: relative, '/'-separated, no empty, "." or
  // ".." parts, no back-slashes. A trailing '/' (a folder) is allowed.
  static bool SafePath(const std::string& path);

  // Checks the archive (its digest first, unless `archiveSha256` is empty
  // because the caller hashed it while downloading) and unpacks it into
  // `dest`, which is replaced only when everything held. `progress` gets
  // 0..1 over the unpacked bytes.
  static bool Unpack(const std::string& archive, const std::string& archiveSha256, const std::string& dest,
                     const BundleLimits& limits, BundleManifest& manifest, std::string& error,
                     const std::function<void(float)>& progress = {});

  // Checks an unpacked bundle folder against its own manifest (a bundle
  // taken from the cache).
  static bool VerifyFolder(const std::string& dir, const BundleLimits& limits, BundleManifest& manifest,
                           std::string& error);
};

}  // namespace sniper
