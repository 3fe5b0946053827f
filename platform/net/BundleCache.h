#pragma once
// Where downloaded bundles are kept: one folder per bundle address and
// version under $XDG_CACHE_HOME/sniper/bundles/ (~/.cache/sniper when the
// variable is unset). A folder holds the unpacked, checked content, the
// partial archive of a download still to be continued, and a marker written
// last, when the content passed every check.
#include <string>

namespace sniper {

class BundleCache {
 public:
  explicit BundleCache(std::string root = DefaultRoot());

  static std::string DefaultRoot();
  const std::string& root() const { return root_; }

  // The folder of one bundle address and version.
  std::string EntryDir(const std::string& url, int version) const;
  static std::string ContentDir(const std::string& entry) { return entry + "/content"; }
  static std::string PartialFile(const std::string& entry) { return entry + "/bundle.part"; }
  // The published checksum the partial file belongs to.
  static std::string PartialChecksumFile(const std::string& entry) { return entry + "/bundle.part.sha256"; }
  static std::string CompleteMarker(const std::string& entry) { return entry + "/complete"; }

  // Removes every cached bundle (and nothing outside the cache's own
  // folder). False with a reason when something could not be removed.
  bool ClearAll(std::string& error) const;

 private:
  std::string root_;
};

}  // namespace sniper
