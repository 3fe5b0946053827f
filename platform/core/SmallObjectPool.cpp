#include "platform/core/SmallObjectPool.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace sniper {
namespace {

constexpr std::size_t kGranule = 8;
constexpr std::size_t kClasses = SmallObjectPool::kMaxPooled / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeNode {
  FreeNode* next;
};

struct SizeClass {
  FreeNode* free = nullptr;
  char* cursor = nullptr;
  char* end = nullptr;
};

struct PoolState {
  // Indexed by block size in granules, so slot 0 stays unused.
  SizeClass classes[kClasses + 1];
  std::vector<void*> chunks;  // kept for the life of the program
  std::size_t inUse = 0;
};

PoolState& State() {
  static PoolState* s = new PoolState();  // never destroyed: objects may be freed during static teardown
  return *s;
}

}  // namespace

void* SmallObjectPool::Allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (size > kMaxPooled) {
    void* p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
  }
  std::size_t cls = (size + kGranule - 1) / kGranule;
  SizeClass& c = State().classes[cls];
  State().inUse += cls * kGranule;
  if (c.free) {
    FreeNode* n = c.free;
    c.free = n->next;
    return n;
  }
  std::size_t bytes = cls * kGranule;
  // Compared as a distance: a class with no chunk yet has null pointers,
  // and null plus an offset is undefined.
  if (!c.cursor || static_cast<std::size_t>(c.end - c.cursor) < bytes) {
    char* chunk = static_cast<char*>(std::malloc(kChunkBytes));
    if (!chunk) throw std::bad_alloc();
    State().chunks.push_back(chunk);
    c.cursor = chunk;
    c.end = chunk + kChunkBytes;
  }
  void* p = c.cursor;
  c.cursor += bytes;
  return p;
}

void SmallObjectPool::Free(void* p, std::size_t size) {
  if (!p) return;
  if (size == 0) size = 1;
  if (size > kMaxPooled) {
    std::free(p);
    return;
  }
  std::size_t cls = (size + kGranule - 1) / kGranule;
  SizeClass& c = State().classes[cls];
  State().inUse -= cls * kGranule;
  // The link overwrites the freed block's first bytes, so the list needs no memory of its own.
  auto* n = static_cast<FreeNode*>(p);
  n->next = c.free;
  c.free = n;
}

std::size_t SmallObjectPool::BytesInUse() { return State().inUse; }
std::size_t SmallObjectPool::ReservedBytes() { return State().chunks.size() * kChunkBytes; }

}  // namespace sniper
