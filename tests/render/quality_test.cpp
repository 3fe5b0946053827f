/*
 * Checks the engine's static quality level and the scene's current render settings. Level changes
 * go through static calls, so a listener added in a test records each one, and the engine fixture
 * supplies the log that out-of-range requests write to. The fog tests add two settings components
 * and switch one off, showing that the current settings follow which component is enabled.
 */
#include <gtest/gtest.h>

#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

class QualityTest : public EngineFixture {};

TEST_F(QualityTest, SetAndReadLevelWithListeners) {
  EXPECT_EQ(QualitySettings::names(),
            (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  std::vector<int> heard;
  int id = QualitySettings::AddListener([&](int level) { heard.push_back(level); });

  QualitySettings::SetQualityLevel(5, true);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  EXPECT_EQ(QualitySettings::current().name, "Ultra");
  EXPECT_EQ(QualitySettings::antiAliasing(), 8);

  // Without the expensive changes, anti-aliasing waits for a later call that applies them.
  QualitySettings::SetQualityLevel(3, false);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
  EXPECT_EQ(QualitySettings::antiAliasing(), 8);
  EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 40.0f);
  QualitySettings::SetQualityLevel(3, true);
  EXPECT_EQ(QualitySettings::antiAliasing(), 2);

  // The request is clamped to the top level, 5, and logged; the listener hears 5, the level
  // applied, not 9.
  QualitySettings::SetQualityLevel(9);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  EXPECT_TRUE(log->ContainsSubstring("level 9 is outside 0..5"));
  QualitySettings::DecreaseLevel();
  EXPECT_EQ(heard, (std::vector<int>{5, 3, 5, 4}));  // the repeat of level 3 is no change

  QualitySettings::RemoveListener(id);
  QualitySettings::SetQualityLevel(0);
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(QualityTest, EachEngineStartsAtTheDefaultLevel) {
  QualitySettings::SetQualityLevel(0);
  // The old engine is destroyed first; a plain assignment would build the new one while the old
  // still lived.
  engine.reset();
  engine = std::make_unique<Engine>();
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::defaultLevel);
}

TEST_F(QualityTest, LatestEnabledRenderSettingsIsCurrent) {
  EXPECT_FALSE(RenderSettings::Environment().fog);
  auto* a = Make("A")->AddComponent<RenderSettings>();
  a->fog = true;
  a->fogMode = FogMode::Linear;
  a->fogStartDistance = 10;
  a->fogEndDistance = 110;
  auto* b = Make("B")->AddComponent<RenderSettings>();
  EXPECT_EQ(RenderSettings::current(), b);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(RenderSettings::current(), a);
  // Linear fog from 10 to 110: (60 - 10) / 100 = 0.5, while distance 5 lies before the start and
  // clamps to 0.
  EXPECT_FLOAT_EQ(RenderSettings::Environment().FogAmount(60), 0.5f);
  EXPECT_FLOAT_EQ(RenderSettings::Environment().FogAmount(5), 0.0f);
}

}  // namespace
}  // namespace sniper::test
