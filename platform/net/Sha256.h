#pragma once
// SHA-256 digests (OpenSSL's libcrypto), as lower-case hexadecimal.
#include <cstddef>
#include <string>

namespace sniper {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(const void* data, size_t size);
  // The digest of everything updated so far; the object starts over after it.
  std::string FinishHex();

  static std::string OfBytes(const void* data, size_t size);
  // False (with a reason) when the file cannot be read.
  static bool OfFile(const std::string& path, std::string& hex, std::string& error);
  // A published checksum: 64 hexadecimal digits, optionally followed by
  // white space and a file name (the form sha256sum prints). Lower-cased;
  // empty when the text holds no such digest.
  static std::string ParseHex(const std::string& text);

 private:
  void* ctx_;  // EVP_MD_CTX
};

}  // namespace sniper
