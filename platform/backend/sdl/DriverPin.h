#pragma once
// Keeps the OpenGL driver's modules loaded until the process ends, in
// sanitizer builds only. Mesa unloads its DRI driver when the display closes;
// the leak check at exit then finds the blocks that the driver's globals
// still held with no module around them, and reports them as ours. Pinned,
// the driver's memory stays reachable and the leak check stays on for
// everything else (tests/lsan.supp lists what the driver itself leaks).
namespace sniper {

class DriverPin {
 public:
  // Call once a GL context exists (the driver is loaded by then).
  static void PinLoadedDrivers();
};

}  // namespace sniper
