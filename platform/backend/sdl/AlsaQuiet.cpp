#include "platform/backend/sdl/AlsaQuiet.h"

#include <dlfcn.h>

namespace sniper {

namespace {
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);
}  // namespace

void AlsaQuiet::SilenceErrorLines() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  // Kept open for the run: the handler lives in this copy of the library.
  if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
}

}  // namespace sniper
