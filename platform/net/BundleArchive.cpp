/*
 * Unpacks a downloaded tar bundle, plain or gzip-compressed, into a folder and checks the files
 * against the manifest it carries. Unpack tests the archive's size and digest, writes the entries
 * to a staging folder while hashing them, and moves that folder into place once the manifest
 * agrees with what was found. VerifyFolder makes the same comparison for a folder already on disk.
 * Both rely on BundleManifest::Parse for the form of the manifest and on CheckAgainstManifest for
 * its match with the files; a failure returns false with the reason in error.
 */
#include "platform/net/BundleArchive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Reflection.h"
#include "platform/net/Sha256.h"

namespace sniper {

namespace fs = std::filesystem;

namespace {

// Returns the digest unchanged, or an empty string if it is malformed. Upper-case digits are
// refused because digests are compared as plain strings.
std::string Hex64OrEmpty(const std::string& s) {
  if (s.size() != 64) return {};
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
  return s;
}

// Archives usually name folders with a trailing slash; "maps/" and "maps" must give the same path.
// A string of slashes alone becomes empty, which SafePath refuses.
std::string StripSlash(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

// Lets a unique_ptr free the reader on every early return of Unpack.
struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};

// Owns a descriptor so that the early returns of Unpack close it. The destructor ignores the
// result of close, so the success path calls Close, where a late write error can still be
// reported.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    // Cleared before closing, so the destructor cannot close the same number again after the
    // system has given it to another file.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// A single write may take fewer bytes than asked for, so this goes on from where the last one
// stopped. A size of zero succeeds without writing.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Compares in both directions: each listed file must be found with the same digest, and each found
// file must be listed. The caller must leave the manifest itself out of found, as it cannot be
// listed. The first mismatch ends the check and names the path.
bool CheckAgainstManifest(const std::map<std::string, std::string>& found, const BundleManifest& manifest,
                          const std::string& where, std::string& error) {
  std::map<std::string, std::string> listed(manifest.files.begin(), manifest.files.end());
  for (const auto& [path, digest] : listed) {
    auto it = found.find(path);
    if (it == found.end()) {
      error = where + ": " + path + ": listed in the manifest but not in the bundle";
      return false;
    }
    if (it->second != digest) {
      error = where + ": " + path + ": checksum does not match the manifest";
      return false;
    }
  }
  for (const auto& [path, digest] : found) {
    if (!listed.count(path)) {
      error = where + ": " + path + ": not listed in the manifest";
      return false;
    }
  }
  // A scene may only name a listed file, which the loops above have shown to be present and
  // matching.
  for (const BundleScene& scene : manifest.scenes) {
    if (!listed.count(scene.file)) {
      error = where + ": " + BundleManifest::kFileName + ": scene '" + scene.name + "' names the file '" +
              scene.file + "', which the manifest does not list";
      return false;
    }
  }
  return true;
}

}  // namespace

// Accepts relative paths whose every part is a real name: "maps/a.bin" and "maps/" pass, while
// "/a", "../a", "a//b" and "./a" do not. A backslash is refused because some systems read it as a
// separator, and a NUL because C file calls would end the name there.
bool BundleArchive::SafePath(const std::string& raw) {
  const std::string path = StripSlash(raw);
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
    return false;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    // For the last part there is no further slash, and npos as the count takes the rest of the
    // string.
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// Resets out first and fills it as it goes, so after a failure it may hold part of the manifest;
// use it only when this returns true. Errors name the place in the document, such as
// /scenes/2/name.
bool BundleManifest::Parse(const std::string& text, const std::string& where, const BundleLimits& limits,
                           BundleManifest& out, std::string& error) {
  out = BundleManifest();
  const std::string file = where + ": " + kFileName;
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
  // catches.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = file + ": not a JSON object";
    return false;
  }
  if (!doc.contains("format") || !doc["format"].is_number_integer() || doc["format"].get<int>() != 1) {
    error = file + ": /format: must be 1";
    return false;
  }
  if (!doc.contains("files") || !doc["files"].is_object()) {
    error = file + ": /files: must be an object of path -> sha-256";
    return false;
  }
  if (static_cast<int>(doc["files"].size()) > limits.maxEntries) {
    error = file + ": /files: more than " + std::to_string(limits.maxEntries) + " files";
    return false;
  }
  for (auto it = doc["files"].begin(); it != doc["files"].end(); ++it) {
    // A value that is not a string becomes an empty digest and is refused below.
    const std::string digest = it.value().is_string() ? Hex64OrEmpty(it.value().get<std::string>()) : "";
    // Keys must already be without a trailing slash, since they are matched exactly against the
    // stripped paths of the unpacked files. The manifest may not list itself, as it is kept out of
    // that comparison.
    if (!BundleArchive::SafePath(it.key()) || it.key() != StripSlash(it.key()) || it.key() == kFileName) {
      error = file + ": /files/" + it.key() + ": not a path inside the bundle";
      return false;
    }
    if (digest.empty()) {
      error = file + ": /files/" + it.key() + ": must be a sha-256 of 64 lower-case hex digits";
      return false;
    }
    out.files.emplace_back(it.key(), digest);
  }
  if (!doc.contains("scenes") || !doc["scenes"].is_array()) {
    error = file + ": /scenes: must be an array";
    return false;
  }
  for (size_t i = 0; i < doc["scenes"].size(); ++i) {
    const nlohmann::json& s = doc["scenes"][i];
    const std::string at = file + ": /scenes/" + std::to_string(i);
    // The types are tested first because get<std::string>() throws on any other JSON type.
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string()) {
      error = at + ": must be {\"name\": string, \"file\": string}";
      return false;
    }
    BundleScene scene{s["name"].get<std::string>(), s["file"].get<std::string>()};
    if (scene.name.empty() || scene.name.find('/') != std::string::npos) {
      error = at + "/name: must be a non-empty scene name without '/'";
      return false;
    }
    // Only the form of the path is checked here; CheckAgainstManifest later requires the file to
    // be listed.
    if (!BundleArchive::SafePath(scene.file)) {
      error = at + "/file: not a path inside the bundle";
      return false;
    }
    out.scenes.push_back(std::move(scene));
  }
  return true;
}

