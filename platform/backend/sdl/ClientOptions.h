#pragma once
// How the windowed client runs.
#include <functional>
#include <string>

namespace sniper {

struct ClientOptions {
  int width = 1280;   // window pixels
  int height = 720;
  bool fullscreen = false;
  bool hidden = false;  // no visible window (tests, benchmarks)
  std::string title = "Sniper";
  std::string assetsDir = "assets";  // fonts are read from here
  // Written from the last of `frames` frames, after which the run ends.
  std::string screenshot;
  int frames = 0;        // frames to draw; 0 runs until quit
  double seconds = -1;   // real seconds to run; < 0 runs until quit
  // Sleep between frames to the target frame rate. RunWindowed paces its own
  // loop; when something else drives the frames (a scenario), the client
  // paces at the end of each frame instead.
  bool pace = true;
  bool paceInEndFrame = false;
  // Seconds of game time per frame for RunWindowed; 0 uses the real frame
  // time. Screenshots use a fixed step so they come out the same everywhere.
  double fixedStep = 0;
  bool audio = true;
  // While the window is out of focus, scaled time stops in scenes from this
  // build index on (the gameplay scenes; scenes from outside the build list
  // count too), and starts again when the focus comes back. < 0: never.
  int pauseUnfocusedFromBuildIndex = -1;
  // Told each frame's length just before RunWindowed runs the frame (a
  // recording keeps them, so a replay steps alike).
  std::function<void(double seconds)> beforeFrame;
};

}  // namespace sniper
