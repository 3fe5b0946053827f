// Input binding files from arbitrary bytes.
#include <cstdint>
#include <string>

#include "platform/input/InputBindings.h"

using namespace sniper;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built anew for each input, so bindings read from one file cannot affect how the next is
  // parsed.
  InputBindings bindings;
  (void)ParseBindingsText(std::string(reinterpret_cast<const char*>(data), size), "bindings.json", bindings);
  return 0;
}
