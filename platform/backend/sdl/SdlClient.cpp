/*
 * Runs the game in an SDL window with an OpenGL 3.3 core context, turning SDL events into input
 * and UI pointer events and drawing the world, the UI and the debug overlay. RunWindowed installs
 * the client as an engine system, then pumps events, runs an engine frame and waits, until a quit
 * or a limit. A null window_ marks a client that could not open: Find hides it, and the input,
 * drawing and pacing methods do nothing. Screen's cursor lock is shared with the game, and
 * ApplyRelativeMouse brings SDL's mouse mode in line with it. GL work needs the context current,
 * so Draw and the destructor make it so first.
 */
#include "platform/backend/sdl/SdlClient.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/audio/AudioSystem.h"
#include "platform/backend/sdl/AlsaQuiet.h"
#include "platform/backend/sdl/DriverPin.h"
#include "platform/backend/sdl/Screenshot.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchPad.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UISystem.h"

namespace sniper {

namespace {

// Takes a counter reading or the difference of two; the tick length depends on the machine.
double Seconds(uint64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

double Now() { return Seconds(SDL_GetPerformanceCounter()); }

// Sleeps coarsely, then waits out the last couple of milliseconds, which
// SDL_Delay would overshoot.
void SleepFor(double seconds) {
  if (seconds <= 0) return;
  const double end = Now() + seconds;
  while (true) {
    // The end time is fixed up front, so an inexact sleep is made good on the next turn. With 10
    // ms left it asks for 8 ms, then spins on zero delays, which only yield, through the last 2
    // ms.
    const double left = end - Now();
    if (left <= 0) break;
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.002) * 1000.0));
    else SDL_Delay(0);
  }
}

}  // namespace

// A variable set to nothing counts as unset. Naming a driver in SDL_VIDEODRIVER is enough without
// a display server. True does not promise that a window will open.
bool DisplayAvailable() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(var);
    if (v && *v) return true;
  }
  return false;
}

SdlClient::SdlClient(const ClientOptions& options) : options_(options) {}

// With a window already open this returns the same client and ignores the new options. After a
// failed try the system is still on the engine, so the next call opens that one again instead of
// adding a second. The error is set when null is returned.
SdlClient* SdlClient::Install(Engine& engine, const ClientOptions& options, std::string& error) {
  SdlClient* client = engine.GetSystem<SdlClient>();
  if (client && client->window_) return client;
  if (!client) client = engine.AddSystem<SdlClient>(options);
  // The services the client feeds exist before any frame: a system added
  // while the engine walks its systems would pull the list from under it.
  RenderWorld::Get();
  InputSystem::Get();
  UISystem::Get();
  AudioSystem::Get();
  // A client left by a failed try still holds the options of that try.
  client->options_ = options;
  if (!client->Open(error)) return nullptr;  // the system stays, inert, on the engine
  return client;
}

SdlClient* SdlClient::Find() {
  Engine* e = Engine::Current();
  SdlClient* c = e ? e->GetSystem<SdlClient>() : nullptr;
  return c && c->window_ ? c : nullptr;
}

const FrameCounters& SdlClient::counters() const {
  // Static, so the reference stays valid when there is no renderer to ask.
  static const FrameCounters none;
  return renderer_ ? renderer_->counters() : none;
}

