#pragma once
// The real splash scene with its ad manager on a fresh engine, an empty
// in-memory save and the house network at its default settings.
#include <string>

#include "ads/AdsManager.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Analytics.h"
#include "platform/services/MainThreadDispatcher.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "save/SaveKeys.h"
#include "tests/menus/MenuFixture.h"

namespace sniper::test {

class AdsTest : public MenuTest {
 protected:
  void SetUp() override {
    AdNetwork::defaultSettings = AdNetworkSettings();
    AdNetwork::defaultSettings.latency = 0.1f;
    MenuTest::SetUp();
    MainThreadDispatcher::Get();  // as the app has it: the SDK's main-thread executor
    Analytics::ClearRecent();
  }
  void TearDown() override {
    MenuTest::TearDown();
    AdNetwork::defaultSettings = AdNetworkSettings();
  }
  AdsManager* Ads() { return AdsManager::Instance(); }
  AdNetwork& Network() { return AdNetwork::Get(); }
  AdPartnerSource& Source(const char* name) {
    AdPartnerSource* s = Network().FindSource(name);
    SNIPER_ASSERT(s != nullptr, "no such partner source");
    return *s;
  }
  void Press(const std::string& path) {
    GameObject* go = Object(path);
    ASSERT_NE(go, nullptr) << path;
    ASSERT_TRUE(go->activeInHierarchy()) << path;
    go->GetComponent<Button>()->Press();
  }
  int EventCount(const std::string& name) {
    int n = 0;
    for (const AnalyticsEvent& e : Analytics::Recent()) n += e.name == name;
    return n;
  }
  std::string ActiveScene() { return engine->scenes().GetActiveScene().name; }
};

}  // namespace sniper::test
