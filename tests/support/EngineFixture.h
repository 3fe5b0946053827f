#pragma once
// Shared test fixture: a fresh engine per test with a fixed frame step and
// seed, a recording log listener, and helpers to advance the clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace sniper::test {

struct LogLine {
  LogLevel level;
  std::string text;
};

class LogRecorder {
 public:
  LogRecorder();
  ~LogRecorder();
  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(const std::string& exact) const;
  bool ContainsSubstring(const std::string& part) const;
  int Count(const std::string& exact) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int sink_;
};

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Frames of 1/60 s until `seconds` of scaled time have passed.
  void Advance(double seconds) { engine->RunFor(seconds, frameStep); }
  void Frames(int n) { engine->RunFrames(n, frameStep); }
  GameObject* Make(const std::string& name = "Object") { return GameObject::Create(name); }

  double frameStep = 1.0 / 60.0;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<LogRecorder> log;
};

// A temporary folder removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& content) const;

 private:
  std::string path_;
};

}  // namespace sniper::test
