/*
 * Drives the full main menu: it switches panels, starts the chosen level, pays the rating bonus,
 * requests ads and wakes the content downloader. Button handlers mostly toggle objects through the
 * SetActive helper and play the tap sound, while the lasting state (cash, mode, level to load,
 * rated mark) lives in SaveKeys and PrefsManager and is read afresh when needed. Awake registers
 * the controller as the MainMenuLink and OnDestroy removes it. A level can start in three ways:
 * through the Loading overlay, directly, or as a background load held back until CanLoadGamePlay
 * is set.
 */
#include "menus/MainUIController.h"

#include "levels/LoadAssetBundles.h"
#include "levels/Loading.h"
#include "menus/BackClick.h"
#include "menus/GenericPopup.h"
#include "menus/RateUS_Popup.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/AdService.h"
#include "platform/services/ExternalPages.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "save/Constants.h"
#include "save/PrefsManager.h"
#include "save/SaveKeys.h"

namespace sniper {

namespace {
constexpr float kDownloadDelay = 3.0f;  // seconds after the menu's first frame
constexpr float kLoadDelay = 0.8f;      // seconds the loading screen shows before the load starts
constexpr int kFreeCashAmount = 250;    // paid by the "cash" reward
constexpr int kRateBonus = 1000;        // paid once, for going to rate the game
constexpr const char* kSceneChangingRoutine = "SceneChanging";
constexpr const char* kBackgroundRoutine = "LoadInBackground";
}  // namespace

// The scene search runs only while the cached Ref is empty. A search that finds nothing leaves it
// empty, so the next call searches again.
MainUIController* MainUIController::Instance() {
  if (MainUIController* cached = instance.Get()) return cached;
  MainUIController* found = GameObject::FindObjectOfType<MainUIController>(true);
  instance = found;
  return found;
}

void MainUIController::Awake() {
  Constants::IsSceneChanging = false;
  // Tap calls Play without naming a clip, so the tap sound has to be assigned to the source here
  // first.
  if (AudioSource* player = source.Get()) player->clip = tapSound;
  Time::SetTimeScale(1.0f);
  // Runs before Start, whose ShowCash is this controller's first read of the saved cash.
  PrefsManager::SeedFirstRun();
  MainMenuLink::Register(this);
}

void MainUIController::OnDestroy() {
  MainMenuLink::Unregister(this);
  if (instance.Get() == this) instance = nullptr;
}

// Enabling the controller returns the menu to its first state, whichever of the two panels was
// showing before.
void MainUIController::OnEnable() {
  SetActive(mainMenu, "mainMenu", true);
  SetActive(levelsSelection, "levelsSelection", false);
}

void MainUIController::Start() {
  Time::SetTimeScale(1.0f);
  ShowCash();
  // No address, no download: the button goes, and nothing fails later.
  if (GameObject* button = downloadButton.Get()) {
    // This class decides the button's visibility only here, once per Start; the download methods
    // check the address again for themselves.
    LoadAssetBundles* d = Downloader();
    button->SetActive(d && !d->address().empty());
  }
  // Delayed call by name: the string has to match the method name registered in Reflect.
  Invoke("DownloadAsset", kDownloadDelay);
}

void MainUIController::Update() { ShowCash(); }

void MainUIController::ShowCash() {
  if (Text* cash = totalCash.Get()) cash->text = std::to_string(SaveKeys::PlayerTotalCash().Get());
}

void MainUIController::Tap() {
  if (AudioSource* player = source.Get()) player->Play();
}

// Shared null check for the panel handlers: an unassigned reference gives a warning naming
// `field`, and the rest of the handler still runs.
void MainUIController::SetActive(const Ref<GameObject>& object, const char* field, bool active) {
  if (GameObject* go = object.Get()) go->SetActive(active);
  else Log::Warning(Str("MainUIController: no ", field, " on '", gameObject()->Path(), "'"));
}

// ---- panels ----------------------------------------------------------------

void MainUIController::OnClickPlay() {
  SetActive(mainMenu, "mainMenu", false);
  Tap();
}

void MainUIController::OnClickGunSelectionPlay() {
  SetActive(levelsSelection, "levelsSelection", true);
  Tap();
}

void MainUIController::OnClickBack() {
  SetActive(mainMenu, "mainMenu", true);
  SetActive(levelsSelection, "levelsSelection", false);
  Tap();
}

// Shows the refreshed level list without the main menu and top bar. OnSkipLevel ends with it,
// after the new level states are written.
void MainUIController::OnEnable2() {
  SetActive(mainMenu, "mainMenu", false);
  // Off and on again: the level buttons refresh as they are shown.
  SetActive(levelsSelection, "levelsSelection", false);
  SetActive(levelsSelection, "levelsSelection", true);
  SetActive(TopBar, "TopBar", false);
}

// Both level lists are hidden without asking which mode is chosen, since either may have led to
// the weapon view. BackClickWeapons later brings back the right one from the saved mode.
void MainUIController::SniperGunSelection() {
  SetActive(sniperGunSelectionAndUpgradation, "sniperGunSelectionAndUpgradation", true);
  SetActive(sniperLevelPanel, "sniperLevelPanel", false);
  SetActive(assultLevelPanel, "assultLevelPanel", false);
  Tap();
}

void MainUIController::BackClickWeapons() {
  // modeType is the text key, compared with the exact spellings "AssultMode" and "SniperMode". It
  // is separate from the numeric ModeType that OnSkipLevel reads.
  const std::string mode = SaveKeys::modeType().Get();
  if (mode == "AssultMode") {
    SetActive(assultLevelPanel, "assultLevelPanel", true);
  } else if (mode == "SniperMode") {
    SetActive(sniperLevelPanel, "sniperLevelPanel", true);
  } else {
    return;  // no mode chosen yet: neither list, and the top bar as it was
  }
  SetActive(TopBar, "TopBar", false);
}

void MainUIController::OpenShop() { OpenPanel(shopPanel.Get(), "shopPanel"); }

void MainUIController::OpenSettings() { OpenPanel(settingsPanel.Get(), "settingsPanel"); }

// In place of every other panel; the corner button takes the player back.
void MainUIController::OpenPanel(GameObject* panel, const char* what) {
  BackClick* panels = BackClick::Instance();
  if (!panel || !panels) {
    Log::Warning(Str("MainUIController: no ", what, " or BackClick; nothing opened"));
    return;
  }
  // The order matters: the other panels are dealt with first, so that hiding them cannot also hide
  // the panel being opened, and the corner button is set to its back form last.
  panels->CurrentPanel("");
  panel->SetActive(true);
  panels->ChangeToBackBtnSprite();
  Tap();
}

// ---- starting the chosen level -----------------------------------------------

void MainUIController::LoadScene() {
  // The overlay and the level name are both checked before anything changes, so a failed start
  // leaves the time scale, the overlay and the scene-changing flag as they were.
  GameObject* screen = loading.Get();
  Loading* overlay = screen ? screen->GetComponent<Loading>() : nullptr;
  if (!overlay) {
    Log::Warning("MainUIController: no Loading on 'loading'; the level does not start");
    return;
  }
  const std::string scene = SaveKeys::levelToLoad().Get();
  if (scene.empty()) {
    Log::Warning("MainUIController: no level chosen yet (\"levelToLoad\" is empty); nothing loads");
    return;
  }
  // The delay runs on scaled time.
  Time::SetTimeScale(1.0f);
  overlay->LoadLevel(scene, kLoadDelay);
  // A second press within the one-frame wait replaces the first routine, so the two presses lead
  // to one ad request instead of two.
  StopCoroutine(kSceneChangingRoutine);
  StartCoroutine(kSceneChangingRoutine, SceneChanging());
}

// The flag goes up before the wait, and the ad request follows a frame later, which gives the
// loading screen a frame to appear. The request is skipped when two2xWatched is anything but 0.
Routine MainUIController::SceneChanging() {
  Constants::IsSceneChanging = true;
  co_await NextFrame();
  if (AdService* ads = AdService::Instance(); ads && SaveKeys::two2xWatched().Get() == 0) ads->ShowAds();
}

// Starts the level without the Loading overlay's 0.8 s delay, the ad request or the
// IsSceneChanging flag. The `loading` object is shown and unused assets are released before the
// new scene is requested.
void MainUIController::LoadSceneDirect() {
  const std::string scene = SaveKeys::levelToLoad().Get();
  if (scene.empty()) {
    Log::Warning("MainUIController: no level chosen yet (\"levelToLoad\" is empty); nothing loads");
    return;
  }
  SetActive(loading, "loading", true);
  Assets::UnloadUnused();
  SceneManager::Instance().LoadScene(scene);
}

void MainUIController::LoadSceneInBackground() {
  // Ends a background load routine still polling from an earlier press, and also a SceneChanging
  // routine waiting to request its ad. This happens even when no level is chosen and nothing new
  // starts.
  StopAllCoroutines();
  const std::string scene = SaveKeys::levelToLoad().Get();
  if (scene.empty()) {
    Log::Warning("MainUIController: no level chosen yet (\"levelToLoad\" is empty); nothing loads");
    return;
  }
  StartCoroutine(kBackgroundRoutine, LoadInBackground(scene));
}

// `scene` is taken by value because the caller's string is gone by the time the routine resumes
// after its first wait.
Routine MainUIController::LoadInBackground(std::string scene) {
  co_await NextFrame();
  SceneAsyncLoad = SceneManager::Instance().LoadSceneAsync(scene);
  if (!SceneAsyncLoad) co_return;  // unknown scene: logged by the loader
  // Holds the loaded scene back, so the menu stays on screen and the loop keeps updating the
  // counter until activation is allowed.
  SceneAsyncLoad->allowSceneActivation = false;
  while (!SceneAsyncLoad->isDone) {
    if (Text* counter = LoadingCounter.Get()) counter->text = Loading::FormatProgress(SceneAsyncLoad->progress);
    // Polled on each frame, so CanLoadGamePlay may be set before or during the load. Once
    // activation is allowed, clearing the flag again does not take it back.
    if (CanLoadGamePlay) SceneAsyncLoad->allowSceneActivation = true;
    co_await NextFrame();
  }
}

// ---- free cash, rating, outside pages, quitting --------------------------------

void MainUIController::FreeCash() {
  Tap();
  SetActive(FreeCashDialoge, "FreeCashDialoge", true);
}

void MainUIController::FreeCashNo() {
  SetActive(FreeCashDialoge, "FreeCashDialoge", false);
  Tap();
}

// The dialog stays open while the ad is requested; OnGetReward or VideoNotAvailable closes it
// afterwards.
void MainUIController::FreeCashYes() {
  Tap();
  // What the video pays, and what the player is told when it fails, is the
  // reward dispatch's and the ad gateway's.
  if (AdService* ads = AdService::Instance()) ads->ShowRewardedAd("cash", kFreeCashAmount);
}

// Only closes the dialog; no cash is added here.
void MainUIController::OnGetReward() { SetActive(FreeCashDialoge, "FreeCashDialoge", false); }

void MainUIController::VideoNotAvailable() {
  SetActive(FreeCashDialoge, "FreeCashDialoge", false);
  SetActive(videoNotAvailble, "videoNotAvailble", true);
}

void MainUIController::Ok() { SetActive(videoNotAvailble, "videoNotAvailble", false); }

void MainUIController::OnClickRateUs() {
  OnRateUs();
  Tap();
}

// The store page opens on each call, but the rest runs only while isRated is 0. A later press
// therefore opens the page and pays nothing.
void MainUIController::OnRateUs() {
  Application::OpenURL(ExternalPages::StorePage());
  if (SaveKeys::isRated().Get() != 0) return;
  // With 500 cash saved, the first rating stores 1500. The popup text below spells out 1000 by
  // hand, so it has to change together with kRateBonus.
  SaveKeys::PlayerTotalCash().Set(SaveKeys::PlayerTotalCash().Get() + kRateBonus);
  if (GenericPopup* popup = GenericPopup::instance.Get())
    popup->ShowPopup("popup", "Congratulations", "1000 cash has been added", false);
  if (RateUS_Popup* prompt = RateUS_Popup::instance.Get()) {
    prompt->btnRateClick();
  } else {
    // Without the prompt nothing would mark the game rated, and the bonus
    // would be paid on every press.
    Log::Warning("MainUIController: no rate prompt; the game is marked rated without the review flow");
    RateUS_Popup::SetIsRated(true);
  }
  // The bonus and the rated mark reach the disk together.
  PlayerPrefs::Save();
}

void MainUIController::OnMoreGames() {
  Application::OpenURL(ExternalPages::Current().developerPage);
  Tap();
}

// Only plays the tap sound; the developer page is opened by OnMoreGames.
void MainUIController::OnClickMoreGames() { Tap(); }

void MainUIController::OnClickPrivacyPolicy() {
  Application::OpenURL(ExternalPages::Current().privacyPolicy);
  Tap();
}

void MainUIController::OnClickExit() { Application::Quit(); }

void MainUIController::OnClickYes() {
  Application::Quit();
  Tap();
}

void MainUIController::OnClickNo() {
  SetActive(quitDialog, "quitDialog", false);
  // Lets the main canvas take input again now that the dialog is gone; if it was made
  // non-interactable, its controls would otherwise stay dead.
  if (CanvasGroup* canvas = mainCanvas.Get()) canvas->interactable = true;
  Tap();
}

// ---- interstitials -------------------------------------------------------------

void MainUIController::ShowAdsIfAvailable() {
  if (AdService* ads = AdService::Instance()) ads->ShowAds();
}

void MainUIController::loadingOn() {
  SetActive(levelsSelection, "levelsSelection", false);
  if (AdService* ads = AdService::Instance()) ads->ShowAds();
}

// The ad is requested whether or not a dialog is passed; null only skips the hiding.
void MainUIController::objectDeactive(GameObject* dialog) {
  if (AdService* ads = AdService::Instance()) ads->ShowAds();
  if (dialog) dialog->SetActive(false);
}

// ---- skipping a level --------------------------------------------------------------

void MainUIController::OnSkipLevel() {
  // Skipping level 4 in mode 1 marks 4 as completed and unlocks 5 in the same mode. The unlock is
  // written only if level 5 is not already unlocked.
  const int n = SaveKeys::CurrentLevel().Get();
  const int m = SaveKeys::ModeType().Get();
  PrefsManager::setLevelCompleteStatus(n, m, PrefsManager::completed);
  if (PrefsManager::getCurrentLevelStatus(n + 1, m) != PrefsManager::unLocked)
    PrefsManager::setCurrentLevelStatus(n + 1, m, PrefsManager::unLocked);
  // Has to follow the status writes, because showing the list again is what refreshes the level
  // buttons.
  OnEnable2();
}

// ---- level content -------------------------------------------------------------------

LoadAssetBundles* MainUIController::Downloader() {
  // A downloader that already published itself as Instance wins over the one assigned in this
  // scene, so returning to the menu keeps using the same one.
  if (LoadAssetBundles* surviving = LoadAssetBundles::Instance.Get()) return surviving;
  return assetDownloader.Get();
}

// Returns null both for no downloader and for one without an address, so callers need a single
// check. Only the missing address is logged.
LoadAssetBundles* MainUIController::DownloaderWithAddress() {
  LoadAssetBundles* downloader = Downloader();
  if (!downloader) return nullptr;
  if (downloader->address().empty()) {
    Log::Info("MainUIController: no content address is set; no level content is downloaded");
    return nullptr;
  }
  return downloader;
}

// The automatic start, which does nothing once AssetDownloaded is non-zero. DownloadAssetMAnually
// omits that check, so the button can start the downloader again.
void MainUIController::DownloadAsset() {
  if (SaveKeys::AssetDownloaded().Get() != 0) return;
  LoadAssetBundles* downloader = DownloaderWithAddress();
  if (downloader && !downloader->gameObject()->activeInHierarchy()) downloader->gameObject()->SetActive(true);
}

void MainUIController::DownloadAssetMAnually() {
  LoadAssetBundles* downloader = DownloaderWithAddress();
  // Activation is the start signal, so a downloader whose object is already active is not touched.
  if (downloader && !downloader->gameObject()->activeInHierarchy()) downloader->gameObject()->SetActive(true);
}

void MainUIController::ShowProgress(float progres) {
  if (Image* bar = loadingBar.Get()) bar->fillAmount = progres;
  // The percentage is cut, not rounded: 0.999 gives 99.9 and shows "99%".
  if (Text* text = loadingText.Get()) text->text = std::to_string(static_cast<int>(progres * 100.0f)) + "%";
}

void MainUIController::Reflect(TypeBuilder<MainUIController>& t) {
  SNIPER_FIELDS(t, MainUIController,
                mainMenu, levelsSelection, sniperLevelPanel, assultLevelPanel, sniperGunSelectionAndUpgradation, TopBar,
                FreeCashDialoge, videoNotAvailble, quitDialog, mainCanvas, loading, totalCash, tapSound, source);
  // The registered name "loadingPanel" differs from its member, loadingPanelObject, so it is given
  // explicitly. The method name "DownloadAsset" further down is the one Start passes to Invoke.
  t.Field("loadingPanel", &MainUIController::loadingPanelObject)
      .Field("loadingBar", &MainUIController::loadingBar)
      .Field("loadingText", &MainUIController::loadingText)
      .Field("CanLoadGamePlay", &MainUIController::CanLoadGamePlay)
      .Field("LoadingCounter", &MainUIController::LoadingCounter)
      .Field("shopPanel", &MainUIController::shopPanel)
      .Field("settingsPanel", &MainUIController::settingsPanel)
      .Field("assetDownloader", &MainUIController::assetDownloader)
      .Field("downloadButton", &MainUIController::downloadButton)
      .StaticField("instance", &MainUIController::instance)
      .Method("OnClickPlay", &MainUIController::OnClickPlay)
      .Method("OnClickGunSelectionPlay", &MainUIController::OnClickGunSelectionPlay)
      .Method("OnClickBack", &MainUIController::OnClickBack)
      .Method("OnEnable2", &MainUIController::OnEnable2)
      .Method("SniperGunSelection", &MainUIController::SniperGunSelection)
      .Method("BackClickWeapons", &MainUIController::BackClickWeapons)
      .Method("OpenShop", &MainUIController::OpenShop)
      .Method("OpenSettings", &MainUIController::OpenSettings)
      .Method("LoadScene", &MainUIController::LoadScene)
      .Method("LoadSceneDirect", &MainUIController::LoadSceneDirect)
      .Method("LoadSceneInBackground", &MainUIController::LoadSceneInBackground)
      .Method("FreeCash", &MainUIController::FreeCash)
      .Method("FreeCashNo", &MainUIController::FreeCashNo)
      .Method("FreeCashYes", &MainUIController::FreeCashYes)
      .Method("OnGetReward", &MainUIController::OnGetReward)
      .Method("VideoNotAvailable", &MainUIController::VideoNotAvailable)
      .Method("Ok", &MainUIController::Ok)
      .Method("OnClickRateUs", &MainUIController::OnClickRateUs)
      .Method("OnRateUs", &MainUIController::OnRateUs)
      .Method("OnMoreGames", &MainUIController::OnMoreGames)
      .Method("OnClickMoreGames", &MainUIController::OnClickMoreGames)
      .Method("OnClickPrivacyPolicy", &MainUIController::OnClickPrivacyPolicy)
      .Method("OnClickExit", &MainUIController::OnClickExit)
      .Method("OnClickYes", &MainUIController::OnClickYes)
      .Method("OnClickNo", &MainUIController::OnClickNo)
      .Method("ShowAdsIfAvailable", &MainUIController::ShowAdsIfAvailable)
      .Method("loadingOn", &MainUIController::loadingOn)
      .Method("OnSkipLevel", &MainUIController::OnSkipLevel)
      .Method("DownloadAsset", &MainUIController::DownloadAsset)
      .Method("DownloadAssetMAnually", &MainUIController::DownloadAssetMAnually)
      .Method("ShowProgress", &MainUIController::ShowProgress);
}
SNIPER_COMPONENT(MainUIController)

}  // namespace sniper
