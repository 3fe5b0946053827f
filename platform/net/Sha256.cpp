/*
 * Computes SHA-256 digests as 64 lower-case hex digits, from data passed in pieces, from one
 * buffer or from a file, and reads published digests into the same form. The web build uses the
 * hashing state written out here; other builds pass the same calls to OpenSSL, with ctx_ holding
 * either one untyped. Update adds bytes to the current message, and FinishHex returns its digest
 * and begins a new message, so one object can serve several in turn. Because both sides are lower
 * case, callers compare digests as plain strings.
 */
#include "platform/net/Sha256.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#if !defined(__EMSCRIPTEN__)
#include <openssl/evp.h>
#endif

namespace sniper {

namespace {
constexpr const char* kHexDigits = "0123456789abcdef";
}  // namespace

#if defined(__EMSCRIPTEN__)
// The web build has no OpenSSL: SHA-256 as FIPS 180-4 describes it.
namespace {
// Between calls `used` stays below 64, since a full block is compressed at once; Finish relies on
// that for its padding.
struct Sha256State {
  uint32_t h[8];
  unsigned char block[64];
  size_t used = 0;      // bytes waiting in `block`
  uint64_t length = 0;  // bytes hashed in all

  Sha256State() { Reset(); }
  void Reset() {
    static constexpr uint32_t kInit[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(h, kInit, sizeof h);
    used = 0;
    length = 0;
  }
  // n must lie between 1 and 31: with 0 the left shift would be by 32, which is undefined for a
  // 32-bit value.
  static uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
  // Mixes one 64-byte block into h. The block's 16 big-endian words are stretched to 64, one for
  // each round, and the result is added to the old h, so each block depends on all before it.
  void Compress(const unsigned char* p) {
    static constexpr uint32_t k[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
      w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 | uint32_t(p[4 * i + 2]) << 8 | p[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
      const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
      const uint32_t t1 = hh + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
      const uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      hh = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += hh;
  }
  void Update(const unsigned char* p, size_t n) {
    length += n;
    while (n > 0) {
      // Takes what fits in the block: with 60 bytes waiting and 10 arriving, 4 complete the block
      // and 6 start the next.
      const size_t take = std::min(n, sizeof block - used);
      std::memcpy(block + used, p, take);
      used += take, p += take, n -= take;
      if (used == sizeof block) {
        Compress(block);
        used = 0;
      }
    }
  }
  void Finish(unsigned char out[32]) {
    // Saved before padding, because the Update calls below also advance `length`, and the digest
    // must carry the message's own size.
    const uint64_t bits = length * 8;
    const unsigned char one = 0x80, zero = 0;
    // The padding is 0x80, then zeros up to byte 56, then the 8-byte length. A 3-byte message gets
    // 52 zeros and fills one block; with 60 bytes waiting, 3 zeros finish that block and 56 more
    // lead up to the length in the next.
    Update(&one, 1);
    while (used != 56) Update(&zero, 1);
    unsigned char tail[8];
    // Most significant byte first: a 3-byte message has 24 bits, giving seven zero bytes and 0x18.
    for (int i = 0; i < 8; ++i) tail[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    Update(tail, 8);
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<unsigned char>(h[i] >> (24 - 8 * j));
    Reset();
  }
};
Sha256State* State(void* p) { return static_cast<Sha256State*>(p); }
}  // namespace

Sha256::Sha256() : ctx_(new Sha256State) {}

Sha256::~Sha256() { delete State(ctx_); }

void Sha256::Update(const void* data, size_t size) {
  if (size) State(ctx_)->Update(static_cast<const unsigned char*>(data), size);
}

std::string Sha256::FinishHex() {
  unsigned char digest[32];
  State(ctx_)->Finish(digest);
  std::string hex;
  hex.reserve(64);
  for (unsigned char byte : digest) {
    // High half first: the byte 0xa5 becomes "a5".
    hex.push_back(kHexDigits[byte >> 4]);
    hex.push_back(kHexDigits[byte & 15]);
  }
  return hex;
}

#else
namespace {
EVP_MD_CTX* Ctx(void* p) { return static_cast<EVP_MD_CTX*>(p); }
}  // namespace

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
  // Thrown inside a download job, this ends up as the request's error text, since
  // DownloadRequest::Run catches it.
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
  // A finalised context takes no more data until it is initialised again; HttpTransfer depends on
  // this reset to start a digest over.
  EVP_DigestInit_ex(Ctx(ctx_), EVP_sha256(), nullptr);
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHexDigits[digest[i] >> 4]);
    hex.push_back(kHexDigits[digest[i] & 15]);
  }
  return hex;
}
#endif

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
  // fread returns 0 both at the end of the file and on an error; without this test the digest of a
  // truncated read would pass as the file's.
  if (std::ferror(f.get())) {
    error = "read error in '" + path + "'";
    return false;
  }
  hex = h.FinishHex();
  return true;
}

// Accepts a bare digest or one followed by white space and more text, such as a file name;
// anything else gives an empty string.
std::string Sha256::ParseHex(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  std::string hex;
  // Up to 65 digits are collected, so a run that is too long fails the length test instead of
  // being cut to 64.
  while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])) && hex.size() < 65)
    hex.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++]))));
  if (hex.size() != 64) return {};
  if (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) return {};
  return hex;
}

}  // namespace sniper
