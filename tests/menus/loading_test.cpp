// Scene loading and the level-content download: the progress texts, the
// menu reload, and the downloader against a server on 127.0.0.1.
#include <chrono>
#include <filesystem>
#include <thread>

#include "levels/LoadLevel.h"
#include "levels/Loading.h"
#include "platform/core/Reflection.h"
#include "platform/net/BundleRequest.h"
#include "platform/ui/Text.h"
#include "save/SaveKeys.h"
#include "tests/menus/MenuFixture.h"
#include "tests/net/BundleBuilder.h"
#include "tests/net/LocalHttpServer.h"

namespace sniper::test {
namespace {

namespace fs = std::filesystem;

TEST(LoadingText, PercentagesCutToFourCharacters) {
  struct Case {
    float progress;
    const char* text;
  } cases[] = {{0.0f, "0 %"},      {0.5f, "50 %"},    {0.375f, "37.5 %"}, {0.9f, "90 %"},  {1.0f, "100 %"},
               {0.1234f, "12.3 %"}, {0.125f, "12.5 %"}, {0.33333f, "33.3 %"}, {0.05f, "5 %"}, {0.999f, "99.9 %"},
               {0.0012345f, "0.12 %"}};
  // The number keeps at most four characters and the decimal point is one of them: 0.1234 is 12.34
  // and shows as 12.3, while 0.0012345 is 0.12345 and shows as 0.12. Whole values carry no point,
  // as in 50 or 100.
  for (const Case& c : cases) EXPECT_EQ(Loading::FormatProgress(c.progress), c.text) << c.progress;
}

// Adds nothing to MenuTest; it only gives these tests a suite name of their own.
class Reload : public MenuTest {};

TEST_F(Reload, NothingHappensInTheSplashScene) {
  SaveKeys::isConsentYes().Set(1);  // a returning player: no consent dialog holds the splash
  Load("_Splash");
  GameObject* go = Make("Reloader");
  go->AddComponent<LoadLevel>();
  Frames(1);
  Advance(2.9);
  EXPECT_EQ(engine->scenes().GetActiveScene().name, "_Splash");
  Advance(0.3);  // the splash's own hand-over, not LoadLevel's
  EXPECT_EQ(engine->scenes().GetActiveScene().name, "Main");
  // The save holds no downloaded state, so this is the line LoadLevel would have logged had it
  // acted here, as the first case of the next test shows.
  EXPECT_FALSE(log->Contains("AssetDownloaded_0"));
}

TEST_F(Reload, MenuReloadReturnsToMainAfterFiveSeconds) {
  struct Case {
    int downloaded;
    const char* line;
    bool notice;
  } cases[] = {{0, "AssetDownloaded_0", true}, {1, "AssetDownloaded_1 or_2", false}, {2, "AssetDownloaded_1 or_2", false}};
  for (const Case& c : cases) {
    SaveKeys::AssetDownloaded().Set(c.downloaded);
    // The last two cases expect the same line, so without the clear the third round would find the
    // line of the second before its own wait is over.
    log->Clear();
    Load("MenuReload");
    // 4.9 s stays short of the five seconds and the further 0.15 s passes them.
    Advance(4.9);
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "MenuReload");
    EXPECT_FALSE(log->Contains(c.line));
    Advance(0.15);
    EXPECT_TRUE(log->Contains(c.line)) << c.downloaded;
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "Main") << c.downloaded;
    // The notice shows until the menu replaces the scene at the end of the frame.
    Load("MenuReload");
    // Calling the step directly skips the wait and leaves the notice open to a check before the
    // next frame brings the menu.
    LoadLevel::Instance()->nextLevel();
    EXPECT_EQ(Active("Reload/Asset Notice"), c.notice) << c.downloaded;
    Frames(1);
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "Main");
  }
}

