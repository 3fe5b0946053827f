/*
 * Performs one blocking libcurl GET into a file or a string. ToFile and ToString fill a Sink for
 * the target and hand it to Perform, which configures the transfer. During it libcurl calls Write
 * with body bytes and Progress with byte counts, both on the calling thread. Either callback stops
 * the transfer through its return value and leaves the reason in the Sink, which Perform prefers
 * over libcurl's own text. ToFile continues a partial file where it can and tries once more from
 * zero when the range is refused.
 */
#include "platform/net/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

namespace sniper {

namespace {

void GlobalInit() {
  // Several workers can arrive here at once; call_once makes the others wait until libcurl is set
  // up.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  // File target.
  FILE* file = nullptr;
  std::string path;
  int64_t offset = 0;  // bytes kept from an earlier partial download
  // True once it is settled whether the body extends the kept bytes or replaces them; a fresh file
  // starts out settled.
  bool decided = false;
  bool resumed = false;
  // Text target.
  std::string* text = nullptr;
  Sha256* digest = nullptr;

  CURL* curl = nullptr;
  int64_t written = 0;
  int64_t maxBytes = 0;
  std::string error;
  const std::atomic<bool>* cancel = nullptr;
  const HttpTransfer::Progress* progress = nullptr;
};

// Returning a count other than the one handed in makes libcurl abort the transfer, so each failure
// sets the error and returns 0.
size_t Write(char* data, size_t size, size_t count, void* user) {
  Sink& s = *static_cast<Sink*>(user);
  const size_t n = size * count;
  if (s.file && !s.decided) {
    // The first body bytes: only a 206 continues the partial file.
    long code = 0;
    curl_easy_getinfo(s.curl, CURLINFO_RESPONSE_CODE, &code);
    s.decided = true;
    if (s.offset > 0 && code == 206) {
      s.resumed = true;
    } else if (s.offset > 0) {
      // The body starts at byte 0 here, so the kept bytes must go; reopening with "wb" empties the
      // file, which was open for appending.
      if (!std::freopen(s.path.c_str(), "wb", s.file)) {
        s.error = "cannot rewrite '" + s.path + "'";
        return 0;
      }
      s.offset = 0;
      if (s.digest) s.digest->FinishHex();  // starts the digest over
    }
  }
  // Kept bytes count towards the limit, and the test comes before anything is stored: with 600
  // kept, 300 written and a limit of 1000, a block of 200 is refused.
  if (s.offset + s.written + static_cast<int64_t>(n) > s.maxBytes) {
    s.error = "the download is larger than " + std::to_string(s.maxBytes) + " bytes";
    return 0;
  }
  if (s.file) {
    if (std::fwrite(data, 1, n, s.file) != n) {
      s.error = "cannot write '" + s.path + "' (disk full?)";
      return 0;
    }
    if (s.digest) s.digest->Update(data, n);
  } else {
    s.text->append(data, n);
  }
  s.written += static_cast<int64_t>(n);
  return n;
}

// The kept part of a partial file, read back into the digest.
bool HashPrefix(const std::string& file, int64_t size, Sha256& digest) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!f) return false;
  std::unique_ptr<char[]> buffer(new char[1 << 16]);
  int64_t left = size;
  while (left > 0) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(left, 1 << 16));
    const size_t n = std::fread(buffer.get(), 1, want, f.get());
    if (n == 0) return false;
    digest.Update(buffer.get(), n);
    left -= static_cast<int64_t>(n);
  }
  return true;
}

int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  Sink& s = *static_cast<Sink*>(user);
  if (s.cancel && s.cancel->load(std::memory_order_relaxed)) {
    s.error = "cancelled";
    return 1;
  }
  if (s.progress && *s.progress) {
    // libcurl counts only the current response. With 600 bytes kept and 100 of the remaining 400
    // received, the callback gets 700 of 1000.
    const int64_t base = s.resumed ? s.offset : 0;
    if (!(*s.progress)(base + now, total > 0 ? base + total : 0)) {
      s.error = "cancelled";
      return 1;
    }
  }
  return 0;
}

