// The main-menu controller and the screens that lead out of the game, on
// the real "Main": the first-run seeding, the three level starts, free cash,
// the one-time rate bonus, the rate prompt and its review flow, the outside
// pages, quitting, the content download without an address, and the music.
#include <string>
#include <vector>

#include "levels/GameMusic.h"
#include "menus/MainMenuButton.h"
#include "menus/MainUIController.h"
#include "menus/RateUS_Popup.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/services/AdService.h"
#include "platform/services/ExternalPages.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/ReviewDialog.h"
#include "platform/services/ReviewManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "save/SaveKeys.h"
#include "tests/menus/MenuFixture.h"
#include "tests/support/FakeAdService.h"

namespace sniper::test {
namespace {


// The store address expected in the log; a std::string, so that it can be appended to a literal.
const std::string kStorePage = "https://play.google.com/store/apps/details?id=com.sniper.shooter";

class MainMenu : public MenuTest {
 protected:
  // The tests below change these statics, and they outlive the engine. The page addresses, for
  // instance, are replaced in one test, and the music test ends with the volume at 0.
  void SetUp() override {
    MenuTest::SetUp();
    ExternalPages::Current() = ExternalPageAddresses();
    ReviewManager::serviceAvailable = true;
    ReviewManager::dialogPrefab = "prefabs/ui/ReviewDialog";
    InstalledApps::SettingsList().clear();
    AudioListener::volume = 1.0f;
  }
  // Puts the review settings and the app list back here as well, so that tests outside this
  // fixture find the defaults even when a test stopped halfway through its cases.
  void TearDown() override {
    ReviewManager::serviceAvailable = true;
    ReviewManager::dialogPrefab = "prefabs/ui/ReviewDialog";
    InstalledApps::SettingsList().clear();
    MenuTest::TearDown();
  }
  MainUIController* menu() { return MainUIController::Instance(); }
  // Reads the label on the screen and not the stored key, so it also shows whether the display has
  // caught up with the save.
  std::string Cash() { return Object("Menu/Top Bar/Cash/Amount")->GetComponent<Text>()->text; }
  // Until this is called there is no ad gateway, and several tests rely on that for their first
  // half. The frame lets the new component start before it is used.
  FakeAdService* WithAds() {
    FakeAdService* ads = Make("Ads")->AddComponent<FakeAdService>();
    Frames(1);
    return ads;
  }
  // A stand-in gameplay scene, whose components this binary lacks.
  void StandInLevel() {
    levels.Write("snow.json", R"({"objects": [{"name": "Snow Marker"}]})");
    engine->scenes().RegisterExternalScene("Sniper Snow", levels.File("snow.json"));
    // The level starts read the scene name from this key and do nothing while it is empty.
    SaveKeys::levelToLoad().Set("Sniper Snow");
  }
  std::string Scene() { return engine->scenes().GetActiveScene().name; }
  // Returns null while no review dialog is open.
  ReviewDialog* Dialog() { return GameObject::FindObjectOfType<ReviewDialog>(); }