// The downloader of the main menu, 3 s after the menu starts.
class Download : public MenuTest {
 protected:
  // The base SetUp has to run first, because it turns downloads off and clears the address. Until
  // Publish is called the server has no bundle and answers 404.
  void SetUp() override {
    MenuTest::SetUp();
    LoadAssetBundles::offline = false;
    LoadAssetBundles::configuredUrl = server.Url("/content/bundle.tar");
  }
  // The checksum is made from the same bytes that are served, so a test with a bad bundle fails on
  // the contents and not on the checksum.
  void Publish(const std::string& bytes) {
    server.Set("/content/bundle.tar", {200, bytes});
    server.Set("/content/bundle.tar.sha256", {200, testing::ChecksumText(bytes)});
  }
  static std::string NightBundle() {
    std::vector<testing::BundleEntry> files = {
        {testing::BundleEntry::File, "scenes/Sniper Night.json", R"({"objects": [{"name": "Night Marker"}]})"}};
    std::vector<testing::BundleEntry> all = files;
    // The manifest is built from the list without itself, so it does not name its own entry.
    all.push_back({testing::BundleEntry::File, "manifest.json", testing::ManifestFor(files, {"Sniper Night"})});
    return testing::WriteTar(all);
  }
  // Frames until the request is done (it runs on its own thread).
  void UntilDone() {
    // Advance moves game time, but the request needs real time, hence the sleep. The loop gives up
    // after 500 rounds, about 5 s, without reporting anything; the expectations of the calling
    // test then fail instead. A downloader that is gone or has no request counts as done.
    for (int i = 0; i < 500; ++i) {
      LoadAssetBundles* d = LoadAssetBundles::Instance.Get();
      if (!d || !d->www || d->www->isDone()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Frames(1);
    }
    // The downloader needs some frames to act on the finished request, such as showing its dialog
    // or loading the next scene.
    Frames(3);
  }
  // Uses Instance without a check, so call it only when the downloader is known to exist.
  GameObject* Dialog() { return LoadAssetBundles::Instance.Get()->errorDownloadDb.Get(); }

  testing::LocalHttpServer server;
};

TEST_F(Download, AFailureShowsTheDialogAndARetryReloadsTheMenu) {
  Load("Main");
  Advance(3.1);
  LoadAssetBundles* d = LoadAssetBundles::Instance.Get();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->gameObject()->activeSelf());
  UntilDone();
  EXPECT_TRUE(Dialog()->activeSelf());
  EXPECT_TRUE(log->ContainsSubstring("WWW download had an error: HTTP 404"));
  EXPECT_NE(d->errorText.Get()->text.find("HTTP 404"), std::string::npos);
  // A failed download leaves the state at 0, which is what allows the retry below.
  EXPECT_EQ(SaveKeys::AssetDownloaded().Get(), 0);
  EXPECT_EQ(engine->scenes().GetActiveScene().name, "Main");

  // The bundle appears on the server only now, so the first request failed and the retry, which is
  // what NetError starts, succeeds.
  Publish(NightBundle());
  d->NetError();
  EXPECT_FALSE(Dialog()->activeSelf());
  UntilDone();
  EXPECT_EQ(SaveKeys::AssetDownloaded().Get(), 2);
  EXPECT_EQ(engine->scenes().GetActiveScene().name, "MenuReload");
  EXPECT_FALSE(d->gameObject()->activeSelf());
  EXPECT_EQ(LoadAssetBundles::Instance.Get(), d);  // kept across the load
  // The bundle's scene loads by name now.
  std::string error;
  ASSERT_TRUE(engine->scenes().LoadSceneNow("Sniper Night", &error)) << error;
  EXPECT_NE(GameObject::Find("Night Marker"), nullptr);
  // And a new menu does not start the download again.
  Load("Main");
  Advance(3.5);
  // The stored state is 2 by now, so the downloader stays inactive even after its 3 s start time.
  EXPECT_FALSE(LoadAssetBundles::Instance.Get()->gameObject()->activeSelf());
}

TEST_F(Download, ABundleCannotReplaceASceneOfTheGame) {
  std::vector<testing::BundleEntry> files = {
      {testing::BundleEntry::File, "scenes/Main.json", R"({"objects": [{"name": "Fake Menu"}]})"},
      {testing::BundleEntry::File, "scenes/Sniper Night.json", R"({"objects": [{"name": "Night Marker"}]})"}};
  std::vector<testing::BundleEntry> all = files;
  // The manifest names both scenes, but only Main is refused; the rest of the bundle is accepted
  // and the state still moves to 2.
  all.push_back({testing::BundleEntry::File, "manifest.json", testing::ManifestFor(files, {"Main", "Sniper Night"})});
  Publish(testing::WriteTar(all));
  Load("Main");
  Advance(3.1);
  UntilDone();
  EXPECT_EQ(SaveKeys::AssetDownloaded().Get(), 2);
  EXPECT_TRUE(log->ContainsSubstring("the bundle's scene 'Main' has the name of a scene of the game"));
  Load("Main");
  EXPECT_EQ(GameObject::Find("Fake Menu"), nullptr);
  EXPECT_NE(GameObject::Find("Menu"), nullptr);
}

