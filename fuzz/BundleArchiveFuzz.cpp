// Content-bundle archives (tar, optionally gzip-compressed) from arbitrary
// bytes: read, checked and unpacked into a scratch folder that is emptied
// after every input. Nothing may land outside that folder.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/net/BundleArchive.h"

using namespace sniper;
namespace fs = std::filesystem;

namespace {

// One scratch folder per process: the input file and the unpack destination.
const fs::path& Scratch() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "sniper-fuzz-bundle-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = Scratch();
  const fs::path archive = dir / "bundle.tar";
  const fs::path dest = dir / "content";
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  BundleLimits limits;
  limits.maxArchiveBytes = 1 << 20;
  limits.maxEntryBytes = 1 << 18;
  limits.maxTotalBytes = 1 << 20;
  limits.maxEntries = 64;
  limits.maxManifestBytes = 1 << 16;
  BundleManifest manifest;
  std::string error;
  // No published digest: the caller that hashed the download passes "", and
  // every check after the digest is what the input reaches.
  const bool ok = BundleArchive::Unpack(archive.string(), "", dest.string(), limits, manifest, error);
  if (ok) {
    BundleManifest again;
    std::string why;
    if (!BundleArchive::VerifyFolder(dest.string(), limits, again, why)) {
      std::fprintf(stderr, "an unpacked bundle fails its own check: %s\n", why.c_str());
      std::abort();
    }
  }
  // Only the two scratch entries may exist: anything else escaped the destination.
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    if (e.path() != archive && e.path() != dest) {
      std::fprintf(stderr, "the archive wrote outside its destination: %s\n", e.path().c_str());
      std::abort();
    }
  }
  std::error_code ec;
  fs::remove_all(dest, ec);
  return 0;
}
