// Bundles by address and version over HTTP from a server on 127.0.0.1:
// from the network, then from the cache; failures that leave the cache as
// it was; a download cut off halfway that the next try continues.
#include <filesystem>

#include "platform/net/BundleCache.h"
#include "platform/net/BundleRequest.h"
#include "platform/net/DownloadRequest.h"
#include "tests/net/BundleBuilder.h"
#include "tests/net/LocalHttpServer.h"
#include "tests/net/NetTestSupport.h"

namespace sniper {
namespace {

namespace fs = std::filesystem;
using testing::LocalHttpServer;

// Each test gets an empty cache and its own server, so request counts and Range lists start from
// nothing.
class BundleDownload : public ::testing::Test {
 protected:
  BundleRequestOptions Options() {
    BundleRequestOptions o;
    o.url = server.Url("/levels/bundle.tar");
    // Entry() uses the same version number; change both together, or the tests look in the wrong
    // cache folder.
    o.version = 5;
    o.cacheRoot = cache.path();
    o.connectTimeoutSeconds = 5;
    o.stallSeconds = 5;
    return o;
  }
  // Serves the archive together with a checksum that matches it. The body of `route` is
  // overwritten, so callers use it only for settings such as `cutAfter` and `ranges`. Bad bundles
  // published this way pass the checksum and fail at a later check.
  void Publish(const std::string& bytes, LocalHttpServer::Route route = {}) {
    route.body = bytes;
    server.Set("/levels/bundle.tar", route);
    server.Set("/levels/bundle.tar.sha256", {200, testing::ChecksumText(bytes)});
  }
  std::unique_ptr<BundleRequest> Fetch(BundleRequestOptions o) {
    auto r = BundleRequest::Get(o);
    // Blocks until the request has ended, so tests look at a final state.
    r->Wait();
    return r;
  }
  std::unique_ptr<BundleRequest> Fetch() { return Fetch(Options()); }
  std::string Entry() { return BundleCache(cache.path()).EntryDir(Options().url, 5); }

