#pragma once
// The ALSA library prints its own error lines to stderr while SDL probes for
// a sound card; on a machine without one they are noise, and the client
// already says in one line of its own that it plays silently. Silencing them
// goes through the library's error handler, looked up at run time so the
// game neither links nor needs ALSA.
namespace sniper {

class AlsaQuiet {
 public:
  AlsaQuiet() = delete;
  // Before SDL opens its audio subsystem. Harmless without ALSA; the library
  // stays loaded, so SDL's own load of it finds the quiet handler in place.
  static void SilenceErrorLines();
};

}  // namespace sniper