TEST_F(Download, ABadBundleIsNotUsedAndCancelHidesEverything) {
  // The two dots in the entry name point out of the bundle folder, which is reason enough to
  // reject the whole bundle.
  std::vector<testing::BundleEntry> files = {{testing::BundleEntry::File, "../scenes/Evil.json", "{\"objects\": []}"}};
  // ManifestFor reads the list before push_back adds the manifest to it.
  files.push_back({testing::BundleEntry::File, "manifest.json", testing::ManifestFor(files, {})});
  Publish(testing::WriteTar(files));
  Load("Main");
  Advance(3.1);
  UntilDone();
  EXPECT_TRUE(Dialog()->activeSelf());
  EXPECT_TRUE(log->ContainsSubstring("entry leaves the bundle folder"));
  EXPECT_EQ(SaveKeys::AssetDownloaded().Get(), 0);
  std::string error;
  EXPECT_FALSE(engine->scenes().LoadSceneNow("Evil", &error));
  // NetError2 is the cancel of the dialog, where NetError is the retry: it hides the dialog, the
  // downloader and the panel and starts nothing.
  LoadAssetBundles::Instance.Get()->NetError2();
  EXPECT_FALSE(Dialog()->activeSelf());
  EXPECT_FALSE(LoadAssetBundles::Instance.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(Active("Menu/Download Panel"));
}

TEST_F(Download, ADownloadedStateKeepsTheCache) {
  // "AssetDownloaded" 1 (the older value) counts as downloaded: no clearing.
  for (int state : {1, 2}) {
    SaveKeys::AssetDownloaded().Set(state);
    // This empty folder serves as a marker: it is still there as long as nobody has cleared the
    // cache.
    fs::create_directories(cache.path() + "/bundles/kept");
    Publish(NightBundle());
    Load("Main");
    LoadAssetBundles* d = LoadAssetBundles::Instance.Get();
    // The argument true also finds the downloader while it is inactive.
    if (!d) d = GameObject::FindObjectOfType<LoadAssetBundles>(true);
    ASSERT_NE(d, nullptr);
    // Starts through the menu's own method, without the 3 s wait.
    CallMethod(Object("Menu")->GetComponent("MainUIController"), "DownloadAssetMAnually");
    UntilDone();
    EXPECT_TRUE(fs::exists(cache.path() + "/bundles/kept")) << state;
    EXPECT_EQ(SaveKeys::AssetDownloaded().Get(), state);  // moves from 0 only
  }
  // With nothing downloaded, an activation clears it first.
  SaveKeys::AssetDownloaded().Set(0);
  Load("Main");
  CallMethod(Object("Menu")->GetComponent("MainUIController"), "DownloadAssetMAnually");
  // Checked before the request is done, because the clearing belongs to the activation and not to
  // the end of the download.
  EXPECT_FALSE(fs::exists(cache.path() + "/bundles/kept"));
  // Gives the request time to end before the fixture takes the server and the engine down.
  UntilDone();
}

}  // namespace
}  // namespace sniper::test

namespace sniper::test {
namespace {

TEST_F(Reload, TheQuickStartLoadsSniperSnowAtOnce) {
  // A stand-in for the gameplay scene, whose components this binary lacks.
  TempDir dir;
  dir.Write("snow.json", R"({"objects": [{"name": "Snow Marker"}]})");
  // The name has to be registered before QuickStart loads, since that scene asks for it at once.
  engine->scenes().RegisterExternalScene("Sniper Snow", dir.File("snow.json"));
  Load("QuickStart");
  // Only frames pass here, no Advance, so a start that waited some seconds would fail.
  Frames(1);
  EXPECT_NE(GameObject::Find("Snow Marker"), nullptr);
  EXPECT_EQ(engine->scenes().GetActiveScene().name, "Sniper Snow");
}

}  // namespace
}  // namespace sniper::test