  testing::TempDir cache;
  LocalHttpServer server;
};

TEST_F(BundleDownload, AGoodBundleIsUnpackedThenTakenFromTheCache) {
  Publish(testing::GoodBundle());
  auto first = Fetch();
  ASSERT_TRUE(first->succeeded()) << first->error();
  EXPECT_FALSE(first->fromCache());
  EXPECT_FLOAT_EQ(first->progress(), 1.0f);
  ASSERT_EQ(first->manifest().scenes.size(), 2u);
  EXPECT_TRUE(fs::is_regular_file(first->contentDir() + "/scenes/Sniper Mountain.json"));
  // The partial download must not outlive a success, or a later request could try to continue it.
  EXPECT_FALSE(fs::exists(BundleCache::PartialFile(Entry())));

  auto second = Fetch();
  ASSERT_TRUE(second->succeeded()) << second->error();
  EXPECT_TRUE(second->fromCache());
  // Still one request for the archive, so the second fetch downloaded none of it.
  EXPECT_EQ(server.Requests("/levels/bundle.tar"), 1);
  EXPECT_EQ(second->manifest().scenes[1].name, "Sniper Mountain");

  // Another version is another cache entry.
  BundleRequestOptions v6 = Options();
  // The bytes served are the same; only the version differs, and that alone must cause a new
  // download.
  v6.version = 6;
  EXPECT_FALSE(Fetch(v6)->fromCache());
  EXPECT_EQ(server.Requests("/levels/bundle.tar"), 2);

  // Clearing the cache sends the next request to the network again.
  std::string error;
  ASSERT_TRUE(BundleCache(cache.path()).ClearAll(error)) << error;
  EXPECT_FALSE(fs::exists(Entry()));
  EXPECT_FALSE(Fetch()->fromCache());
}

TEST_F(BundleDownload, ACachedBundleChangedOnDiskIsDownloadedAgain) {
  Publish(testing::GoodBundle());
  ASSERT_TRUE(Fetch()->succeeded());
  // The download's complete marker is still there, so this passes only if the cached files are
  // checked again before use.
  testing::WriteFile(BundleCache::ContentDir(Entry()) + "/scenes/Sniper Night.json", "{\"objects\": []}");
  auto again = Fetch();
  ASSERT_TRUE(again->succeeded()) << again->error();
  EXPECT_FALSE(again->fromCache());
  // The original bytes are back, so the changed file was replaced and not just reported.
  EXPECT_EQ(testing::ReadFile(again->contentDir() + "/scenes/Sniper Night.json"), testing::GoodFiles()[0].data);
}

// Each failure ends with its reason and leaves no content in the cache;
// the retry with a good server succeeds.
TEST_F(BundleDownload, FailuresLeaveNothingUsableAndARetrySucceeds) {
  const std::string good = testing::GoodBundle();
  std::vector<testing::BundleEntry> escaping = testing::GoodFiles();
  escaping.push_back({testing::BundleEntry::File, "../../outside.json", "{}"});
  // The manifest is built before it is appended, so it lists the escaping file but not itself. The
  // path is then the only thing wrong.
  escaping.push_back({testing::BundleEntry::File, "manifest.json", testing::ManifestFor(escaping, {})});
  std::vector<testing::BundleEntry> big = testing::GoodFiles();
  // 9000 bytes is over the 8192 limit set in the loop.
  big.push_back({testing::BundleEntry::File, "textures/big.png", std::string(9000, 'p')});
  big.push_back({testing::BundleEntry::File, "manifest.json", testing::ManifestFor(big, {})});

  // Routes stay on the server from case to case, so each `serve` sets what it needs. The order
  // matters for "no checksum text", which replaces only the checksum and leaves the archive from
  // the case before.
  struct Case {
    const char* what;
    std::function<void()> serve;
    const char* reason;
  } cases[] = {
      {"404", [&] { server.Set("/levels/bundle.tar.sha256", {404, "no"}); }, "HTTP 404"},
      {"archive 404",
       [&] {
         // Puts back a valid checksum after the first case, so the 404 can only come from the
         // archive.
         server.Set("/levels/bundle.tar.sha256", {200, testing::ChecksumText(good)});
         server.Set("/levels/bundle.tar", {404, "gone"});
       },
       "HTTP 404"},
      {"wrong checksum",
       [&] {
         server.Set("/levels/bundle.tar", {200, good});
         // Has the form of a digest but not that of `good`, so it is parsed and fails only on
         // comparison.
         server.Set("/levels/bundle.tar.sha256", {200, std::string(64, 'a') + "\n"});
       },
       "does not match its published checksum"},
      {"no checksum text", [&] { server.Set("/levels/bundle.tar.sha256", {200, "<html></html>"}); },
       "is not a SHA-256"},
      {"corrupt archive", [&] { Publish(std::string(4096, '\x13')); }, "not a readable archive"},
      {"../ entry", [&] { Publish(testing::WriteTar(escaping)); }, "entry leaves the bundle folder"},
      {"oversized entry", [&] { Publish(testing::WriteTar(big)); }, "larger than 8192 bytes"},
  };
  for (const Case& c : cases) {
    c.serve();
    // All cases share one cache entry, so each also runs on whatever the failure before it left
    // behind.
    BundleRequestOptions o = Options();
    o.limits.maxEntryBytes = 8192;
    auto r = Fetch(o);
    EXPECT_FALSE(r->succeeded()) << c.what;
    EXPECT_NE(r->error().find(c.reason), std::string::npos) << c.what << ": " << r->error();
    EXPECT_FALSE(fs::exists(BundleCache::ContentDir(Entry()))) << c.what;
    EXPECT_FALSE(fs::exists(BundleCache::CompleteMarker(Entry()))) << c.what;
    EXPECT_FALSE(fs::exists(cache / "outside.json")) << c.what;
  }
  // The retry uses the same entry after every failure above, which shows that none of them blocks
  // a later good download.
  Publish(good);
  auto retry = Fetch();
  ASSERT_TRUE(retry->succeeded()) << retry->error();
  EXPECT_EQ(retry->manifest().scenes.size(), 2u);
}

TEST_F(BundleDownload, ACutConnectionIsContinuedWithARange) {
  // A bundle large enough to be cut in the middle of a file.
  std::vector<testing::BundleEntry> files = testing::GoodFiles();
  files.push_back({testing::BundleEntry::File, "textures/night_sky.png", std::string(200000, 's')});
  std::vector<testing::BundleEntry> all = files;
  all.push_back({testing::BundleEntry::File, "manifest.json", testing::ManifestFor(files, {"Sniper Night"})});
  const std::string bytes = testing::WriteTar(all);
  // The 200000-byte texture makes up nearly all of the archive, so the midpoint falls inside its
  // data.
  const int64_t half = static_cast<int64_t>(bytes.size() / 2);

  LocalHttpServer::Route cut;
  cut.cutAfter = half;
  Publish(bytes, cut);
  auto first = Fetch();
  EXPECT_FALSE(first->succeeded());
  EXPECT_FALSE(first->error().empty());
  // Exactly the bytes received before the cut are kept, and the next request starts from that
  // length.
  EXPECT_EQ(static_cast<int64_t>(fs::file_size(BundleCache::PartialFile(Entry()))), half);
  EXPECT_FALSE(fs::exists(BundleCache::ContentDir(Entry())));

  // The same bytes and so the same published checksum, which is what lets the partial file be
  // continued.
  Publish(bytes);
  auto second = Fetch();
  ASSERT_TRUE(second->succeeded()) << second->error();
  const auto ranges = server.Ranges("/levels/bundle.tar");
  // One request per try: the first without a Range, the second from `half`, so the first half is
  // not sent twice.
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0], "");
  EXPECT_EQ(ranges[1], "bytes=" + std::to_string(half) + "-");
  EXPECT_EQ(testing::ReadFile(second->contentDir() + "/textures/night_sky.png").size(), 200000u);
}

