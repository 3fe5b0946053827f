// UI drawing over the world and SDL events routed into the input and UI
// packages. Events are pushed into SDL's own queue, as the window system
// would deliver them, and read by the client's poll.
#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "tests/backend_sdl/SdlTestSupport.h"

namespace sniper::test {
namespace {

class UiInputTest : public SdlFixture {
 protected:
  // A canvas laid out for 1920x1080: on the 640x360 window one canvas unit is a third of a pixel.
  GameObject* MakeCanvas() {
    GameObject* go = Make("Canvas");
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>();
    go->AddComponent<CanvasScaler>();
    return go;
  }
  GameObject* MakeImage(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                        const Color& color) {
    GameObject* go = Make(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    go->AddComponent<Image>()->color = color;
    return go;
  }
  // SDL window coordinates: from the top-left corner.
  static void PushButton(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = 1;
    SDL_PushEvent(&e);
  }
  static void PushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  }
};

TEST_F(UiInputTest, ImagesAreClippedFilledAndFadedOnTheWindow) {
  OPEN_CLIENT_OR_SKIP();
  GameObject* canvas = MakeCanvas();
  // A viewport of 600x300 units (200x100 px) with content three times its size.
  GameObject* viewport = MakeImage("Viewport", canvas, {0.5f, 0.5f}, {0, 0}, {600, 300}, Color(0, 0, 0, 0));
  viewport->AddComponent<RectMask2D>();
  MakeImage("Content", viewport, {0.5f, 0.5f}, {0, 0}, {1800, 900}, Color(0, 1, 0));
  // Half of a bar in the top-left corner.
  GameObject* bar = MakeImage("Bar", canvas, {0, 1}, {300, -60}, {600, 60}, Color(1, 1, 1));
  auto* img = bar->GetComponent<Image>();
  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Horizontal;
  img->fillAmount = 0.5f;
  // A faded panel in the bottom-right corner.
  GameObject* faded = MakeImage("Faded", canvas, {1, 0}, {-150, 150}, {300, 300}, Color(1, 1, 1));
  faded->AddComponent<CanvasGroup>()->alpha = 0.5f;

  Pixels p = Render();
  ASSERT_EQ(p.width, 640);
  EXPECT_TRUE(Near(p.At(320, 180), {0, 1, 0}));
  EXPECT_TRUE(Near(p.At(320 + 110, 180), {0, 0, 0})) << "content drawn outside its viewport";
  EXPECT_TRUE(Near(p.At(320, 180 + 60), {0, 0, 0})) << "content drawn outside its viewport";
  EXPECT_TRUE(Near(p.At(50, 340), {1, 1, 1}));
  EXPECT_TRUE(Near(p.At(150, 340), {0, 0, 0})) << "the bar is not cut at its fill amount";
  EXPECT_TRUE(Near(p.At(590, 50), {0.5f, 0.5f, 0.5f}, 0.03f)) << "the group's alpha is not applied";
}

TEST_F(UiInputTest, LeftButtonTapsTheUiAndOtherwiseReachesTheGame) {
  OPEN_CLIENT_OR_SKIP();
  GameObject* canvas = MakeCanvas();
  GameObject* go = MakeImage("Button", canvas, {0, 0}, {150, 150}, {300, 300}, Color(1, 1, 1));  // 100 px square, bottom-left
  int clicks = 0;
  go->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  InputSystem& input = InputSystem::Get();
  Render();

  PushButton(SDL_BUTTON_LEFT, true, 50, 360 - 50);  // window y runs down
  Render();
  EXPECT_FALSE(input.GetMouseButton(0)) << "a tap on the UI also fired the game's mouse button";
  PushButton(SDL_BUTTON_LEFT, false, 50, 360 - 50);
  Render();
  EXPECT_EQ(clicks, 1);

  PushButton(SDL_BUTTON_LEFT, true, 400, 100);  // over no UI
  Render();
  EXPECT_TRUE(input.GetMouseButton(0));
  PushButton(SDL_BUTTON_LEFT, false, 400, 100);
  Render();
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_EQ(clicks, 1);

  PushKey(SDL_SCANCODE_W, true);
  Render();
  EXPECT_TRUE(input.GetKey(KeyCode::W));
  PushKey(SDL_SCANCODE_W, false);
  Render();
  EXPECT_FALSE(input.GetKey(KeyCode::W));
}

TEST_F(UiInputTest, DebugOverlayTogglesWithF3AndDrawsOverTheFrame) {
  OPEN_CLIENT_OR_SKIP();
  ASSERT_NE(client->overlay(), nullptr);
  MakeCamera({0, 0, -5});
  const Pixels plain = Render();
  PushKey(SDL_SCANCODE_F3, true);
  PushKey(SDL_SCANCODE_F3, false);
  const Pixels shown = Render(2);
  EXPECT_TRUE(client->overlay()->visible());
  // The "Frame" window sits at the top-left; the empty scene is black there.
  const int changed = shown.Count(10, 300, 200, 350, [](const Vec3& c) { return c.x + c.y + c.z > 0.1f; });
  EXPECT_EQ(plain.Count(10, 300, 200, 350, [](const Vec3& c) { return c.x + c.y + c.z > 0.1f; }), 0);
  EXPECT_GT(changed, 500);
}

}  // namespace
}  // namespace sniper::test
