// Content-bundle manifests from arbitrary bytes.
#include <cstdint>
#include <string>

#include "platform/net/BundleArchive.h"

using namespace sniper;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BundleLimits limits;
  // Caps the manifest at 65536 bytes; the other limits keep their defaults. Parse may refuse the
  // input, and its result is ignored.
  limits.maxManifestBytes = 1 << 16;
  BundleManifest manifest;
  std::string error;
  (void)BundleManifest::Parse(std::string(reinterpret_cast<const char*>(data), size), "bundle.tar: manifest.json",
                              limits, manifest, error);
  return 0;
}