  TempDir levels;
};

TEST_F(MainMenu, AFirstLaunchIsSeededOnceAndAReturningPlayerIsLeftAlone) {
  // A fresh install, whose mode digit already says assault: level 0 of that mode opens.
  SaveKeys::ModeType().Set(1);
  Load("Main");
  EXPECT_EQ(Cash(), "5000");
  EXPECT_EQ(SaveKeys::CurrentLevel().Get(), 0);
  EXPECT_EQ(SaveKeys::CurrentLevelStatus(0, 1).Get(), "Unlocked");
  // Only the level of the stored mode is opened; the sniper key is not even created.
  EXPECT_FALSE(SaveKeys::CurrentLevelStatus(0, 0).Exists());
  EXPECT_EQ(SaveKeys::SelectedGun().Get(), 1);
  // This entry marks the seeding as done. Without it the next start of the menu would seed again.
  EXPECT_EQ(SaveKeys::FirstTimePlayer().Get(), "No");
  // A second start changes nothing.
  SaveKeys::CurrentLevel().Set(3);
  // Seeding again would put the current level back to 0, so the 3 stored above shows that it did
  // not run.
  Load("Main");
  EXPECT_EQ(Cash(), "5000");
  EXPECT_EQ(SaveKeys::CurrentLevel().Get(), 3);

  // A returning player: the stored cash and level stand; a purchase shows at once.
  PlayerPrefs::DeleteAll();
  SaveKeys::FirstTimePlayer().Set("No");
  SaveKeys::PlayerTotalCash().Set(1234);
  SaveKeys::CurrentLevel().Set(7);
  Load("Main");
  // The stored cash is neither replaced by the 5000 of a first launch nor added to it.
  EXPECT_EQ(Cash(), "1234");
  EXPECT_EQ(SaveKeys::CurrentLevel().Get(), 7);
  EXPECT_FALSE(SaveKeys::CurrentLevelStatus(0, 0).Exists());
  SaveKeys::PlayerTotalCash().Set(34);
  // One frame without a reload is enough, since the label follows the stored cash while the menu
  // runs.
  Frames(1);
  EXPECT_EQ(Cash(), "34");
  EXPECT_FALSE(Constants::IsSceneChanging);
}

TEST_F(MainMenu, ThroughTheLoadingScreenAfterPointEightSeconds) {
  // The two rounds differ only in whether a double-cash video was watched, which decides about the
  // interstitial.
  for (int watched : {0, 1}) {
    Load("Main");
    FakeAdService* ads = WithAds();
    StandInLevel();
    SaveKeys::two2xWatched().Set(watched);
    Time::SetTimeScale(0.0f);  // whatever paused the game: the start sets it back
    menu()->LoadScene();
    EXPECT_TRUE(Active("Menu/Loading"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Constants::IsSceneChanging);
    Frames(2);
    // The interstitial only when no double-cash video was watched.
    EXPECT_EQ(ads->interstitials, watched ? 0 : 1) << watched;
    // 0.7 s is still short of the 0.8 s wait, and the further 0.3 s passes it.
    Advance(0.7);
    EXPECT_EQ(Scene(), "Main");
    Advance(0.3);
    EXPECT_EQ(Scene(), "Sniper Snow") << watched;
    EXPECT_NE(Object("Snow Marker"), nullptr);
  }
}

TEST_F(MainMenu, AtOnceAndInTheBackground) {
  Load("Main");
  StandInLevel();
  menu()->LoadSceneDirect();
  EXPECT_TRUE(Active("Menu/Loading"));
  // A single frame and no Advance: this start shows the loading screen too, but it does not wait
  // 0.8 s.
  Frames(1);
  EXPECT_EQ(Scene(), "Sniper Snow");

  // Held back while CanLoadGamePlay is false; the counter keeps counting.
  Load("Main");
  // Has to be false before the load begins, or the scene could change within the 30 frames below.
  menu()->CanLoadGamePlay = false;
  menu()->LoadSceneInBackground();
  Frames(30);
  EXPECT_EQ(Scene(), "Main");
  ASSERT_NE(menu()->SceneAsyncLoad, nullptr);
  EXPECT_FALSE(menu()->SceneAsyncLoad->isDone);
  // A load that is held back stops at a progress of 0.9, so the counter shows 90 % and not 100 %.
  EXPECT_EQ(Object("Menu/Quick Start Counter")->GetComponent<Text>()->text, "90 %");
  menu()->CanLoadGamePlay = true;
  // Setting the flag is enough to finish the waiting load; it is not started a second time.
  Frames(3);
  EXPECT_EQ(Scene(), "Sniper Snow");

  // No level chosen: nothing starts, whichever way.
  Load("Main");
  // StandInLevel above has filled this key, so it has to be emptied for the three starts below.
  SaveKeys::levelToLoad().Set("");
  log->Clear();
  menu()->LoadScene();
  menu()->LoadSceneDirect();
  menu()->LoadSceneInBackground();
  Frames(5);
  EXPECT_EQ(Scene(), "Main");
  EXPECT_FALSE(Active("Menu/Loading"));
  // The three starts log one line each, so the count shows that none of them was silent.
  EXPECT_EQ(log->Count("MainUIController: no level chosen yet (\"levelToLoad\" is empty); nothing loads"), 3);
}

TEST_F(MainMenu, FreeCashAsksTheGatewayForTwoHundredFifty) {
  Load("Main");
  menu()->FreeCash();
  EXPECT_TRUE(Active("Menu/Free Cash Dialog"));
  menu()->FreeCashYes();  // no gateway: nothing, and no failure
  FakeAdService* ads = WithAds();
  Object("Menu/Free Cash Dialog/Panel/Watch")->GetComponent<Button>()->Press();
  // Exactly one request: the yes given before the gateway existed was dropped and not kept for
  // later.
  ASSERT_EQ(ads->rewarded.size(), 1u);
  EXPECT_EQ(ads->rewarded[0].kind, "cash");
  EXPECT_EQ(ads->rewarded[0].amount, 250);
  ads->Watch();  // the reward dispatch pays the "cash" kind
  // The 5000 comes from the first-launch seeding of this empty save, and the 250 is the reward.
  EXPECT_EQ(SaveKeys::PlayerTotalCash().Get(), 5000 + 250);
  EXPECT_FALSE(Active("Menu/Free Cash Dialog"));
  menu()->VideoNotAvailable();
  EXPECT_TRUE(Active("Menu/No Video Dialog"));
  menu()->Ok();
  EXPECT_FALSE(Active("Menu/No Video Dialog"));
}

TEST_F(MainMenu, TheRateBonusIsPaidOnce) {
  Load("Main");
  ASSERT_NE(RateUS_Popup::instance.Get(), nullptr);
  menu()->OnClickRateUs();
  // 5000 from the seeding plus the bonus of 1000.
  EXPECT_EQ(SaveKeys::PlayerTotalCash().Get(), 6000);
  EXPECT_EQ(SaveKeys::isRated().Get(), 1);
  EXPECT_TRUE(log->Contains("OpenURL " + kStorePage));
  // The address is logged before the attempt to open it, so the test can check it on a machine
  // without a screen.
  EXPECT_TRUE(log->Contains("OpenURL: no display; nothing started"));
  EXPECT_TRUE(Active("Popups/Popup"));
  EXPECT_EQ(Object("Popups/Popup/Panel/Heading")->GetComponent<Text>()->text, "Congratulations");
  EXPECT_EQ(Object("Popups/Popup/Panel/Description")->GetComponent<Text>()->text, "1000 cash has been added");
  EXPECT_TRUE(log->Contains("Review started"));
  // The start of the review is logged within the click itself, but the dialog appears only some
  // frames later.
  Frames(3);
  ASSERT_NE(Dialog(), nullptr);  // the in-store review flow

  // The second time only the store page opens; so after a restart of the menu.
  log->Clear();
  // Loading the menu again shows that the bonus is held back by the stored isRated key and not by
  // something the old scene remembered.
  Load("Main");
  menu()->OnClickRateUs();
  EXPECT_EQ(SaveKeys::PlayerTotalCash().Get(), 6000);
  EXPECT_TRUE(log->Contains("OpenURL " + kStorePage));
  EXPECT_FALSE(log->Contains("Review started"));

  // Without a rate prompt in the scene the bonus still comes once only.
  PlayerPrefs::DeleteAll();
  // Marks the player as a returning one, so no 5000 is seeded and the cash below is the bonus
  // alone.
  SaveKeys::FirstTimePlayer().Set("No");
  Load("Main");
  // Destroyed immediately, so that the prompt is already gone when the next line asks for the
  // bonus.
  GameObject::DestroyImmediate(RateUS_Popup::instance.Get()->gameObject());
  menu()->OnRateUs();
  menu()->OnRateUs();
  // Two calls and one bonus: the isRated key set by the first call stops the second.
  EXPECT_EQ(SaveKeys::PlayerTotalCash().Get(), 1000);
  EXPECT_EQ(SaveKeys::isRated().Get(), 1);
}

TEST_F(MainMenu, ThePromptShowsOnEveryFourthCheckUntilRated) {
  Load("Main");
  RateUS_Popup* prompt = RateUS_Popup::instance.Get();
  ASSERT_NE(prompt, nullptr);
  // Checks 4 and 8 show the prompt, so the counting starts over after it was shown.
  const bool expected[] = {false, false, false, true, false, false, false, true};
  for (size_t i = 0; i < std::size(expected); ++i) {
    // Hidden before each check, or the prompt opened by check 4 would still look open at check 5.
    prompt->popUp.Get()->SetActive(false);
    EXPECT_EQ(prompt->CheckRateUS(), expected[i]) << "check " << i + 1;
    EXPECT_EQ(prompt->popUp.Get()->activeSelf(), expected[i]) << "check " << i + 1;
  }
  prompt->btnNoClick();
  EXPECT_FALSE(prompt->popUp.Get()->activeSelf());
  // Rated: never through the check, still through the menu's rate button.
  RateUS_Popup::SetIsRated(true);
  // Eight checks would have shown the prompt twice had the player not been rated.
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(prompt->CheckRateUS());
  Object("Menu")->GetComponent<MainMenuButton>()->RateusClick();
  EXPECT_TRUE(prompt->popUp.Get()->activeSelf());

  // The menu loaded again brings a second prompt, which goes; the first stays in charge.
  Load("Main");
  // The second prompt needs a frame to notice the first one and go.
  Frames(1);
  EXPECT_EQ(RateUS_Popup::instance.Get(), prompt);
  int prompts = 0;
  // An object can still be listed while it waits to be destroyed, so such objects are left out of
  // the count.
  for (GameObject* go : GameObject::AllObjects())
    if (go->name() == "Rate Prompt" && !go->isPendingDestroy()) ++prompts;
  EXPECT_EQ(prompts, 1);
}

TEST_F(MainMenu, TheReviewFlowAndItsStoreFallback) {
  struct Case {
    const char* what;
    bool service;
    const char* dialog;
    const char* error;  // null: the dialog answers
  } cases[] = {
      {"review sent", true, "prefabs/ui/ReviewDialog", nullptr},
      {"service off", false, "prefabs/ui/ReviewDialog", "Error in Ingame rateus taking player to store_1"},
      {"no dialog", true, "prefabs/ui/NoSuchDialog", "Error in Ingame rateus taking player to store_2"},
  };
  for (const Case& c : cases) {
    // Clears the rating left by the round before, so that every case starts with a player who has
    // not rated.
    PlayerPrefs::DeleteAll();
    Load("Main");
    ReviewManager::serviceAvailable = c.service;
    ReviewManager::dialogPrefab = c.dialog;
    log->Clear();
    RateUS_Popup* prompt = RateUS_Popup::instance.Get();
    prompt->popUp.Get()->SetActive(true);
    // The rating is stored before the flow has any result, so it also stands in the two cases
    // where the flow fails.
    prompt->btnRateClick();
    // Rated at once, whatever the flow does.
    EXPECT_EQ(SaveKeys::isRated().Get(), 1) << c.what;
    EXPECT_FALSE(prompt->popUp.Get()->activeSelf()) << c.what;
    Frames(4);
    // The number at the end of the log line tells the two failures apart: 1 for the service, 2 for
    // the missing dialog. Both open the store page instead and leave no dialog behind.
    if (c.error) {
      EXPECT_TRUE(log->Contains(c.error)) << c.what;
      EXPECT_TRUE(log->Contains("OpenURL " + kStorePage)) << c.what;
      EXPECT_EQ(Dialog(), nullptr) << c.what;
      continue;
    }
    ReviewDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // Send needs a star first.
    dialog->Send();
    // Without a star the dialog ignores Send, so it must still be there a frame later.
    Frames(1);
    ASSERT_NE(Dialog(), nullptr);
    dialog->Rate(4);
    EXPECT_EQ(dialog->rating, 4);
    dialog->Send();
    Frames(3);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(log->Contains("review sent: 4 of 5 stars"));
    // A review that was sent must not lead to the store page as well; the log was cleared at the
    // start of the round, so nothing older can match.
    EXPECT_FALSE(log->ContainsSubstring("taking player to store"));
    EXPECT_FALSE(log->ContainsSubstring("OpenURL"));
  }
}

TEST_F(MainMenu, ConfirmationPanelsNeedTheGatewayAndPagesAreSettings) {
  ExternalPages::Current().privacyPanelPage = "https://example.org/privacy-panel";
  ExternalPages::Current().moreGamesPage = "https://example.org/more";
  Load("Main");
  MainMenuButton* buttons = Object("Menu")->GetComponent<MainMenuButton>();
  // These two clicks only open the confirmation panels; the pages open with the yes button of each
  // panel.
  buttons->PrivcyPolicyClick();
  buttons->MoreGamesClick();
  // No ad manager: yes is ignored and the panels stay open.
  Object("Menu/Panels/Privacy/Panel/Yes")->GetComponent<Button>()->Press();
  Object("Menu/Panels/More Games/Panel/Yes")->GetComponent<Button>()->Press();
  EXPECT_TRUE(Active("Menu/Panels/Privacy"));
  EXPECT_TRUE(Active("Menu/Panels/More Games"));
  EXPECT_FALSE(log->ContainsSubstring("OpenURL"));
  // The same two presses are repeated with a gateway present, so the gateway is the only
  // difference between the two halves.
  WithAds();
  Object("Menu/Panels/Privacy/Panel/Yes")->GetComponent<Button>()->Press();
  Object("Menu/Panels/More Games/Panel/Yes")->GetComponent<Button>()->Press();
  EXPECT_FALSE(Active("Menu/Panels/Privacy"));
  EXPECT_FALSE(Active("Menu/Panels/More Games"));
  // These are the addresses set at the top of the test, which shows that the panels read them from
  // the settings.
  EXPECT_TRUE(log->Contains("OpenURL https://example.org/privacy-panel"));
  EXPECT_TRUE(log->Contains("OpenURL https://example.org/more"));
  // The main menu's own links open their own pages.
  menu()->OnMoreGames();
  menu()->OnClickPrivacyPolicy();
  // The menu's own links use two other fields, which this test left alone, so they are compared
  // with a newly made set of defaults.
  EXPECT_TRUE(log->Contains("OpenURL " + ExternalPageAddresses().developerPage));
  EXPECT_TRUE(log->Contains("OpenURL " + ExternalPageAddresses().privacyPolicy));
  // The social panel only says so.
  Object("Menu/Panels/Main Panel/Follow Us")->GetComponent<Button>()->Press();
  EXPECT_TRUE(Active("Menu/Social Dialog"));
  Object("Menu/Social Dialog/Panel/Yes")->GetComponent<Button>()->Press();
  EXPECT_TRUE(log->ContainsSubstring("facebook: the social page"));
  Object("Menu/Social Dialog/Panel/No")->GetComponent<Button>()->Press();
  EXPECT_FALSE(Active("Menu/Social Dialog"));
}

TEST(OpenUrl, OnlyWebAddressesAreHandedOn) {
  EngineConfig cfg;
  cfg.quietLog = true;
  Engine engine(cfg);
  LogRecorder log;
  std::vector<std::string> opened;
  // Takes the place of the real opener and only collects what gets through the checks; returning
  // true reports success.
  Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // Covers other schemes, text that looks like a command option, a web scheme without a host, a
  // space inside the address and the empty string.
  for (const char* bad : {"file:///etc/passwd", "-e /bin/sh", "javascript:alert(1)", "https://", "https:///x",
                          "https://a b", "market://details?id=x", ""})
    Application::OpenURL(bad);
  Application::OpenURL("https://example.org/a?b=c");
  Application::OpenURL("http://example.org");
  // The opener refers to the local vector, so it has to be removed before the test returns.
  Application::SetUrlOpener(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a?b=c", "http://example.org"}));
  // Eight refusals and two opened addresses, one line each, so no refusal is silent.
  EXPECT_EQ(log.lines().size(), 10u);
  EXPECT_TRUE(log.ContainsSubstring("OpenURL refused 'file:///etc/passwd'"));
}

TEST(InstalledAppsCheck, AnswersFromTheSettingsListAndSaysSo) {
  EngineConfig cfg;
  cfg.quietLog = true;
  Engine engine(cfg);
  LogRecorder log;
  InstalledApps::SettingsList() = {"com.example.maps"};
  MainMenuButton probe;
  EXPECT_TRUE(InstalledApps::IsInstalled("com.sniper.shooter"));  // this game itself
  EXPECT_TRUE(InstalledApps::IsInstalled("com.example.maps"));
  // The listed name begins with this one, but a common beginning is not a match.
  EXPECT_FALSE(InstalledApps::IsInstalled("com.example"));  // whole names only
  EXPECT_TRUE(log.ContainsSubstring("answered from the settings list"));
  InstalledApps::SettingsList().clear();
  // The same name was found above, so the list is read at each call and not remembered.
  EXPECT_FALSE(InstalledApps::IsInstalled("com.example.maps"));
}

TEST_F(MainMenu, QuitEndsTheRunAndStayGivesTheMenuBack) {
  Load("Main");
  BackClick::Instance()->EnableQuitPanel();
  EXPECT_TRUE(Active("Menu/Panels/Quit Panel"));
  Object("Menu/Panels/Quit Panel/Panel/No")->GetComponent<Button>()->Press();
  EXPECT_FALSE(Active("Menu/Panels/Quit Panel"));
  EXPECT_TRUE(Active("Menu/Panels/Main Panel"));
  // A menu canvas left non-interactive is given back with the dialog's no.
  Object("Menu")->GetComponent<CanvasGroup>()->interactable = false;
  menu()->OnClickNo();
  EXPECT_TRUE(Object("Menu")->GetComponent<CanvasGroup>()->interactable);
  // Neither the opened panel nor the two ways of saying no has asked for the end of the run.
  EXPECT_FALSE(Application::isQuitRequested());
  BackClick::Instance()->EnableQuitPanel();
  Object("Menu/Panels/Quit Panel/Panel/Yes")->GetComponent<Button>()->Press();
  // Quitting only sets a request here, so the test keeps running and can check it.
  EXPECT_TRUE(Application::isQuitRequested());
  EXPECT_TRUE(log->Contains("Application.Quit"));
}

TEST_F(MainMenu, TheQuitPanelShowsAnInterstitialAsItOpens) {
  Load("Main");
  // The gateway has to exist before the panel opens, since the interstitial belongs to the
  // opening.
  FakeAdService* ads = WithAds();
  BackClick::Instance()->EnableQuitPanel();
  EXPECT_EQ(ads->interstitials, 1);
}

TEST_F(MainMenu, PanelSwitches) {
  Load("Main");
  // Play leads to the choice of the mode's list, and Back returns; the two panels are not active
  // together.
  Object("Menu/Panels/Main Panel/Play")->GetComponent<Button>()->Press();
  EXPECT_FALSE(Active("Menu/Panels/Main Panel"));
  EXPECT_TRUE(Active("Menu/Panels/Level Selection"));
  Object("Menu/Panels/Level Selection/Back")->GetComponent<Button>()->Press();
  EXPECT_TRUE(Active("Menu/Panels/Main Panel"));
  EXPECT_FALSE(Active("Menu/Panels/Level Selection"));

  // The weapon view after a level is chosen, and back to the list of the stored mode.
  BackClick::Instance()->CurrentPanel("Level_Assult");
  // Used for the assault list as well, despite its name: it hides the list that is showing and
  // opens the shop.
  menu()->SniperGunSelection();
  EXPECT_TRUE(Active("Menu/Panels/Shop"));
  EXPECT_FALSE(Active("Menu/Panels/Assault Levels"));
  EXPECT_TRUE(Active("Menu/Top Bar"));
  // With no mode text stored: neither list, and the top bar as it was.
  menu()->BackClickWeapons();
  EXPECT_FALSE(Active("Menu/Panels/Assault Levels"));
  EXPECT_FALSE(Active("Menu/Panels/Sniper Levels"));
  EXPECT_TRUE(Active("Menu/Top Bar"));
  // The way back from the shop reads this text to choose the list. With it stored the assault list
  // returns and the top bar goes, neither of which happened just before.
  SaveKeys::modeType().Set("AssultMode");
  Object("Menu/Panels/Shop/Back To Levels")->GetComponent<Button>()->Press();
  EXPECT_TRUE(Active("Menu/Panels/Assault Levels"));
  EXPECT_FALSE(Active("Menu/Panels/Shop"));
  EXPECT_FALSE(Active("Menu/Top Bar"));
}

TEST_F(MainMenu, SkippingALevelOpensTheNextOfThatModeOnly) {
  Load("Main");
  SaveKeys::CurrentLevel().Set(4);
  // ModeType is the digit used in the level keys, while modeType, with a small m, is the text such
  // as AssultMode. Only the digit is set here, and it alone decides which keys change.
  SaveKeys::ModeType().Set(1);
  menu()->OnSkipLevel();
  EXPECT_EQ(SaveKeys::LevelCompleteStatus(4, 1).Get(), "Completed");
  // Level 4 is completed and level 5 unlocked, both under mode digit 1; the two checks below show
  // that digit 0 got no entries.
  EXPECT_EQ(SaveKeys::CurrentLevelStatus(5, 1).Get(), "Unlocked");
  EXPECT_FALSE(SaveKeys::CurrentLevelStatus(5, 0).Exists());
  EXPECT_FALSE(SaveKeys::LevelCompleteStatus(4, 0).Exists());
  EXPECT_FALSE(Active("Menu/Panels/Main Panel"));
  EXPECT_TRUE(Active("Menu/Panels/Level Selection"));
  EXPECT_FALSE(Active("Menu/Top Bar"));
}

TEST_F(MainMenu, NoContentAddressNoDownloadNoFailure) {
  Load("Main");
  EXPECT_FALSE(Active("Menu/Panels/Main Panel/Get Content"));
  // Passes the 3 s after which the menu would start the download by itself; the line below then
  // tries it by hand, and neither may activate the downloader.
  Advance(3.5);
  menu()->DownloadAssetMAnually();
  Frames(2);
  // The downloader is expected to be inactive, and the argument true is needed to find it in that
  // state.
  LoadAssetBundles* d = GameObject::FindObjectOfType<LoadAssetBundles>(true);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->gameObject()->activeSelf());
  EXPECT_FALSE(Active("Content Downloader/Error Dialog"));
  EXPECT_FALSE(log->ContainsSubstring("WWW download had an error"));
  EXPECT_TRUE(log->Contains("MainUIController: no content address is set; no level content is downloaded"));
  // With an address the button is there and the download starts after 3 s.
  LoadAssetBundles::configuredUrl = "http://127.0.0.1:9/bundle.tar";
  Load("Main");
  EXPECT_TRUE(Active("Menu/Panels/Main Panel/Get Content"));
  Advance(3.1);
  // Only the activation is checked, so it does not matter whether anything answers at the address.
  EXPECT_TRUE(GameObject::FindObjectOfType<LoadAssetBundles>(true)->gameObject()->activeSelf());
  // Download progress on the menu's bar: 0.999 shows 99%.
  menu()->ShowProgress(0.999f);
  // This bar shows whole percents without a space, unlike Loading::FormatProgress, which turns the
  // same 0.999 into 99.9 %.
  EXPECT_EQ(menu()->loadingText.Get()->text, "99%");
}

TEST_F(MainMenu, TheMusicFollowsTheStoredSettings) {
  struct Case {
    // In both stored settings 0 means on and 1 means off, so an empty save plays music with sound.
    int music, sound;
    bool playing;
    float volume;
  } cases[] = {{0, 0, true, 1.0f}, {1, 0, false, 1.0f}, {0, 1, true, 0.0f}};
  for (const Case& c : cases) {
    SaveKeys::gameMusic().Set(c.music);
    SaveKeys::gameSound().Set(c.sound);
    Load("Main");
    GameObject* music = Object("Menu/Music")->GetComponent<GameMusic>()->music.Get();
    ASSERT_NE(music, nullptr);
    // Music that is turned off has its object deactivated, which also stops the track.
    EXPECT_EQ(music->activeInHierarchy(), c.playing) << c.music << c.sound;
    AudioSource* track = music->GetComponent<AudioSource>();
    EXPECT_TRUE(track->loop);
    EXPECT_EQ(track->isPlaying(), c.playing) << c.music << c.sound;
    // Sound that is turned off sets only the listener's volume to 0. In the third case the track
    // keeps playing unheard, so the two settings stay independent.
    EXPECT_EQ(AudioListener::volume, c.volume) << c.music << c.sound;
  }
}

}  // namespace
}  // namespace sniper::test
