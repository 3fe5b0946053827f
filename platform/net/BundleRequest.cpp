/*
 * Obtains a content bundle on a worker thread and leaves it unpacked in the cache. Get starts a
 * DownloadRequest with Run as its job. Run returns early when a marked cache folder still
 * verifies; otherwise it fetches the checksum, then the archive, compares digests, unpacks and
 * writes the marker. It reports failure as an error text, and an empty string means success. The
 * Result is filled on the worker, so it may be read only once the request is done.
 */
#include "platform/net/BundleRequest.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/net/BundleCache.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/Sha256.h"

namespace sniper {

namespace fs = std::filesystem;

namespace {

constexpr float kDownloadShare = 0.9f;  // of the progress bar; unpacking fills the rest
constexpr int64_t kMaxChecksumBytes = 4096;

// A missing file reads as empty text, which differs from any parsed checksum, so a partial archive
// without its checksum file is dropped.
std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

// The stream is closed before it is tested, so a failure while flushing the last bytes counts too.
bool WriteSmallFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

std::unique_ptr<BundleRequest> BundleRequest::Get(const BundleRequestOptions& options) {
  std::unique_ptr<BundleRequest> r(new BundleRequest());
  r->result_ = std::make_shared<Result>();
  std::shared_ptr<Result> result = r->result_;
  r->request_ = DownloadRequest::Run(
      [options, result](DownloadRequest::Worker& worker) { return Run(options, *result, worker); });
  return r;
}

std::string BundleRequest::Run(const BundleRequestOptions& options, Result& result, DownloadRequest::Worker& worker) {
  const BundleCache cache(options.cacheRoot.empty() ? BundleCache::DefaultRoot() : options.cacheRoot);
  const std::string entry = cache.EntryDir(options.url, options.version);
  const std::string content = BundleCache::ContentDir(entry);
  const std::string marker = BundleCache::CompleteMarker(entry);
  const std::string partial = BundleCache::PartialFile(entry);
  const std::string partialSum = BundleCache::PartialChecksumFile(entry);
  std::error_code ec;

  // From the cache: the same address and version, checked again.
  if (fs::exists(marker, ec)) {
    std::string why;
    if (BundleArchive::VerifyFolder(content, options.limits, result.manifest, why)) {
      result.contentDir = content;
      result.fromCache = true;
      return {};
    }
    // The marker goes before the content: an interruption between the two then leaves unmarked
    // content, which the next run does not take for complete.
    fs::remove(marker, ec);
    fs::remove_all(content, ec);
  }
  fs::create_directories(entry, ec);
  if (ec) return "cannot create the cache folder '" + entry + "'";

  HttpTransfer::Options http;
  http.connectTimeoutSeconds = options.connectTimeoutSeconds;
  http.stallSeconds = options.stallSeconds;
  http.cancel = worker.cancelFlag();

  // The checksum published beside the bundle.
  http.url = options.url + ".sha256";
  http.maxBytes = kMaxChecksumBytes;
  std::string published;
  HttpTransferResult sum = HttpTransfer::ToString(http, published);
  if (!sum.ok) return sum.error;
  const std::string expected = Sha256::ParseHex(published);
  if (expected.empty()) return "the checksum published at " + http.url + " is not a SHA-256";

  // A partial file of another bundle (the published one changed) is dropped.
  if (ReadSmallFile(partialSum) != expected) fs::remove(partial, ec);
  // Written before the transfer starts, so a cut download already has the record that lets the
  // next run match its bytes to a checksum.
  if (!WriteSmallFile(partialSum, expected)) return "cannot write the cache folder '" + entry + "'";

  http.url = options.url;
  http.maxBytes = options.limits.maxArchiveBytes;
  // ToFile also feeds the kept bytes of a partial file into this digest, so the comparison below
  // covers the whole archive.
  Sha256 digest;
  HttpTransferResult got = HttpTransfer::ToFile(
      http, partial, true,
      [&worker](int64_t done, int64_t total) {
        // With an unknown total the bar stays where it is. 50 of 100 bytes gives 0.9 * 0.5 = 0.45.
        if (total > 0)
          worker.SetProgress(kDownloadShare * static_cast<float>(static_cast<double>(done) / static_cast<double>(total)));
        return true;
      },
      &digest);
  // The phrase "larger than" tested below is the wording HttpTransfer uses for an oversized
  // download; the two must change together.
  if (!got.ok) {
    // A cut connection keeps its bytes for the next try; anything the
    // server sent wrongly does not.
    if (got.status >= 400 || got.error.find("larger than") != std::string::npos) fs::remove(partial, ec);
    return got.error;
  }
  auto drop = [&] {
    fs::remove(partial, ec);
    fs::remove(partialSum, ec);
  };
  if (digest.FinishHex() != expected) {
    drop();
    return "the downloaded bundle does not match its published checksum";
  }
  std::string why;
  const bool unpacked = BundleArchive::Unpack(partial, std::string(), content, options.limits, result.manifest, why,
                                              [&worker](float f) {
                                                worker.SetProgress(kDownloadShare + (1.0f - kDownloadShare) * f);
                                              });
  // The archive goes whether or not unpacking worked, so a retry after a failure here downloads it
  // from the start.
  drop();
  if (!unpacked) return why;
  if (!WriteSmallFile(marker, expected)) {
    fs::remove_all(content, ec);
    return "cannot write the cache folder '" + entry + "'";
  }
  result.contentDir = content;
  return {};
}

}  // namespace sniper
