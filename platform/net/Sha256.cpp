#include "platform/net/Sha256.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace sniper {

namespace {
EVP_MD_CTX* Ctx(void* p) { return static_cast<EVP_MD_CTX*>(p); }
}  // namespace

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
  if (!ctx_ || EVP_DigestInit_ex(Ctx(ctx_), EVP_sha256(), nullptr) != 1) throw std::runtime_error("SHA-256 unavailable");
}

Sha256::~Sha256() { EVP_MD_CTX_free(Ctx(ctx_)); }

void Sha256::Update(const void* data, size_t size) {
  if (size) EVP_DigestUpdate(Ctx(ctx_), data, size);
}

std::string Sha256::FinishHex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(Ctx(ctx_), digest, &length);
  EVP_DigestInit_ex(Ctx(ctx_), EVP_sha256(), nullptr);
  static const char* kDigits = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kDigits[digest[i] >> 4]);
    hex.push_back(kDigits[digest[i] & 15]);
  }
  return hex;
}

std::string Sha256::OfBytes(const void* data, size_t size) {
  Sha256 h;
  h.Update(data, size);
  return h.FinishHex();
}

bool Sha256::OfFile(const std::string& path, std::string& hex, std::string& error) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) {
    error = "cannot read '" + path + "'";
    return false;
  }
  Sha256 h;
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[1 << 16]);
  size_t n;
  while ((n = std::fread(buffer.get(), 1, 1 << 16, f.get())) > 0) h.Update(buffer.get(), n);
  if (std::ferror(f.get())) {
    error = "read error in '" + path + "'";
    return false;
  }
  hex = h.FinishHex();
  return true;
}

std::string Sha256::ParseHex(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  std::string hex;
  while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])) && hex.size() < 65)
    hex.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++]))));
  if (hex.size() != 64) return {};
  if (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) return {};
  return hex;
}

}  // namespace sniper