// An empty archiveSha256 skips the digest check. Nothing in dest changes until the entries, the
// manifest and their digests have all been checked, so a failure before then leaves an earlier
// bundle as it was.
bool BundleArchive::Unpack(const std::string& archivePath, const std::string& archiveSha256, const std::string& dest,
                           const BundleLimits& limits, BundleManifest& manifest, std::string& error,
                           const std::function<void(float)>& progress) {
  const std::string where = fs::path(archivePath).filename().string();
  std::error_code ec;
  const auto archiveBytes = fs::file_size(archivePath, ec);
  if (ec) {
    error = where + ": cannot read the downloaded bundle";
    return false;
  }
  if (static_cast<int64_t>(archiveBytes) > limits.maxArchiveBytes) {
    error = where + ": the bundle is larger than " + std::to_string(limits.maxArchiveBytes) + " bytes";
    return false;
  }
  if (!archiveSha256.empty()) {
    std::string digest;
    if (!Sha256::OfFile(archivePath, digest, error)) return false;
    if (digest != archiveSha256) {
      error = where + ": checksum does not match the published one";
      return false;
    }
  }

  // Placed next to dest because a rename cannot cross file systems. Remains of an interrupted run
  // are removed first, as the exclusive file creation below would fail on them.
  const std::string staging = dest + ".staging";
  fs::remove_all(staging, ec);
  fs::create_directories(staging, ec);
  if (ec) {
    error = "cannot create '" + staging + "'";
    return false;
  }
  // Stores the reason, removes the staging folder and returns false, so callers can return its
  // result directly. The clean-up has its own error code, and its outcome does not replace the
  // reason.
  auto fail = [&](std::string why) {
    error = std::move(why);
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return false;
  };

  std::unique_ptr<archive, ArchiveCloser> a(archive_read_new());
  archive_read_support_format_tar(a.get());
  archive_read_support_filter_gzip(a.get());
  if (archive_read_open_filename(a.get(), archivePath.c_str(), 1 << 16) != ARCHIVE_OK)
    return fail(where + ": not a readable archive (" + archive_error_string(a.get()) + ")");

  std::map<std::string, std::string> found;  // file -> sha-256
  std::string manifestText;
  bool haveManifest = false;
  int entries = 0;
  int64_t total = 0;
  std::unique_ptr<char[]> buffer(new char[1 << 16]);
  archive_entry* entry = nullptr;
  while (true) {
    const int r = archive_read_next_header(a.get(), &entry);
    if (r == ARCHIVE_EOF) break;
    if (r != ARCHIVE_OK) return fail(where + ": damaged archive (" + std::string(archive_error_string(a.get())) + ")");
    const char* name = archive_entry_pathname(entry);
    const std::string raw = name ? name : "";
    // Folders count too, so an archive made up of empty folders also meets the limit.
    if (++entries > limits.maxEntries)
      return fail(where + ": more than " + std::to_string(limits.maxEntries) + " entries");
    // The raw name is checked before it is joined to the staging path. A missing name is empty and
    // fails here, and so does one starting with "./", so bundles must be packed without that
    // prefix.
    if (!SafePath(raw)) return fail(where + ": " + raw + ": entry leaves the bundle folder");
    const std::string path = StripSlash(raw);
    const mode_t type = archive_entry_filetype(entry);
    // A hard link can carry the type of a regular file, so the link names are tested as well as
    // the type.
    if (archive_entry_hardlink(entry) || archive_entry_symlink(entry) || (type != AE_IFREG && type != AE_IFDIR))
      return fail(where + ": " + path + ": links and special files are not allowed");
    const fs::path target = fs::path(staging) / path;
    if (type == AE_IFDIR) {
      fs::create_directories(target, ec);
      if (ec) return fail(where + ": " + path + ": cannot create the folder");
      continue;
    }
    // A declared size allows refusal before a file is created; the loop below still counts the
    // real bytes, since the size may be absent.
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > limits.maxEntryBytes)
      return fail(where + ": " + path + ": larger than " + std::to_string(limits.maxEntryBytes) + " bytes");
    // The manifest never enters found, so its own flag catches a second one.
    if (found.count(path) || (path == BundleManifest::kFileName && haveManifest))
      return fail(where + ": " + path + ": appears twice");
    const bool isManifest = path == BundleManifest::kFileName;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return fail(where + ": " + path + ": cannot create its folder");
    // No following of anything already there, no second file of a name.
    FileDescriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (out.get() < 0) return fail(where + ": " + path + ": cannot create the file");
    Sha256 digest;
    int64_t size = 0;
    while (true) {
      const la_ssize_t n = archive_read_data(a.get(), buffer.get(), 1 << 16);
      if (n == 0) break;
      if (n < 0) return fail(where + ": " + path + ": damaged archive (" + archive_error_string(a.get()) + ")");
      size += n;
      total += n;
      // Both limits are tested before the chunk is written, so the bytes that cross a limit never
      // reach the disk.
      if (size > limits.maxEntryBytes)
        return fail(where + ": " + path + ": larger than " + std::to_string(limits.maxEntryBytes) + " bytes");
      if (total > limits.maxTotalBytes)
        return fail(where + ": the unpacked bundle is larger than " + std::to_string(limits.maxTotalBytes) + " bytes");
      // The manifest is gathered in memory, hence its separate limit. It is not hashed, because no
      // listed digest exists to compare it with.
      if (isManifest) {
        if (size > limits.maxManifestBytes) return fail(where + ": " + path + ": manifest too large");
        manifestText.append(buffer.get(), static_cast<size_t>(n));
      } else {
        digest.Update(buffer.get(), static_cast<size_t>(n));
      }
      if (!WriteAll(out.get(), buffer.get(), static_cast<size_t>(n)))
        return fail(where + ": " + path + ": cannot write (disk full?)");
      // Unpacked bytes are measured against the size of the packed archive, so the ratio needs its
      // cap: 150 MB out of a 100 MB archive would give 1.5.
      if (progress && archiveBytes > 0)
        progress(static_cast<float>(std::min(1.0, static_cast<double>(total) / static_cast<double>(archiveBytes))));
    }
    // Closed before the file is recorded, so an error reported only at close still fails the
    // bundle.
    if (!out.Close()) return fail(where + ": " + path + ": cannot write (disk full?)");
    if (isManifest)
      haveManifest = true;
    else
      found[path] = digest.FinishHex();
  }
  if (!haveManifest) return fail(where + ": no " + std::string(BundleManifest::kFileName));
  if (!BundleManifest::Parse(manifestText, where, limits, manifest, error)) return fail(error);
  if (!CheckAgainstManifest(found, manifest, where, error)) return fail(error);

  // A folder cannot be renamed onto one that has contents, so the old bundle is removed first.
  fs::remove_all(dest, ec);
  fs::rename(staging, dest, ec);
  if (ec) return fail("cannot move the bundle into '" + dest + "'");
  if (progress) progress(1.0f);
  return true;
}

