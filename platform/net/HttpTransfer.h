#pragma once
// One blocking HTTP(S) GET through libcurl, for the worker threads of the
// download requests. Never called on the main thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/net/Sha256.h"

namespace sniper {

struct HttpTransferResult {
  bool ok = false;
  std::string error;     // why it failed, readable by a player
  long status = 0;       // HTTP status of the last response, 0 when none came
  int64_t bytes = 0;     // size of the file (or text) after the transfer
  bool resumed = false;  // the server continued a partial file (206)
};

class HttpTransfer {
 public:
  // bytes so far, bytes expected (0 when unknown); false stops the transfer.
  using Progress = std::function<bool(int64_t done, int64_t total)>;

  struct Options {
    std::string url;
    int64_t maxBytes = int64_t(1) << 30;  // a longer response fails
    long connectTimeoutSeconds = 10;
    long stallSeconds = 30;               // fails when nothing arrives for this long
    const std::atomic<bool>* cancel = nullptr;  // set by the owner to stop the transfer
  };

  // Downloads into `file`. With `resume` and a partial file already there,
  // asks for the rest with a range request; a server that sends the whole
  // file instead (200) starts the file over, one that refuses the range
  // (416) gets a fresh request.
  // With `digest`, the whole file's bytes (a kept prefix included) are
  // hashed as they are written, so the check needs no second reading.
  static HttpTransferResult ToFile(const Options& options, const std::string& file, bool resume,
                                   const Progress& progress, Sha256* digest = nullptr);
  // Downloads a small text (a published checksum) into `out`.
  static HttpTransferResult ToString(const Options& options, std::string& out);
};

}  // namespace sniper
