// A 50 MB level-content bundle over loopback: our download, verification
// and unpacking, against the same steps done by curl, sha256sum and tar on
// the same file from the same server.
//
//   build/release/bench/net/net_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/net/BundleRequest.h"
#include "tests/net/BundleBuilder.h"
#include "tests/net/LocalHttpServer.h"
#include "tests/net/NetTestSupport.h"

namespace sniper {
namespace {

namespace fs = std::filesystem;

// Both benchmarks fetch the archive built here, a tar held in memory and served over loopback with
// its checksum beside it.
struct Fixture {
  Fixture() {
    // 50 files of 1 MB that do not compress, and a scene.
    std::mt19937 rng(7);
    std::vector<testing::BundleEntry> files;
    files.push_back({testing::BundleEntry::File, "scenes/Sniper Night.json", R"({"objects": []})"});
    for (int i = 0; i < 50; ++i) {
      std::string data(1 << 20, '\0');
      // Fills four bytes at a time; 1 << 20 is a multiple of 4, so the last copy starts at 1048572
      // and ends exactly at the end of the string.
      for (size_t j = 0; j < data.size(); j += 4) {
        const uint32_t v = rng();
        std::memcpy(&data[j], &v, 4);
      }
      files.push_back({testing::BundleEntry::File, "textures/t" + std::to_string(i) + ".bin", std::move(data)});
    }
    // The manifest is computed from the files alone, so it goes into a copy of the list and does
    // not describe itself.
    std::vector<testing::BundleEntry> all = files;
    all.push_back({testing::BundleEntry::File, "manifest.json", testing::ManifestFor(files, {"Sniper Night"})});
    bytes = testing::WriteTar(all);
    server.Set("/bundle.tar", {200, bytes});
    server.Set("/bundle.tar.sha256", {200, testing::ChecksumText(bytes)});
  }
  std::string bytes;
  testing::LocalHttpServer server;
};

// Built on the first call and then shared, so the cost of generating 50 MB falls outside the
// manually timed spans.
Fixture& F() {
  static Fixture f;
  return f;
}

void BM_BundleDownloadVerifyUnpack(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state) {
    // A new cache directory each pass, so an earlier pass's bundle cannot be reused. It is made
    // before the clock starts and destroyed after the time is recorded.
    testing::TempDir cache;
    BundleRequestOptions o;
    o.url = f.server.Url("/bundle.tar");
    o.cacheRoot = cache.path();
    const auto start = std::chrono::steady_clock::now();
    auto r = BundleRequest::Get(o);
    // The clock stops only once the request has finished, so the whole of it is measured.
    r->Wait();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!r->succeeded()) state.SkipWithError(r->error().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bytes.size()));
}
BENCHMARK(BM_BundleDownloadVerifyUnpack)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void BM_CurlSha256sumTar(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state) {
    testing::TempDir dir;
    // The && chain stops at the first failing step, and -f makes curl fail on an HTTP error status
    // instead of saving the error page. The time includes starting the shell and the tools.
    const std::string cmd = "curl -s -f -o " + dir / "bundle.tar" + " " + f.server.Url("/bundle.tar") +
                            " && sha256sum " + dir / "bundle.tar" + " > /dev/null && mkdir " + dir / "x" +
                            " && tar -xf " + dir / "bundle.tar" + " -C " + dir / "x";
    const auto start = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (rc != 0) state.SkipWithError("curl, sha256sum or tar failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bytes.size()));
}
BENCHMARK(BM_CurlSha256sumTar)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace
}  // namespace sniper

BENCHMARK_MAIN();
