#pragma once
// Size-class pool for game objects and components: no per-allocation header,
// and objects of one size sit side by side, so a tick pass walks dense memory.
// Main thread only, like everything that creates scene objects.
#include <cstddef>

namespace sniper {

class SmallObjectPool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* p, std::size_t size);
  // Bytes handed out and not yet freed (pooled blocks at their class size).
  static std::size_t BytesInUse();
  // Bytes the pool took from the heap in chunks.
  static std::size_t ReservedBytes();
  static constexpr std::size_t kMaxPooled = 1024;  // larger blocks go to the heap
};

}  // namespace sniper
