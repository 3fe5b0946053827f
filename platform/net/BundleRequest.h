#pragma once
// A content bundle by address and version, from the cache or the network,
// on a worker thread: the checksum published beside the bundle (address +
// ".sha256"), the archive (continued where an earlier try stopped, when the
// server allows ranges), the checks and the unpacking of BundleArchive.
// A bundle that fails a check leaves nothing behind in the cache but what
// an honest retry can continue.
#include <memory>
#include <string>

#include "platform/net/BundleArchive.h"
#include "platform/net/DownloadRequest.h"

namespace sniper {

struct BundleRequestOptions {
  std::string url;
  int version = 5;
  std::string cacheRoot;  // empty: BundleCache::DefaultRoot()
  BundleLimits limits;
  long connectTimeoutSeconds = 10;
  long stallSeconds = 30;
};

class BundleRequest {
 public:
  static std::unique_ptr<BundleRequest> Get(const BundleRequestOptions& options);

  float progress() const { return request_->progress(); }
  bool isDone() const { return request_->isDone(); }
  const std::string& error() const { return request_->error(); }
  bool succeeded() const { return request_->succeeded(); }
  void Wait() { request_->Wait(); }
  void Cancel() { request_->Cancel(); }

  // After success.
  const BundleManifest& manifest() const { return result_->manifest; }
  const std::string& contentDir() const { return result_->contentDir; }
  bool fromCache() const { return result_->fromCache; }

 private:
  struct Result {
    BundleManifest manifest;
    std::string contentDir;
    bool fromCache = false;
  };
  static std::string Run(const BundleRequestOptions& options, Result& result, DownloadRequest::Worker& worker);

  std::shared_ptr<Result> result_;  // written by the worker before it is done
  std::unique_ptr<DownloadRequest> request_;
};

}  // namespace sniper