// The window, the context and both renderers are required: a failure there sets the error, undoes
// the window and leaves window_ null so Install can try again. The overlay, controllers and sound
// are optional and their failure does not stop the game. The subsystem flags survive a failed try,
// so each subsystem is started once and quit once.
bool SdlClient::Open(std::string& error) {
  // A fullscreen window stays up when it loses the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (!sdlVideo_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("SDL video: ") + SDL_GetError();
      return false;
    }
    sdlVideo_ = true;
  }
  // SDL reads these when it makes the window and the context, so they must be set before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options_.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(options_.width, 1), std::max(options_.height, 1), flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  DriverPin::PinLoadedDrivers();
  // The version query below asks the current context.
  SDL_GL_MakeCurrent(window_, context_);
  // epoxy packs the version as major times ten plus minor: 33 is 3.3, and 21 is reported as 2.1.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    return false;
  }
  renderer_ = std::make_unique<GlRenderer>();
  ui_ = std::make_unique<UiRenderer>(options_.assetsDir);
  // If the renderer fails, the UI's Init is not run and the error is the renderer's. Both objects
  // go before the context that their GL objects belong to.
  if (!renderer_->Init(error) || !ui_->Init(error)) {
    renderer_.reset();
    ui_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    return false;
  }
  overlay_ = std::make_unique<DebugOverlay>();
  std::string overlayError;
  if (!overlay_->Init(window_, context_, overlayError)) {
    Log::Warning(overlayError);
    // From here on a null overlay_ means there is none, and its users test for that.
    overlay_.reset();
  }

  if (!sdlPad_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) sdlPad_ = true;  // devices arrive as events
  if (options_.audio) {
    AlsaQuiet::SilenceErrorLines();
    if (!sdlAudio_ && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) sdlAudio_ = true;
    std::string audioError;
    if (sdlAudio_ && !audio_.Open(AudioSystem::Get(), audioError))
      Log::Info("no sound device (" + audioError + "); playing silently");
  }
  float ddpi = 0;
  // When SDL knows no density, Screen keeps the value it has.
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
  // Pages open in the system browser only on a desktop the player sees; the
  // offscreen and dummy drivers (tests, screenshots) have none.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string videoDriver = driver ? driver : "";
  if (videoDriver != "offscreen" && videoDriver != "dummy") {
    Application::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    // The destructor removes the opener only if this client set it.
    urlOpener_ = true;
  }
  UpdateSize();
  // Draw measures its first frame time from here.
  lastDrawTicks_ = SDL_GetPerformanceCounter();
  return true;
}

