// Play in the window recorded through the client's device feed and replayed
// headless: SDL events (keys, mouse motion, a tap on an on-screen button, a
// press over no UI) pushed into SDL's queue as the window system would
// deliver them, at uneven frame lengths, must read the same in every frame
// of the replay.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/backend/headless/ReplayRecorder.h"
#include "platform/backend/headless/ScenarioFile.h"
#include "platform/backend/headless/ScenarioRunner.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "tests/backend_sdl/SdlTestSupport.h"

namespace sniper::test {
namespace {

// Writes what the game reads of the input each frame as a log line.
class InputProbe : public Behaviour {
 public:
  int clicks = 0;
  void Update() override {
    InputSystem& in = InputSystem::Get();
    const Vec2 d = in.mouseDelta();
    const Vec2 p = in.mousePosition();
    Log::Info(Str("probe frame ", Time::frameCount(), " dt ", Time::unscaledDeltaTime(), " W ", in.GetKey(KeyCode::W),
                  " D ", in.GetKeyDown(KeyCode::D), " mouse ", d.x, ",", d.y, " at ", p.x, ",", p.y, " lmb ",
                  in.GetMouseButton(0), " clicks ", clicks));
  }
  static void Reflect(TypeBuilder<InputProbe>& t) { t.Field("clicks", &InputProbe::clicks); }
};
SNIPER_COMPONENT(InputProbe)

// A canvas laid out for 1920x1080 with a button in the bottom-left corner
// (100 px square on the 640x360 window) that counts its clicks on the probe.
InputProbe* BuildWorld() {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  GameObject* button = GameObject::Create("Button");
  button->transform()->SetParent(canvas->transform(), false);
  auto* rt = button->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->anchoredPosition = {150, 150};
  rt->sizeDelta = {300, 300};
  button->AddComponent<Image>()->color = Color(1, 1, 1);
  auto* probe = GameObject::Create("Probe")->AddComponent<InputProbe>();
  button->AddComponent<Button>()->onClick.AddListener([probe] { ++probe->clicks; });
  return probe;
}

std::vector<std::string> ProbeLines(const LogRecorder& log) {
  std::vector<std::string> out;
  for (const LogLine& l : log.lines())
    if (l.text.rfind("probe ", 0) == 0) out.push_back(l.text);
  return out;
}

class ReplayTest : public SdlFixture {
 protected:
  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
  static void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    Push(e);
  }
  static void Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    Push(e);
  }
  static void Mouse(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = 1;
    Push(e);
  }
};

TEST_F(ReplayTest, WindowInputRecordedThroughTheClientReplaysFrameForFrameHeadless) {
  TempDir dir;
  const std::string file = dir.File("play.json");
  PreferenceStore storeA;
  PlayerPrefs::SetStore(&storeA);
  OPEN_CLIENT_OR_SKIP();
  InputSystem::Get();
  UISystem::Get();
  auto* rec = engine->AddSystem<ReplayRecorder>(file, 1234, true);
  rec->Begin("");
  InputProbe* probe = BuildWorld();

  // What the window system delivers before each frame, by frame index.
  auto deliver = [](int frame) {
    switch (frame) {
      case 2: Key(SDL_SCANCODE_W, true); break;
      case 3:  // several motions in one frame: summed as the input system sums them
        Motion(300, 200, 3, -1);
        Motion(301, 202, 1, 2);
        Motion(305, 199, -7, 5);
        break;
      case 4: Key(SDL_SCANCODE_D, true); Key(SDL_SCANCODE_D, false); break;  // down and up between two polls
      case 5: Mouse(true, 50, 360 - 50); break;  // on the button (window y runs down)
      case 6: Motion(55, 360 - 52, 5, -2); break;  // a drag on it
      case 7: Mouse(false, 55, 360 - 52); break;
      case 8: Mouse(true, 400, 100); break;  // over no UI: the game's mouse button
      case 10: Mouse(false, 400, 100); Key(SDL_SCANCODE_W, false); break;
      default: break;
    }
  };
  const int kFrames = 12;
  for (int f = 1; f <= kFrames; ++f) {
    deliver(f);
    const double dt = 0.011 + 0.0037 * f;  // a display's uneven frames
    rec->FrameTime(dt);
    engine->Frame(dt);
  }
  ASSERT_EQ(probe->clicks, 1) << "the tap on the button did not click it";
  const std::vector<std::string> played = ProbeLines(*log);
  ASSERT_EQ(played.size(), static_cast<size_t>(kFrames));
  std::string error;
  ASSERT_TRUE(rec->Finish({}, error)) << error;

  ScenarioFile replay;
  ASSERT_TRUE(ScenarioFile::Read(file, replay, error)) << error;
  EXPECT_TRUE(replay.recorded);
  EXPECT_EQ(replay.screenWidth, 640);
  EXPECT_EQ(replay.screenHeight, 360);
  ASSERT_EQ(replay.frameTimes.size(), static_cast<size_t>(kFrames));
  EXPECT_EQ(replay.frameTimes[4], 0.011 + 0.0037 * 5);
  // Frame by frame: the stamp is the frame whose poll read the event.
  auto has = [&](const Json& step) {
    for (const ScenarioStep& s : replay.steps)
      if (s.body == step) return true;
    return false;
  };
  EXPECT_TRUE(has({{"frame", 2}, {"key", "W"}, {"down", true}}));
  EXPECT_TRUE(has({{"frame", 3}, {"mouse_move", {-3.0, -6.0}}})) << "three motions of one frame are one step";
  EXPECT_TRUE(has({{"frame", 4}, {"key", "D"}, {"down", false}}));
  EXPECT_TRUE(has({{"frame", 5}, {"pointer", 0}, {"action", "down"}, {"position", {50.0, 50.0}}, {"button", 0}}));
  EXPECT_TRUE(has({{"frame", 8}, {"mouse_button", 0}, {"down", true}}));
  EXPECT_TRUE(has({{"frame", 10}, {"key", "W"}, {"down", false}}));

  // The replay: a headless engine with the same world and no window.
  log.reset();
  engine.reset();
  PlayerPrefs::SetStore(nullptr);
  PreferenceStore storeB;
  PlayerPrefs::SetStore(&storeB);
  EngineConfig cfg;
  cfg.assetsDir = std::string(SNIPER_SOURCE_DIR) + "/assets";
  cfg.seed = 1234;
  cfg.quietLog = true;
  engine = std::make_unique<Engine>(cfg);
  log = std::make_unique<LogRecorder>();
  InputSystem::Get();
  UISystem::Get();
  InputProbe* again = BuildWorld();
  std::ostringstream out;
  int status = 0;
  {
    ScenarioRunner runner(*engine, ScenarioHooks{}, out);
    status = runner.Run(replay);
  }
  EXPECT_EQ(status, 0) << out.str();
  EXPECT_EQ(again->clicks, 1);
  EXPECT_EQ(ProbeLines(*log), played);
  PlayerPrefs::SetStore(nullptr);
}

}  // namespace
}  // namespace sniper::test