TEST_F(BundleDownload, AServerWithoutRangesSendsTheWholeFileAgain) {
  const std::string bytes = testing::GoodBundle();
  LocalHttpServer::Route cut;
  // The archive is over 2048 bytes in headers alone, so 700 really cuts it.
  cut.cutAfter = 700;
  cut.ranges = false;
  Publish(bytes, cut);
  EXPECT_FALSE(Fetch()->succeeded());
  LocalHttpServer::Route whole;
  // Without ranges the server answers 200 with the full body whatever was asked. Adding that to
  // the 700 bytes kept would break the checksum, so the client has to start the file over.
  whole.ranges = false;
  Publish(bytes, whole);
  auto r = Fetch();
  ASSERT_TRUE(r->succeeded()) << r->error();
}

TEST_F(BundleDownload, APartialFileOfAnotherPublishedBundleIsDropped) {
  // An earlier try of an older bundle left half of it.
  const std::string old = testing::WriteTar({{testing::BundleEntry::File, "old.json", std::string(3000, 'o')}});
  LocalHttpServer::Route cut;
  // The old archive holds a 512-byte header and 3000 bytes of data, so 1500 leaves a real partial
  // file.
  cut.cutAfter = 1500;
  Publish(old, cut);
  EXPECT_FALSE(Fetch()->succeeded());
  ASSERT_TRUE(fs::exists(BundleCache::PartialFile(Entry())));
  // Same address and version, other bytes and checksum. Continuing from 1500 would join parts of
  // two archives.
  Publish(testing::GoodBundle());
  auto r = Fetch();
  ASSERT_TRUE(r->succeeded()) << r->error();
  // The last request had no Range, so the download began at byte 0.
  EXPECT_EQ(server.Ranges("/levels/bundle.tar").back(), "");
}

TEST(DownloadRequestTest, ReportsProgressAndCompletionFromItsThread) {
  LocalHttpServer server;
  testing::TempDir dir;
  server.Set("/f", {200, std::string(300000, 'z')});
  HttpTransfer::Options o;
  o.url = server.Url("/f");
  auto r = DownloadRequest::GetFile(o, dir / "f");
  r->Wait();
  ASSERT_TRUE(r->succeeded()) << r->error();
  EXPECT_FLOAT_EQ(r->progress(), 1.0f);
  EXPECT_EQ(fs::file_size(dir / "f"), 300000u);

  o.url = server.Url("/missing");
  auto missing = DownloadRequest::GetFile(o, dir / "g");
  missing->Wait();
  // A failed request is done too; success has to be asked for separately.
  EXPECT_TRUE(missing->isDone());
  EXPECT_NE(missing->error().find("HTTP 404"), std::string::npos) << missing->error();

  // Nobody listening: an error, not a hang.
  o.url = "http://127.0.0.1:1/none";
  auto refused = DownloadRequest::GetFile(o, dir / "h");
  refused->Wait();
  EXPECT_FALSE(refused->succeeded());
  EXPECT_FALSE(refused->error().empty());

  // Only the web.
  o.url = "file:///etc/passwd";
  // The address names a local file, and the request must end as failed rather than copy it.
  auto local = DownloadRequest::GetFile(o, dir / "i");
  local->Wait();
  EXPECT_FALSE(local->succeeded());
}

}  // namespace
}  // namespace sniper
