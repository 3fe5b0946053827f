// The checks a bundle passes before anything of it is used, on archives
// made in the test.
#include <cstdlib>
#include <filesystem>

#include "platform/net/BundleArchive.h"
#include "platform/net/Sha256.h"
#include "tests/net/BundleBuilder.h"
#include "tests/net/NetTestSupport.h"

namespace sniper {
namespace {

using testing::BundleEntry;
namespace fs = std::filesystem;

// The result of one unpack; the tests read the manifest only after `ok` holds.
struct Unpacked {
  bool ok;
  std::string error;
  BundleManifest manifest;
};

// Writes the bytes to bundle.tar and unpacks them into content beside it. An empty `sha` means the
// digest of these very bytes, so the published checksum matches and the later checks are reached;
// a test of the checksum itself passes its own.
Unpacked UnpackBytes(const testing::TempDir& dir, const std::string& bytes, const BundleLimits& limits = {},
                     std::string sha = "") {
  testing::WriteFile(dir / "bundle.tar", bytes);
  if (sha.empty()) sha = Sha256::OfBytes(bytes.data(), bytes.size());
  Unpacked u;
  u.ok = BundleArchive::Unpack(dir / "bundle.tar", sha, dir / "content", limits, u.manifest, u.error);
  return u;
}

TEST(BundleArchive, AGoodBundleUnpacksWithItsScenes) {
  testing::TempDir dir;
  Unpacked u = UnpackBytes(dir, testing::GoodBundle());
  ASSERT_TRUE(u.ok) << u.error;
  ASSERT_EQ(u.manifest.scenes.size(), 2u);
  EXPECT_EQ(u.manifest.scenes[0].name, "Sniper Night");
  EXPECT_EQ(u.manifest.scenes[0].file, "scenes/Sniper Night.json");
  EXPECT_EQ(testing::ReadFile(dir / "content/materials/night_ground.json"), R"({"color": [0.1, 0.1, 0.2, 1]})");
  // The staging folder must be gone after success as well as after failure.
  EXPECT_FALSE(fs::exists(dir / "content.staging"));
  // What was unpacked checks again from the folder, and a changed byte fails it.
  BundleManifest again;
  std::string error;
  EXPECT_TRUE(BundleArchive::VerifyFolder(dir / "content", {}, again, error)) << error;
  // Still valid JSON, so only the digest in the manifest shows the change.
  testing::WriteFile(dir / "content/materials/night_ground.json", "{}");
  EXPECT_FALSE(BundleArchive::VerifyFolder(dir / "content", {}, again, error));
  EXPECT_NE(error.find("materials/night_ground.json: checksum does not match the manifest"), std::string::npos)
      << error;
}

// A trailing slash is fine, since folder entries are written that way, but an empty part in the
// middle is not. Any ".." part is refused, even in "a/.." which would stay inside the folder.
TEST(BundleArchive, SafePaths) {
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {
      {"scenes/a.json", true}, {"scenes/", true},       {"a", true},          {"../a", false},
      {"scenes/../../a", false}, {"/etc/passwd", false}, {"a//b", false},     {"./a", false},
      {"a\\b", false},         {"", false},             {"..", false},        {"a/..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(BundleArchive::SafePath(c.path), c.safe) << c.path;
}

// Every bad bundle is refused with its reason, and leaves no content.
TEST(BundleArchive, BadBundlesAreRefusedWhole) {
  std::vector<BundleEntry> good = testing::GoodFiles();
  // `files` are packed and listed in the manifest; `extra` entries follow the manifest and are not
  // listed. A bad entry passed in `files` is therefore refused for its own fault, not for being
  // unlisted.
  auto withManifest = [&](std::vector<BundleEntry> files, std::vector<BundleEntry> extra = {}) {
    std::vector<BundleEntry> all = files;
    all.push_back({BundleEntry::File, "manifest.json", testing::ManifestFor(files, {"Sniper Night"})});
    all.insert(all.end(), extra.begin(), extra.end());
    return testing::WriteTar(all);
  };
  std::vector<BundleEntry> escaping = good;
  escaping.push_back({BundleEntry::File, "../escaped.json", "{}"});
  std::vector<BundleEntry> absolute = good;
  absolute.push_back({BundleEntry::File, "/tmp/sniper_absolute_entry.json", "{}"});
  std::vector<BundleEntry> big = good;
  // 5000 bytes is over the 4096 limit set in the loop below, which the other entries stay under.
  big.push_back({BundleEntry::File, "textures/huge.png", std::string(5000, 'x')});
  // The text searched for includes the closing brackets, so it matches the scene's data and not
  // its path or its name in the manifest. Tar checksums cover headers only, so the archive itself
  // still reads well.
  std::string tampered = withManifest(good);
  // Same length, other bytes: only the manifest's digest can tell.
  tampered.replace(tampered.find("Night\"}]}"), 5, "Nyght");

  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"entry with ..", withManifest(escaping), "../escaped.json: entry leaves the bundle folder"},
      {"absolute entry", withManifest(absolute), "entry leaves the bundle folder"},
      {"symbolic link", withManifest(good, {{BundleEntry::Symlink, "scenes/link.json", "/etc/passwd"}}),
       "scenes/link.json: links and special files are not allowed"},
      {"hard link", withManifest(good, {{BundleEntry::Hardlink, "scenes/hard.json", "scenes/Sniper Night.json"}}),
       "scenes/hard.json: links and special files are not allowed"},
      {"oversized entry", withManifest(big), "textures/huge.png: larger than 4096 bytes"},
      {"file not in the manifest", withManifest(good, {{BundleEntry::File, "extra.json", "{}"}}),
       "extra.json: not listed in the manifest"},
      {"file changed after the manifest", tampered, "checksum does not match the manifest"},
      {"listed file missing",
       [&] {
         // Only the first of the three files is packed, while the manifest lists them all.
         std::vector<BundleEntry> all = {good[0]};
         all.push_back({BundleEntry::File, "manifest.json", testing::ManifestFor(good, {"Sniper Night"})});
         return testing::WriteTar(all);
       }(),
       "listed in the manifest but not in the bundle"},
      {"no manifest", testing::WriteTar(good), "no manifest.json"},
      {"entry twice", withManifest(good, {good[0]}), "appears twice"},
      {"bad manifest", testing::WriteTar({good[0], {BundleEntry::File, "manifest.json", "{\"format\": 2}"}}),
       "manifest.json: /format: must be 1"},
      {"not an archive", std::string(3000, '\x7f'), "not a readable archive"},
      {"cut archive", withManifest(good).substr(0, 1700), "damaged archive"},
  };
  for (const Case& c : cases) {
    // A fresh folder per case, so nothing left by one case can hide or cause a failure in the
    // next.
    testing::TempDir dir;
    BundleLimits limits;
    limits.maxEntryBytes = 4096;
    Unpacked u = UnpackBytes(dir, c.bytes, limits);
    EXPECT_FALSE(u.ok) << c.what;
    // Matching the reason shows that the intended check refused the bundle and not an earlier one.
    EXPECT_NE(u.error.find(c.reason), std::string::npos) << c.what << ": " << u.error;
    EXPECT_FALSE(fs::exists(dir / "content")) << c.what;
    EXPECT_FALSE(fs::exists(dir / "content.staging")) << c.what;
    // "../escaped.json" would land here from either the content or the staging folder.
    EXPECT_FALSE(fs::exists(dir / "escaped.json")) << c.what;
  }
  EXPECT_FALSE(fs::exists("/tmp/sniper_absolute_entry.json"));
}

TEST(BundleArchive, TheWholeArchiveMustMatchThePublishedChecksum) {
  testing::TempDir dir;
  // Puts content in place first, to show that a refused bundle does not cost the player the
  // earlier one.
  testing::WriteFile(dir / "content/kept.txt", "an earlier bundle");
  // A digest of the right length that is passed on as given, because it is not empty.
  Unpacked u = UnpackBytes(dir, testing::GoodBundle(), {}, std::string(64, '0'));
  EXPECT_FALSE(u.ok);
  EXPECT_NE(u.error.find("checksum does not match the published one"), std::string::npos) << u.error;
  // What was there before is untouched.
  EXPECT_EQ(testing::ReadFile(dir / "content/kept.txt"), "an earlier bundle");
}

TEST(BundleArchive, SizeLimitsCoverTheArchiveAndTheTotal) {
  BundleLimits archiveLimit;
  // Four entries need at least four 512-byte headers, 2048 bytes in all, so the archive is over
  // 1000 before any data is counted.
  archiveLimit.maxArchiveBytes = 1000;
  BundleLimits totalLimit;
  // The two scenes hold 32 and 35 bytes. Each is under 60 alone, but together they make 67, so
  // only a running total catches this.
  totalLimit.maxTotalBytes = 60;
  testing::TempDir a, b;
  Unpacked tooBig = UnpackBytes(a, testing::GoodBundle(), archiveLimit);
  EXPECT_NE(tooBig.error.find("the bundle is larger than 1000 bytes"), std::string::npos) << tooBig.error;
  Unpacked tooMuch = UnpackBytes(b, testing::GoodBundle(), totalLimit);
  EXPECT_NE(tooMuch.error.find("the unpacked bundle is larger than 60 bytes"), std::string::npos) << tooMuch.error;
}

TEST(Sha256, KnownDigestsAndPublishedForms) {
  EXPECT_EQ(Sha256::OfBytes("abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The same digest in capitals: ParseHex must give it in lower case to equal what OfBytes
  // returns.
  const std::string hex = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
  EXPECT_EQ(Sha256::ParseHex(hex + "  bundle.tar\n"), Sha256::OfBytes("abc", 3));
  EXPECT_EQ(Sha256::ParseHex(hex), Sha256::OfBytes("abc", 3));
  // Exactly 64 hex digits are needed: 63, 65, or 64 with a letter stuck to them all give an empty
  // string, while white space and a file name may follow.
  EXPECT_EQ(Sha256::ParseHex(hex.substr(1)), "");
  EXPECT_EQ(Sha256::ParseHex(hex + "0"), "");
  EXPECT_EQ(Sha256::ParseHex(hex + "x"), "");
  EXPECT_EQ(Sha256::ParseHex("<html>404</html>"), "");
}

}  // namespace
}  // namespace sniper

namespace sniper {
namespace {

// tools/make_bundle.py makes bundles that pass every check, and refuses links.
TEST(BundleTool, MakesBundlesTheGameAccepts) {
  // The script path is relative, so the test has to run from the folder that holds tools/, with
  // python3 installed.
  testing::TempDir dir;
  testing::WriteFile(dir / "src/scenes/Sniper Dusk.json", R"({"objects": [{"name": "Dusk"}]})");
  testing::WriteFile(dir / "src/materials/dusk_sky.json", R"({"color": [0.9, 0.5, 0.3, 1]})");
  // Both rounds write the same bundle.tar name, so Unpack has to recognise a gzipped archive by
  // its contents.
  for (const char* gzip : {"", " --gzip"}) {
    const std::string cmd = "python3 tools/make_bundle.py --src '" + (dir / "src") + "' --out '" + (dir / "out") +
                            "'" + gzip + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string published = Sha256::ParseHex(testing::ReadFile(dir / "out/bundle.tar.sha256"));
    BundleManifest manifest;
    std::string error;
    // Removes the first round's content, so the second cannot pass on files already there.
    fs::remove_all(dir / "content");
    ASSERT_TRUE(BundleArchive::Unpack(dir / "out/bundle.tar", published, dir / "content", {}, manifest, error))
        << error;
    ASSERT_EQ(manifest.scenes.size(), 1u);
    EXPECT_EQ(manifest.scenes[0].name, "Sniper Dusk");
    // The scene and the material; the manifest does not count itself.
    EXPECT_EQ(manifest.files.size(), 2u);
  }
  fs::create_symlink("/etc/passwd", dir / "src/materials/link.json");
  // Uses a new output folder, because the first already holds a good bundle.tar and the check for
  // no output would fail there.
  const std::string cmd =
      "python3 tools/make_bundle.py --src '" + (dir / "src") + "' --out '" + (dir / "out2") + "' 2> /dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_FALSE(fs::exists(dir / "out2/bundle.tar"));
}

}  // namespace
}  // namespace sniper
