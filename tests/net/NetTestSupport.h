/*
 * Gives each test its own disk folder and whole-file reads and writes in binary mode, so archive
 * bytes and digests stay exact.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace sniper::testing {

// A fresh folder under /tmp, removed with the fixture.
class TempDir {
 public:
  TempDir() {
    // mkdtemp fills in the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/sniper_net_XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TempDir() {
    // With an error code remove_all reports failure without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace sniper::testing