// Reads the manifest from the folder, then hashes the files there afresh and compares them as
// Unpack does. It changes nothing on disk.
bool BundleArchive::VerifyFolder(const std::string& dir, const BundleLimits& limits, BundleManifest& manifest,
                                 std::string& error) {
  const std::string where = dir;
  std::ifstream in(fs::path(dir) / BundleManifest::kFileName, std::ios::binary);
  if (!in) {
    error = where + ": no " + std::string(BundleManifest::kFileName);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!BundleManifest::Parse(text.str(), where, limits, manifest, error)) return false;
  std::map<std::string, std::string> found;
  std::error_code ec;
  int entries = 0;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (++entries > limits.maxEntries) {
      error = where + ": more than " + std::to_string(limits.maxEntries) + " entries";
      return false;
    }
    // Looks at the entry itself and not at what a link points to, so a link to a regular file is
    // refused below.
    const fs::file_status st = it->symlink_status(ec);
    // The generic form uses '/' between parts, as the manifest's keys do.
    const std::string rel = fs::relative(it->path(), dir, ec).generic_string();
    // Folders count towards the entry limit but are not compared, since the manifest lists only
    // files.
    if (fs::is_directory(st)) continue;
    if (!fs::is_regular_file(st)) {
      error = where + ": " + rel + ": links and special files are not allowed";
      return false;
    }
    // Left out as in Unpack; otherwise it would be reported as a file the manifest does not list.
    if (rel == BundleManifest::kFileName) continue;
    std::string digest;
    if (!Sha256::OfFile(it->path().string(), digest, error)) return false;
    found[rel] = digest;
  }
  if (ec) {
    error = where + ": cannot list the folder";
    return false;
  }
  return CheckAgainstManifest(found, manifest, where, error);
}

}  // namespace sniper
