/*
 * Starts a seeded engine for each test, records what gets logged, and provides a scratch folder.
 * The recorder's sink captures the recorder's own address, so the recorder must stay where it is
 * until its destructor removes that sink.
 */
#include "tests/support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sniper::test {

LogRecorder::LogRecorder() {
  sink_ = Log::AddSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}

LogRecorder::~LogRecorder() { Log::RemoveSink(sink_); }

bool LogRecorder::Contains(const std::string& exact) const { return Count(exact) > 0; }

bool LogRecorder::ContainsSubstring(const std::string& part) const {
  for (auto& l : lines_)
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

int LogRecorder::Count(const std::string& exact) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.text == exact) ++n;
  return n;
}

void EngineFixture::SetUp() {
  EngineConfig cfg;
  cfg.assetsDir = std::string(SNIPER_SOURCE_DIR) + "/assets";
  cfg.seed = 1234;
  cfg.quietLog = std::getenv("SNIPER_TEST_VERBOSE") == nullptr;
  engine = std::make_unique<Engine>(cfg);
  log = std::make_unique<LogRecorder>();
}

void EngineFixture::TearDown() {
  // The recorder goes first, so its sink is removed while the engine still exists.
  log.reset();
  engine.reset();
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "sniper-test-XXXXXX").string();
  // mkdtemp fills in the six X characters inside tmpl's own buffer and returns null on failure.
  char* p = mkdtemp(tmpl.data());
  path_ = p ? p : tmpl;
}

TempDir::~TempDir() {
  // With an error code, remove_all reports failure without throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& content) const {
  std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
  std::ofstream(File(name), std::ios::binary) << content;
}

}  // namespace sniper::test