HttpTransferResult Perform(const HttpTransfer::Options& o, Sink& sink, bool ranged) {
  GlobalInit();
  HttpTransferResult r;
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    r.error = "cannot start a download";
    return r;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  CURL* c = curl.get();
  sink.curl = c;
  sink.maxBytes = o.maxBytes;
  sink.cancel = o.cancel;
  curl_easy_setopt(c, CURLOPT_URL, o.url.c_str());
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  // Only the web: no file://, no other schemes through a redirect either.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Makes a status of 400 or above fail the transfer instead of passing an error page to Write as
  // content.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  // Keeps libcurl from using signals for timeouts, which is needed when transfers run on several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, o.connectTimeoutSeconds);
  // Together with the next option: less than one byte per second for stallSeconds ends the
  // transfer.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, o.stallSeconds);
  // Refuses early when the server announces too large a size; Write enforces the limit when no
  // size is announced.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes));
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Write);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &sink);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "sniper-content/1");
  std::string range;
  if (ranged) {
    // An open-ended range: with 600 bytes kept, "600-" asks for everything from byte 600 on.
    range = std::to_string(sink.offset) + "-";
    curl_easy_setopt(c, CURLOPT_RANGE, range.c_str());
  }
  const CURLcode code = curl_easy_perform(c);
  // Read after failures as well, because ToFile needs the status to recognise a 416.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
  r.resumed = sink.resumed;
  if (code == CURLE_OK) {
    r.ok = true;
    return r;
  }
  if (!sink.error.empty())
    r.error = sink.error;
  else if (code == CURLE_HTTP_RETURNED_ERROR)
    r.error = "HTTP " + std::to_string(r.status) + " for " + o.url;
  else if (code == CURLE_FILESIZE_EXCEEDED)
    r.error = "the download is larger than " + std::to_string(o.maxBytes) + " bytes";
  else
    r.error = std::string(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code)) + " (" + o.url + ")";
  return r;
}

}  // namespace

HttpTransferResult HttpTransfer::ToFile(const Options& options, const std::string& file, bool resume,
                                        const Progress& progress, Sha256* digest) {
  std::error_code ec;
  int64_t have = 0;
  if (resume && std::filesystem::is_regular_file(file, ec)) have = static_cast<int64_t>(std::filesystem::file_size(file, ec));
  if (ec) have = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    Sink sink;
    sink.path = file;
    sink.progress = &progress;
    sink.digest = digest;
    if (digest) {
      // Called only for its reset: bytes hashed earlier, by the caller or by the first attempt,
      // must not enter this digest.
      digest->FinishHex();
      if (have > 0 && !HashPrefix(file, have, *digest)) have = 0;
    }
    sink.offset = have;
    sink.decided = have == 0;
    sink.file = std::fopen(file.c_str(), have > 0 ? "ab" : "wb");
    if (!sink.file) {
      HttpTransferResult r;
      r.error = "cannot write '" + file + "'";
      return r;
    }
    HttpTransferResult r = Perform(options, sink, have > 0);
    // Closing flushes buffered bytes, so a full disk may show up only here and must still fail the
    // transfer.
    const bool closed = std::fclose(sink.file) == 0;
    if (r.ok && !closed) {
      r.ok = false;
      r.error = "cannot write '" + file + "' (disk full?)";
    }
    r.bytes = sink.offset + sink.written;
    // Requiring kept bytes limits this to one restart: the second attempt has none and sends no
    // range.
    if (!r.ok && have > 0 && r.status == 416) {
      // The partial file is not a prefix the server knows: start over.
      have = 0;
      continue;
    }
    return r;
  }
  HttpTransferResult r;
  r.error = "the server refused the download of " + options.url;
  return r;
}

HttpTransferResult HttpTransfer::ToString(const Options& options, std::string& out) {
  out.clear();
  Sink sink;
  sink.text = &out;
  sink.decided = true;
  HttpTransferResult r = Perform(options, sink, false);
  r.bytes = static_cast<int64_t>(out.size());
  return r;
}

}  // namespace sniper
