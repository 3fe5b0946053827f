/*
 * Prints a failed check to stderr and flushes it before aborting, so the message survives the
 * abort.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace sniper {
void AssertFailed(const char* expr, const std::string& message, const char* file, int line) {
  std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", message.c_str(), expr, file, line);
  std::fflush(stderr);
  std::abort();
}
}  // namespace sniper
