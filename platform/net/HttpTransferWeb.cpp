// HttpTransfer in the web build, which has no libcurl: a browser fetches
// with its own API, asynchronously, and the download chain's blocking
// worker-thread design does not fit it yet. Every transfer fails with a
// reason the player can read, as one without a network does, so the game
// plays on with the content it ships.
#include "platform/net/HttpTransfer.h"

namespace sniper {

namespace {
HttpTransferResult Unavailable(const HttpTransfer::Options& options) {
  HttpTransferResult r;
  r.error = "downloads are not available in the browser build (" + options.url + ")";
  return r;
}
}  // namespace

HttpTransferResult HttpTransfer::ToFile(const Options& options, const std::string& file, bool resume,
                                        const Progress& progress, Sha256* digest) {
  return Unavailable(options);
}

HttpTransferResult HttpTransfer::ToString(const Options& options, std::string& out) { return Unavailable(options); }

}  // namespace sniper
