// Animator controller files from arbitrary bytes.
#include <cstdint>
#include <string>

#include "platform/anim/AnimatorController.h"

using namespace sniper;

// Result and error text are dropped because rejecting a file is a normal outcome; only a crash
// fails the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  (void)AnimatorController::FromText(std::string(reinterpret_cast<const char*>(data), size), "controller.json", error);
  return 0;
}
