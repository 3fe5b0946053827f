#pragma once
// The window every drawing benchmark plays in: Mesa's offscreen driver, no
// sound, 1280x720, hidden and unpaced, with the software rasterizer's threads
// limited to the CPUs the benchmark was pinned to.
#include <sched.h>

#include <cstdlib>
#include <string>

#include "platform/backend/sdl/SdlClient.h"
#include "platform/core/Engine.h"

namespace sniper::bench {

inline void UseOffscreenDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // an explicit driver (x11 under Xvfb) wins
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Mesa's software rasterizer starts a thread per CPU of the machine; under
  // taskset it should use the CPUs it was given.
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0)
    setenv("LP_NUM_THREADS", std::to_string(CPU_COUNT(&cpus)).c_str(), 0);
}

// Null (with the reason in `error`) when no window can be opened.
inline SdlClient* InstallOffscreenClient(Engine& engine, const std::string& assetsDir, std::string& error) {
  UseOffscreenDrivers();
  ClientOptions options;
  options.width = 1280;
  options.height = 720;
  options.hidden = true;
  options.pace = false;
  options.audio = false;
  options.assetsDir = assetsDir;
  return SdlClient::Install(engine, options, error);
}

}  // namespace sniper::bench
