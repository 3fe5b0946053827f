/*
 * Empties the statics and the save before a menu test starts, turns level downloads off and points
 * their cache at a temporary folder, so that tests which load scenes and look objects up by path
 * do not meet leftovers of the test before.
 */
#pragma once
// The real menu scenes ("_Splash", "Main", "MenuReload") on a fresh engine
// and an empty in-memory save.
#include "levels/LoadAssetBundles.h"
#include "menus/BackClick.h"
#include "menus/GenericPopup.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "save/Constants.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

inline constexpr const char* kLists = "Menu/Panels/";
// A page holds five levels and the level names count from 1, so n = 7 gives Page 1 and Level 8.
inline std::string LevelButton(const char* list, int n) {
  return std::string(kLists) + list + "/Strip/Viewport/Content/Page " + std::to_string(n / 5) + "/Level " +
         std::to_string(n + 1);
}

class MenuTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PlayerPrefs::DeleteAll();
    MenuReturn::isNextSniper = MenuReturn::isNextAssult = false;
    Constants::IsSceneChanging = false;
    LoadAssetBundles::offline = true;
    LoadAssetBundles::configuredUrl.clear();
    LoadAssetBundles::cacheRoot = cache.path();
    std::string error;
    ASSERT_TRUE(engine->scenes().ReadBuildList(error)) << error;
  }
  void TearDown() override {
    LoadAssetBundles::offline = false;
    LoadAssetBundles::cacheRoot.clear();
    EngineFixture::TearDown();
  }
  // A failed ASSERT leaves only this helper; the calling test goes on.
  void Load(const char* scene) {
    std::string error;
    ASSERT_TRUE(engine->scenes().LoadSceneNow(scene, &error)) << error;
    Frames(1);
  }
  // A path that is not found counts as inactive, so false does not prove that the object exists.
  bool Active(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    return go && go->activeInHierarchy();
  }
  GameObject* Object(const std::string& path) { return GameObject::Find(path); }

  TempDir cache;
};

}  // namespace sniper::test
