// The demo scene through the whole client: scene file, renderer, UI text and
// the PNG screenshot, read back from the file.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "platform/backend/sdl/DemoWalker.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/backend_sdl/SdlTestSupport.h"

namespace sniper::test {
namespace {

bool Red(const Vec3& c) { return c.x > 0.25f && c.x > 2.0f * c.y && c.x > 2.0f * c.z; }
bool Bright(const Vec3& c) { return c.x > 0.85f && c.y > 0.85f && c.z > 0.85f; }

class DemoTest : public SdlFixture {
 protected:
  void LoadDemo() {
    std::string error;
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Demo", &error)) << error;
  }
  // Height in pixels of everything red: only the first figure wears red.
  static int RedHeight(const Pixels& p) {
    int lo = p.height, hi = -1;
    for (int y = 0; y < p.height; ++y)
      if (p.Count(0, y, p.width, y + 1, Red) > 0) {
        lo = std::min(lo, y);
        hi = std::max(hi, y);
      }
    return hi >= lo ? hi - lo + 1 : 0;
  }
};

TEST_F(DemoTest, ScreenshotShowsSkyFigureAndHudText) {
  TempDir dir;
  options.screenshot = dir.File("demo.png");
  options.frames = 4;
  OPEN_CLIENT_OR_SKIP();
  LoadDemo();
  for (int i = 0; i < options.frames; ++i) engine->Frame(frameStep);
  ASSERT_TRUE(client->finished());
  ASSERT_FALSE(client->screenshotFailed());

  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load(options.screenshot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(data, nullptr) << stbi_failure_reason();
  ASSERT_EQ(w, options.width);
  ASSERT_EQ(h, options.height);
  Pixels png;  // back to bottom-first rows, as screen points count
  png.width = w;
  png.height = h;
  png.rgba.resize(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c)
        png.rgba[(static_cast<size_t>(y) * w + x) * 4 + c] = c < 3 ? data[(static_cast<size_t>(h - 1 - y) * w + x) * 3 + c] : 255;
  stbi_image_free(data);

  // Sky colour along the top (a snowflake or two may cross it).
  const Color sky = RenderSettings::Environment().skyColor;
  const int skyPixels = png.Count(w / 3, h - 3, 2 * w / 3, h, [&](const Vec3& c) { return Near(c, {sky.r, sky.g, sky.b}, 0.02f); });
  EXPECT_GE(skyPixels, (w / 3) * 3 * 9 / 10);

  // The red jacket where the first figure stands.
  const Vec2 torso = ScreenOf(GameObject::Find("Figure 1/Torso")->transform()->position());
  EXPECT_GE(png.Count(static_cast<int>(torso.x) - 1, static_cast<int>(torso.y) - 1, static_cast<int>(torso.x) + 2,
                      static_cast<int>(torso.y) + 2, Red), 8);

  // The title's glyphs: bright pixels over part of its dark panel, neither none nor a filled box.
  const Rect r = GameObject::Find("HUD/Title Panel/Title")->GetComponent<RectTransform>()->GetScreenRect();
  const int area = static_cast<int>(r.width) * static_cast<int>(r.height);
  const int ink = png.Count(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.xMax()), static_cast<int>(r.yMax()), Bright);
  EXPECT_GT(ink, area / 30);
  EXPECT_LT(ink, area / 2);
}

TEST_F(DemoTest, NarrowerFieldOfViewMagnifiesTheFigure) {
  OPEN_CLIENT_OR_SKIP();
  LoadDemo();
  // The walker sets the view every frame; the test sets it itself.
  GameObject::Find("Player")->GetComponent<DemoWalker>()->SetEnabled(false);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  cam->fieldOfView = 60;
  const int wide = RedHeight(Render(2));
  cam->fieldOfView = 20;
  const int narrow = RedHeight(Render());
  ASSERT_GT(wide, 8);
  // Sizes on screen go with 1 / tan(fov / 2): tan(30°) / tan(10°) is about 3.27.
  const float ratio = static_cast<float>(narrow) / static_cast<float>(wide);
  EXPECT_GT(ratio, 2.8f);
  EXPECT_LT(ratio, 3.8f);
}

TEST_F(DemoTest, HudTextChangesShowNextFrame) {
  OPEN_CLIENT_OR_SKIP();
  LoadDemo();
  GameObject* title = GameObject::Find("HUD/Title Panel/Title");
  const Rect r = title->GetComponent<RectTransform>()->GetScreenRect();
  auto ink = [&](const Pixels& p) {
    return p.Count(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.xMax()), static_cast<int>(r.yMax()), Bright);
  };
  const int before = ink(Render());
  title->GetComponent<Text>()->text = "";
  const int empty = ink(Render());
  title->GetComponent<Text>()->text = "SNIPER";
  const int shorter = ink(Render());
  EXPECT_GT(before, 0);
  EXPECT_EQ(empty, 0);
  EXPECT_GT(shorter, 0);
  EXPECT_LT(shorter, before);
}

}  // namespace
}  // namespace sniper::test
