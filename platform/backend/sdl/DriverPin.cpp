/*
 * Walks the process's loaded modules and reopens the graphics driver's own with a flag that
 * forbids unloading; without AddressSanitizer the function does nothing.
 */
#include "platform/backend/sdl/DriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define SNIPER_PIN_DRIVERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SNIPER_PIN_DRIVERS 1
#endif
#endif

namespace sniper {

void DriverPin::PinLoadedDrivers() {
#ifdef SNIPER_PIN_DRIVERS
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium"))) {
          // Already loaded: this only marks it never to be unloaded.
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        // Zero lets the walk go on, so later modules are looked at too.
        return 0;
      },
      nullptr);
#endif
}

}  // namespace sniper
