// The one scope overlay of every gameplay scene (prefabs/ui/ScopeOverlay),
// under a canvas laid out like the scenes' (1920x1080, half width, half
// height): on a 16:9, a 20:9 and a 4:3 screen the lens is round and as tall
// as the screen, and black covers the rest of it.
#include <gtest/gtest.h>

#include <string>

#include "app/GameSetup.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

class ScopeOverlayTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    InstallServices(*engine);
  }
  void TearDown() override {
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    EngineFixture::TearDown();
  }
  Rect ScreenRectOf(GameObject* overlay, const std::string& path) {
    Transform* t = overlay->transform()->Find(path);
    SNIPER_ASSERT(t != nullptr, "no such part of the overlay");
    return t->gameObject()->GetComponent<RectTransform>()->GetScreenRect();
  }
};

TEST_F(ScopeOverlayTest, TheLensIsRoundAndTheRestBlackAtEveryScreenShape) {
  GameObject* canvas = Make("Controls");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = Vec2(1920, 1080);
  scaler->matchWidthOrHeight = 0.5f;
  std::string error;
  auto prefab = Assets::Load<Prefab>("prefabs/ui/ScopeOverlay", &error);
  ASSERT_TRUE(prefab) << error;
  GameObject* overlay = Instantiate(prefab, canvas->transform());
  ASSERT_NE(overlay, nullptr);

  struct Shape {
    const char* what;
    int w, h;
  };
  for (const Shape& s : {Shape{"16:9", 1280, 720}, Shape{"20:9", 2400, 1080}, Shape{"4:3", 1024, 768}}) {
    SCOPED_TRACE(s.what);
    Screen::SetSize(s.w, s.h);
    Frames(2);
    const Rect lens = ScreenRectOf(overlay, "Lens");
    EXPECT_NEAR(lens.width, lens.height, 1.0f) << "an oval lens";
    EXPECT_NEAR(lens.height, s.h, 1.0f);
    EXPECT_NEAR(lens.center().x, s.w / 2.0f, 1.0f);
    const Rect left = ScreenRectOf(overlay, "Lens/Left Bar");
    const Rect right = ScreenRectOf(overlay, "Lens/Right Bar");
    EXPECT_LE(left.xMin(), 0.0f);
    EXPECT_NEAR(left.xMax(), lens.xMin(), 1.0f);
    EXPECT_GE(right.xMax(), static_cast<float>(s.w));
    EXPECT_NEAR(right.xMin(), lens.xMax(), 1.0f);
    EXPECT_NEAR(left.height, s.h, 1.0f);
  }
}

}  // namespace
}  // namespace sniper::test