// Tears down in dependency order: sound and controllers before their subsystems, then the objects
// that own GL resources while the context is current, then the context, the window and SDL itself.
// After a failed Open the null context and window skip their steps.
SdlClient::~SdlClient() {
  if (urlOpener_) Application::SetUrlOpener(nullptr);
  audio_.Close();
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  controllers_.clear();
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    overlay_.reset();
    ui_.reset();
    renderer_.reset();
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  if (relativeOn_) SDL_SetRelativeMouseMode(SDL_FALSE);
  if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (sdlPad_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlClient::ToggleFullscreen() {
  if (!window_) return;
  // The desktop fullscreen flag is several bits, one of them shared with plain fullscreen, so the
  // whole mask is compared.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdateSize();
}

// Pauses by setting the time scale to 0 and remembers the old one: at 0.5, losing the focus stores
// 0.5 and gaining it puts 0.5 back. If the game has set another non-zero scale meanwhile, that one
// stays.
void SdlClient::PauseForFocus(bool focused) {
  if (focused) {
    // Only a pause of ours is undone: the game's own pause stays.
    if (focusPaused_ && Time::timeScale() == 0.0f) Time::SetTimeScale(scaleBeforeFocusLoss_);
    focusPaused_ = false;
    return;
  }
  // A negative setting turns the focus pause off. A second loss without a gain must not store the
  // 0 set by the first.
  if (options_.pauseUnfocusedFromBuildIndex < 0 || focusPaused_) return;
  const int index = SceneManager::Instance().GetActiveScene().buildIndex;
  // With a setting of 2, scenes 0 and 1 run on unfocused, while scene 2 and one with a negative
  // index pause.
  if (index >= 0 && index < options_.pauseUnfocusedFromBuildIndex) return;
  if (Time::timeScale() == 0.0f) return;
  scaleBeforeFocusLoss_ = Time::timeScale();
  Time::SetTimeScale(0.0f);
  focusPaused_ = true;
}

void SdlClient::ApplyScreenSleep() {
  // SDL is called only when the setting changes, though Draw comes here each frame.
  if (screenSleep_ == Screen::sleepTimeout) return;
  screenSleep_ = Screen::sleepTimeout;
  if (screenSleep_ == Screen::kNeverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

// Keeps two sizes: the window's in the units of mouse events, and the drawable's in pixels, which
// can be larger on a high-density display, such as 2560 for a window 1280 wide. The drawable is at
// least 1 by 1, so later sizes and ratios have no zero.
void SdlClient::UpdateSize() {
  if (!window_) return;
  SDL_GetWindowSize(window_, &windowW_, &windowH_);
  SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
  drawableW_ = std::max(drawableW_, 1);
  drawableH_ = std::max(drawableH_, 1);
  if (Screen::width() != drawableW_ || Screen::height() != drawableH_) Screen::SetSize(drawableW_, drawableH_);
  RenderWorld::Get().SetScreenSize(drawableW_, drawableH_);
}

void SdlClient::SetMouseLook(bool on) {
  mouseLook_ = on;
  // Must come before ApplyRelativeMouse, which reads mouseLook_ back from Screen and would
  // otherwise undo the change.
  Screen::SetCursorLocked(on);
  ApplyRelativeMouse();
}

// The mouse is relative while the game has the cursor locked or the right button is held, so
// letting go of that button during mouse look changes nothing. SDL is called only when the wanted
// mode differs from the one in effect.
void SdlClient::ApplyRelativeMouse() {
  mouseLook_ = Screen::cursorLocked();
  const bool want = mouseLook_ || rightHeld_;
  if (want == relativeOn_ || !window_) return;
  SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
  relativeOn_ = want;
}

// Takes the device index that an added event carries, not the instance id used on removal.
// Joysticks for which SDL has no controller mapping are passed over.
void SdlClient::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
    controllers_.push_back(c);
    Log::Info(std::string("game controller connected: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
  }
}

// For a focus loss, after which the releases of held keys and buttons may not reach this window.
// The UI is sent an Up at the mouse's position so that a press or drag ends. Screen's cursor lock
// is not touched, so mouse look is still on when the player returns.
void SdlClient::LetGoOfEverything() {
  InputSystem::Get().ReleaseAll();
  if (leftDown_) {
    PointerInput up;
    up.pointerId = 0;
    up.action = PointerInput::Action::Up;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    up.position = WindowToScreen(static_cast<float>(x), static_cast<float>(y), windowW_, windowH_, drawableW_, drawableH_);
    UISystem::Get().QueuePointer(up);
  }
  leftDown_ = false;
  leftToGame_ = false;
  rightHeld_ = false;
  ApplyRelativeMouse();
}

void SdlClient::HandleMouseButton(const SDL_MouseButtonEvent& b, bool down) {
  // SDL also makes mouse events out of touches; those are not mouse clicks.
  if (b.which == SDL_TOUCH_MOUSEID) return;
  const int button = MouseButtonFromSdl(b.button);
  if (button < 0) return;
  InputSystem& input = InputSystem::Get();
  const Vec2 pos = WindowToScreen(static_cast<float>(b.x), static_cast<float>(b.y), windowW_, windowH_, drawableW_, drawableH_);
  if (button == 0) {
    // The left button is a finger on the on-screen controls; a press that
    // lands on no UI is the game's mouse button (shooting), not both.
    UISystem& ui = UISystem::Get();
    PointerInput p;
    p.pointerId = 0;
    p.position = pos;
    p.button = InputButton::Left;
    if (down) {
      // While the mouse looks every click fires; otherwise a click on no UI
      // or on the invisible look pad (a thumb's area on a phone) is the
      // game's, and it takes the mouse for looking.
      GameObject* hit = relativeOn_ ? nullptr : ui.Raycast(pos);
      // Decided at the press and kept until the release, so the side that got the press also gets
      // the release, wherever the pointer is by then.
      leftToGame_ = relativeOn_ || !hit || hit->GetComponent<TouchPad>();
      leftDown_ = true;
      if (leftToGame_) {
        input.MouseButton(0, true);
        SetMouseLook(true);
      } else {
        p.action = PointerInput::Action::Down;
        ui.QueuePointer(p);
      }
    } else {
      // After LetGoOfEverything has ended the press, a late release finds leftDown_ false and is
      // not sent again.
      if (leftDown_ && !leftToGame_) {
        p.action = PointerInput::Action::Up;
        ui.QueuePointer(p);
      }
      if (leftToGame_) input.MouseButton(0, false);
      leftDown_ = false;
      leftToGame_ = false;
    }
    return;
  }
  input.MouseButton(button, down);
  // Button 1 is the right one: besides reaching the game, it makes the mouse relative for as long
  // as it is held.
  if (button == 1) {
    rightHeld_ = down;
    ApplyRelativeMouse();
  }
}

// Goes by the key's physical place, not its letter. False when the key has no KeyCode or the
// bindings have no such button.
bool SdlClient::BoundTo(const char* button, SDL_Scancode code) {
  const std::optional<KeyCode> key = KeyFromScancode(code);
  const ButtonBinding* b = key ? InputSystem::Get().bindings().FindButton(button) : nullptr;
  return b && std::find(b->keys.begin(), b->keys.end(), *key) != b->keys.end();
}

void SdlClient::HandleEvent(const SDL_Event& e) {
  // The window's own keys, bound like every other in the bindings file.
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    const SDL_Scancode code = e.key.keysym.scancode;
    if (overlay_ && BoundTo(kDebugOverlayButton, code)) overlay_->Toggle();
    if (BoundTo(kFullscreenButton, code)) ToggleFullscreen();
    // Escape gives the mouse back (and, bound to Pause, pauses).
    if (BoundTo(kCancelButton, code)) SetMouseLook(false);
  }
  // What the overlay claims does not reach the game. The window's keys come first, so the overlay
  // can still be toggled off while it takes the keyboard.
  if (overlay_ && overlay_->ProcessEvent(e)) return;
  InputSystem& input = InputSystem::Get();
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != SDL_GetWindowID(window_)) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          LetGoOfEverything();
          PauseForFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: PauseForFocus(true); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Repeats of a held key are not new presses.
      if (e.key.repeat) break;
      if (auto k = KeyFromScancode(e.key.keysym.scancode)) {
        if (e.type == SDL_KEYDOWN) input.KeyDown(*k);
        else input.KeyUp(*k);
      }
      break;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const float sx = windowW_ > 0 ? static_cast<float>(drawableW_) / static_cast<float>(windowW_) : 1.0f;
      const float sy = windowH_ > 0 ? static_cast<float>(drawableH_) / static_cast<float>(windowH_) : 1.0f;
      // Motion is scaled from window units to pixels and y is flipped, since SDL's grows
      // downwards. With 2 pixels to the unit, a move of (3, 4) becomes (6, -8).
      input.MouseMove(static_cast<float>(e.motion.xrel) * sx, -static_cast<float>(e.motion.yrel) * sy);
      if (relativeOn_) break;  // the pointer stays put while looking
      const Vec2 pos = WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), windowW_, windowH_,
                                      drawableW_, drawableH_);
      input.MousePosition(pos.x, pos.y);
      if (leftDown_) {
        PointerInput p;
        p.pointerId = 0;
        p.position = pos;
        p.action = PointerInput::Action::Move;
        UISystem::Get().QueuePointer(p);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleMouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL: {
      float dy = e.wheel.preciseY;
      // Undoes the system's reversed scrolling, so turning the wheel one way has the same sign on
      // every setup.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
      input.MouseWheel(dy);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      // Here the event carries an instance id. It finds nothing if the device was never opened as
      // a controller.
      SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which);
      if (c) {
        std::erase(controllers_, c);
        SDL_GameControllerClose(c);
      }
      // A button held on the lost pad would send no release. This also lets go of keys held on the
      // keyboard.
      input.ReleaseAll();
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      // Axes without a counterpart in the engine are dropped, as are such buttons below.
      if (auto a = PadAxisFromSdl(static_cast<SDL_GameControllerAxis>(e.caxis.axis)))
        input.GamepadAxis(*a, PadAxisValue(*a, e.caxis.value));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto b = PadButtonFromSdl(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
        input.GamepadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default:
      break;
  }
}

void SdlClient::PumpEvents() {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

// Takes the events that came since RunWindowed last pumped, then brings the sizes and the mouse
// mode up to date.
void SdlClient::PollInput() {
  if (!window_) return;
  PumpEvents();
  UpdateSize();
  ApplyRelativeMouse();  // the game may have let the mouse go (a dialog opened)
}

void SdlClient::Draw() {
  // Once the frame limit is reached or a quit is asked for, nothing more is drawn, read back or
  // mixed here.
  if (!window_ || finished_ || quit_) return;
  SDL_GL_MakeCurrent(window_, context_);
  UpdateSize();
  ApplyScreenSleep();
  const int w = drawableW_, h = drawableH_;

  // Vertical sync as the quality level says, and never while frames run
  // unpaced (screenshots, benchmarks).
  const int interval = options_.pace && QualitySettings::current().vSyncCount > 0 ? 1 : 0;
  // Any positive vSyncCount gives an interval of 1; SDL is told only when it changes.
  if (interval != swapInterval_) {
    SDL_GL_SetSwapInterval(interval);
    swapInterval_ = interval;
  }

  // The UI is laid out first: its world-space canvases are drawn inside the
  // main camera's view, the overlay canvases over the finished frame.
  UISystem* ui = UISystem::Find();
  const UIDrawList* uiList = nullptr;
  if (ui) {
    // The controls' looks as this frame's updates left them.
    ui->RefreshControls();
    uiList = &ui->BuildDrawList();
  }
  renderer_->SetMainViewOverlay([&](const Mat4& viewProjection) {
    if (uiList) ui_->DrawWorld(*uiList, viewProjection, renderer_->textures());
  });
  renderer_->RenderWorldFrame(RenderWorld::Get(), w, h);
  renderer_->SetMainViewOverlay(nullptr);  // it holds this frame's list
  if (uiList) ui_->Draw(*uiList, w, h, renderer_->textures());

  const uint64_t ticks = SDL_GetPerformanceCounter();
  const double frame = Seconds(ticks - lastDrawTicks_);
  lastDrawTicks_ = ticks;
  // Moves a tenth of the way to the new time, with long stalls cut to half a second: from 0.016, a
  // 2 second hitch gives 0.016 + 0.484 * 0.1, about 0.064.
  smoothFrame_ += (std::min(frame, 0.5) - smoothFrame_) * 0.1;
  if (overlay_ && overlay_->visible()) {
    OverlayStats s;
    s.frameSeconds = smoothFrame_;
    s.uiDrawCalls = ui_->drawCalls();
    s.drawCalls = renderer_->counters().drawCalls + s.uiDrawCalls;
    s.triangles = renderer_->counters().triangles;
    s.cameras = renderer_->counters().cameras;
    s.shadowCasters = renderer_->counters().shadowCasters;
    s.culled = RenderWorld::Get().stats().culled;
    s.width = w;
    s.height = h;
    overlay_->Draw(s);
  }

  ++framesDrawn_;
  // A limit of 0 or less means no limit; with 3, the third frame drawn is the last.
  const bool last = options_.frames > 0 && framesDrawn_ >= options_.frames;
  // Read before the swap, after which the back buffer's content is undefined. The debug overlay is
  // already in the picture if it is visible.
  if (keepFrames_ || (last && !options_.screenshot.empty())) ReadFramebuffer(w, h, lastFrame_);
  if (last && !options_.screenshot.empty()) {
    std::string error;
    if (!WritePng(options_.screenshot, w, h, lastFrame_, error)) {
      Log::Error("screenshot: " + error);
      std::fprintf(stderr, "sniper: %s\n", error.c_str());
      screenshotFailed_ = true;
    }
  }
  if (last) finished_ = true;

  // Topped up before the swap, which may block for vertical sync.
  if (audio_.isOpen())
    if (AudioSystem* a = AudioSystem::Find()) audio_.Pump(*a);

  SDL_GL_SwapWindow(window_);
  // At 60 frames a second this is every ten seconds.
  if (framesDrawn_ % 600 == 0) renderer_->Collect();
}

void SdlClient::EndFrame() {
  // Waits here only when both flags are set. RunWindowed's own loop waits after the engine's frame
  // and looks at pace alone.
  if (!window_ || !options_.pace || !options_.paceInEndFrame) return;
  SleepFor(pacer_.WaitAfterFrame(Now(), Application::targetFrameRate()));
}

// Returns 1 when the window could not be opened or the screenshot could not be written, otherwise
// 0.
int RunWindowed(Engine& engine, const ClientOptions& options) {
  std::string error;
  SdlClient* client = SdlClient::Install(engine, options, error);
  if (!client) {
    std::fprintf(stderr, "sniper: %s\n", error.c_str());
    return 1;
  }
  const double start = Now();
  double last = start;
  // The first frame has no earlier one to measure, so it takes the fixed step or the target rate's
  // interval.
  double dt = options.fixedStep > 0 ? options.fixedStep : FramePacer::IntervalFor(Application::targetFrameRate());
  while (true) {
    client->PumpEvents();
    if (client->quitRequested() || Application::isQuitRequested()) break;
    if (options.beforeFrame) options.beforeFrame(dt);
    engine.Frame(dt);
    // Asked again after the frame, which may itself have set any of these, so that leaving does
    // not wait out the pacing.
    if (client->finished() || client->quitRequested() || Application::isQuitRequested()) break;
    double now = Now();
    // Negative means no time limit; 0 stops after one frame.
    if (options.seconds >= 0 && now - start >= options.seconds) break;
    if (options.pace) {
      SleepFor(client->pacer().WaitAfterFrame(now, Application::targetFrameRate()));
      now = Now();
    }
    // Measured after the wait, so it spans the whole turn: 6 ms of work and 10 ms of waiting give
    // 0.016. A fixed step ignores the clock, and game time then advances by the same amount each
    // frame however long it took.
    dt = options.fixedStep > 0 ? options.fixedStep : now - last;
    last = now;
  }
  return client->screenshotFailed() ? 1 : 0;
}

}  // namespace sniper
