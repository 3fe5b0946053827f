// Desktop conventions of the window: scaled time stops while the window is
// out of focus during a level (and only then), and F11 toggles full screen.
#include <SDL.h>

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "tests/backend_sdl/SdlTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

class WindowFocus : public SdlFixture {
 protected:
  // The demo scene, at its place in the build list.
  int LoadDemo() {
    std::string error;
    EXPECT_TRUE(engine->scenes().ReadBuildList(error)) << error;
    EXPECT_TRUE(engine->scenes().LoadSceneNow("Demo", &error)) << error;
    return engine->scenes().GetActiveScene().buildIndex;
  }
  void Focus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    engine->Frame(frameStep);
  }
};

TEST_F(WindowFocus, ScaledTimeStopsOutOfFocusInALevelOnly) {
  options.pauseUnfocusedFromBuildIndex = 2;
  OPEN_CLIENT_OR_SKIP();
  const int demo = LoadDemo();
  ASSERT_GE(demo, 2);
  // From the first gameplay index on, the scene counts as a level.
  struct Case {
    int from;
    float scale;
    bool pauses;
  } cases[] = {{demo + 1, 1.0f, false}, {demo, 1.0f, true}, {demo, 0.5f, true}, {-1, 1.0f, false}};
  for (const Case& c : cases) {
    client->SetPauseUnfocusedFromBuildIndex(c.from);
    engine->Frame(frameStep);
    Time::SetTimeScale(c.scale);
    Focus(false);
    EXPECT_EQ(Time::timeScale(), c.pauses ? 0.0f : c.scale) << c.from;
    Focus(true);
    EXPECT_EQ(Time::timeScale(), c.scale) << c.from;
  }
  // The game's own pause outlives the focus coming back.
  client->SetPauseUnfocusedFromBuildIndex(2);
  Time::SetTimeScale(0.0f);
  Focus(false);
  Focus(true);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Time::SetTimeScale(1.0f);
}

TEST_F(WindowFocus, F11TogglesFullScreen) {
  OPEN_CLIENT_OR_SKIP();
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  auto full = [&] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP; };
  const bool before = full();
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&e);
  }
  engine->Frame(frameStep);
  EXPECT_NE(full(), before);
}

}  // namespace
}  // namespace sniper::test
