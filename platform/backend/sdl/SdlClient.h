#pragma once
// The windowed client: the only code that talks to SDL2 and OpenGL. As an
// engine system it
//   - PollInput: turns SDL events into the input and UI packages (keyboard,
//     mouse, game controllers; the left mouse button is touch pointer 0 on
//     the on-screen controls; relative mouse look while the right button is
//     held or the game asks for it), and tells the UI and cameras the
//     window's size;
//   - Draw: renders the world and the UI, the F3 debug overlay, feeds the
//     sound device, writes the screenshot of the last frame when asked, and
//     presents the frame.
// RunWindowed drives the engine with real frame times and paces the frames;
// when a scenario drives the frames instead, the client only draws.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/ClientOptions.h"
#include "platform/backend/sdl/DebugOverlay.h"
#include "platform/backend/sdl/FramePacer.h"
#include "platform/backend/sdl/GlRenderer.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/UiRenderer.h"
#include "platform/core/Engine.h"

namespace sniper {

class SdlClient final : public EngineSystem {
 public:
  // Opens the window and an OpenGL 3.3 core context on the engine. Install
  // it before the other services: systems run in the order they were added,
  // and the events the client reads at the start of a frame then reach the
  // input and UI packages in that same frame. Null with the reason when no
  // window or context can be made (no display, no GL).
  static SdlClient* Install(Engine& engine, const ClientOptions& options, std::string& error);
  // The current engine's client, or null.
  static SdlClient* Find();

  ~SdlClient() override;
  const char* SystemName() const override { return "SdlClient"; }
  static constexpr SystemSlot kSlot = SystemSlot::Client;
  SystemSlot Slot() const override { return kSlot; }
  void PollInput() override;
  void Draw() override;
  void EndFrame() override;

  // Reads every waiting SDL event. RunWindowed calls it just before each
  // frame so input lands in that frame whatever order the systems run in.
  void PumpEvents();

  // The window was closed (or the run was interrupted).
  bool quitRequested() const { return quit_; }
  // Every asked-for frame is drawn (and the screenshot written, or failed).
  bool finished() const { return finished_; }
  bool screenshotFailed() const { return screenshotFailed_; }
  int framesDrawn() const { return framesDrawn_; }

  // Relative mouse look whether or not the right button is held.
  // Holds the mouse for looking (relative mode), or lets it go.
  void SetMouseLook(bool on);
  // Named buttons the window answers itself (bindings file).
  static constexpr const char* kFullscreenButton = "Toggle Fullscreen";
  static constexpr const char* kDebugOverlayButton = "Debug Overlay";
  static constexpr const char* kCancelButton = "Cancel";
  bool mouseLook() const { return mouseLook_; }

  int width() const { return drawableW_; }
  int height() const { return drawableH_; }
  // The pixels of the last drawn frame, RGBA bottom row first.
  const std::vector<uint8_t>& lastFrame() const { return lastFrame_; }
  // Keep a copy of every frame's pixels in lastFrame() (tests).
  void SetKeepFrames(bool on) { keepFrames_ = on; }
  void SetPauseUnfocusedFromBuildIndex(int index) { options_.pauseUnfocusedFromBuildIndex = index; }

  const FrameCounters& counters() const;
  int uiDrawCalls() const { return ui_ ? ui_->drawCalls() : 0; }
  // Null until the window is open.
  DebugOverlay* overlay() { return overlay_.get(); }
  const ClientOptions& options() const { return options_; }
  FramePacer& pacer() { return pacer_; }
  bool audioOpen() const { return audio_.isOpen(); }

  // For the constructor through Engine::AddSystem; use Install.
  explicit SdlClient(const ClientOptions& options);

 private:
  bool Open(std::string& error);
  void UpdateSize();
  void HandleEvent(const SDL_Event& e);
  void HandleMouseButton(const SDL_MouseButtonEvent& b, bool down);
  void ApplyRelativeMouse();
  // The key is one of that named button's keys in the bindings.
  static bool BoundTo(const char* button, SDL_Scancode code);
  void OpenController(int deviceIndex);
  void LetGoOfEverything();
  void ToggleFullscreen();
  void PauseForFocus(bool focused);
  void ApplyScreenSleep();

  ClientOptions options_;
  bool focusPaused_ = false;     // scaled time stopped because the window lost the focus
  float scaleBeforeFocusLoss_ = 1.0f;
  int screenSleep_ = 0;          // the Screen::sleepTimeout last applied (0: none yet)
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdlVideo_ = false, sdlPad_ = false, sdlAudio_ = false;
  // Made after the GL context and freed before it.
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<DebugOverlay> overlay_;
  SdlAudio audio_;
  FramePacer pacer_;
  std::vector<SDL_GameController*> controllers_;

  int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
  int swapInterval_ = -2;  // unknown until first set
  bool quit_ = false;
  bool finished_ = false;
  bool screenshotFailed_ = false;
  bool mouseLook_ = false;
  bool rightHeld_ = false;
  bool leftDown_ = false;       // pointer 0 is down on the UI
  bool leftToGame_ = false;     // the left press went to the game, not the UI
  bool relativeOn_ = false;
  bool urlOpener_ = false;  // this client installed the system browser as the URL opener
  bool keepFrames_ = false;
  int framesDrawn_ = 0;
  double smoothFrame_ = 1.0 / 60.0;
  uint64_t lastDrawTicks_ = 0;
  std::vector<uint8_t> lastFrame_;
};

// Runs the engine in the window until it is closed, the game quits, or the
// asked-for frames or seconds are over. Installs the client when the engine
// has none. Returns the exit status: 0, or 1 when the window cannot open or
// the screenshot cannot be written (the reason is printed on stderr).
int RunWindowed(Engine& engine, const ClientOptions& options);

// Whether a windowing system is reachable: $DISPLAY, $WAYLAND_DISPLAY or
// $SDL_VIDEODRIVER is set.
bool DisplayAvailable();

}  // namespace sniper
