#pragma once
// Programmer errors: a broken invariant stops the program with a message.
#include <string>

namespace sniper {
[[noreturn]] void AssertFailed(const char* expr, const std::string& message, const char* file, int line);
}

#define SNIPER_ASSERT(cond, msg)                                        \
  do {                                                                  \
    if (!(cond)) ::sniper::AssertFailed(#cond, (msg), __FILE__, __LINE__); \
  } while (0)
