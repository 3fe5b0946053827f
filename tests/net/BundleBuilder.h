/*
 * Builds tar bundles in memory as byte strings, so a test can write them to disk or serve them
 * over HTTP. A list of entries is first hashed into a JSON manifest, then the manifest is appended
 * as one more entry, and the whole list is packed in order. The packing step takes entries as
 * given and checks neither paths nor duplicates, which is how tests get bad bundles.
 */
#pragma once
// Writes test bundles with libarchive: plain files, folders, links and
// hand-made manifests, good or bad.
#include <archive.h>
#include <archive_entry.h>

#include <string>
#include <vector>

#include "platform/net/Sha256.h"

namespace sniper::testing {

struct BundleEntry {
  enum Kind { File, Folder, Symlink, Hardlink } kind = File;
  std::string path;
  std::string data;    // file bytes, or the link target
};

// A tar archive of `entries`, in memory.
inline std::string WriteTar(const std::vector<BundleEntry>& entries) {
  // libarchive writes into a fixed buffer here, so it must be large enough beforehand. Each entry
  // gets its data plus 2048 bytes for headers and padding; four entries reserve 16384 + 4 * 2048 =
  // 24576 bytes plus their data.
  size_t capacity = 16384;
  for (const BundleEntry& e : entries) capacity += e.data.size() + 2048;
  std::vector<char> out(capacity);
  size_t used = 0;
  archive* a = archive_write_new();
  archive_write_set_format_pax_restricted(a);
  archive_write_open_memory(a, out.data(), out.size(), &used);
  for (const BundleEntry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.path.c_str());
    archive_entry_set_perm(entry, 0644);
    switch (e.kind) {
      case BundleEntry::File:
        archive_entry_set_filetype(entry, AE_IFREG);
        // The size goes into the tar header, so it must be set before the header is written.
        archive_entry_set_size(entry, static_cast<la_int64_t>(e.data.size()));
        break;
      case BundleEntry::Folder:
        archive_entry_set_filetype(entry, AE_IFDIR);
        break;
      case BundleEntry::Symlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, e.data.c_str());
        break;
      case BundleEntry::Hardlink:
        // A tar hard link is a regular entry that names its target and carries no bytes of its
        // own.
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_hardlink(entry, e.data.c_str());
        break;
    }
    archive_write_header(a, entry);
    if (e.kind == BundleEntry::File) archive_write_data(a, e.data.data(), e.data.size());
    archive_entry_free(entry);
  }
  // Closing writes the end of the archive and brings `used` up to its final value, so the result
  // is read only afterwards.
  archive_write_close(a);
  archive_write_free(a);
  return std::string(out.data(), used);
}

// The manifest for `files` (scenes named after the files under scenes/).
inline std::string ManifestFor(const std::vector<BundleEntry>& files, const std::vector<std::string>& scenes) {
  // Names and paths are inserted unescaped, so they must hold no quotes or backslashes.
  std::string m = "{\"format\": 1, \"scenes\": [";
  for (size_t i = 0; i < scenes.size(); ++i)
    m += (i ? ", " : "") + std::string("{\"name\": \"") + scenes[i] + "\", \"file\": \"scenes/" + scenes[i] + ".json\"}";
  m += "], \"files\": {";
  bool first = true;
  for (const BundleEntry& f : files) {
    // Links and folders have no digest to list; `first` stays as it is, so skipping one leaves no
    // stray comma.
    if (f.kind != BundleEntry::File) continue;
    m += (first ? "" : ", ") + std::string("\"") + f.path + "\": \"" + Sha256::OfBytes(f.data.data(), f.data.size()) +
         "\"";
    first = false;
  }
  return m + "}}";
}

// A good bundle of two level scenes and a material.
inline std::vector<BundleEntry> GoodFiles() {
  // Tests take element 0 as the Night scene, so the order matters.
  return {
      {BundleEntry::File, "scenes/Sniper Night.json", R"({"objects": [{"name": "Night"}]})"},
      {BundleEntry::File, "scenes/Sniper Mountain.json", R"({"objects": [{"name": "Mountain"}]})"},
      {BundleEntry::File, "materials/night_ground.json", R"({"color": [0.1, 0.1, 0.2, 1]})"},
  };
}

inline std::string GoodBundle() {
  std::vector<BundleEntry> files = GoodFiles();
  // The manifest is made from `files`, before it joins `all`, so it does not list itself.
  std::vector<BundleEntry> all = files;
  all.push_back({BundleEntry::File, "manifest.json", ManifestFor(files, {"Sniper Night", "Sniper Mountain"})});
  return WriteTar(all);
}

inline std::string ChecksumText(const std::string& bytes, const std::string& name = "bundle.tar") {
  return Sha256::OfBytes(bytes.data(), bytes.size()) + "  " + name + "\n";
}

}  // namespace sniper::testing
