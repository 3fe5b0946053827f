#pragma once
// The controller of the main menu ("Main"): seeds the save data on the very
// first run (level 0 unlocked, 5000 cash), shows the cash, switches between
// the main panel, the level selection, the two level lists and the weapon
// view, starts the chosen level in one of three ways (through the loading
// screen, at once, or loaded in the background and held back), offers free
// cash for a rewarded video, pays a one-time bonus for going to rate the
// game, opens the store, developer and privacy pages, quits, and starts the
// level-content download (only when a content address is set), showing its
// progress on the menu's own bar.
#include <memory>
#include <string>

#include "levels/MainMenuLink.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class AsyncOperation;
class AudioClip;
class AudioSource;
class CanvasGroup;
class Image;
class LoadAssetBundles;
class Text;

class MainUIController : public Behaviour, public MainMenuLink {
 public:
  static inline Ref<MainUIController> instance;  // see Instance()

  Ref<GameObject> mainMenu;                          // the main panel
  Ref<GameObject> levelsSelection;                   // the level selection (the choice of mode)
  Ref<GameObject> sniperLevelPanel;                  // level list of sniper mode
  Ref<GameObject> assultLevelPanel;                  // level list of assault mode
  Ref<GameObject> sniperGunSelectionAndUpgradation;  // the weapon view with the workshop
  Ref<GameObject> TopBar;
  Ref<GameObject> FreeCashDialoge;                   // the free-cash offer
  Ref<GameObject> videoNotAvailble;                  // the video-not-available dialog
  Ref<GameObject> quitDialog;                        // the quit confirmation
  Ref<CanvasGroup> mainCanvas;                       // interactive again when the quit dialog closes
  Ref<GameObject> loading;                           // the loading screen, with its Loading component
  Ref<Text> totalCash;                               // cash display
  std::shared_ptr<AudioClip> tapSound;
  Ref<AudioSource> source;                           // plays the tap sound
  Ref<GameObject> loadingPanelObject;                // download progress panel ("loadingPanel")
  Ref<Image> loadingBar;                             // download progress bar
  Ref<Text> loadingText;                             // download percentage
  std::shared_ptr<AsyncOperation> SceneAsyncLoad;    // the held-back load of the background start
  bool CanLoadGamePlay = false;                      // while false a held-back load waits; read every frame
  Ref<Text> LoadingCounter;                          // optional percentage label of the held-back load
  // Panels and objects of this menu beyond the level flow.
  Ref<GameObject> shopPanel;                         // the weapon view opened from the main panel
  Ref<GameObject> settingsPanel;
  Ref<LoadAssetBundles> assetDownloader;             // the scene's downloader (a surviving one wins)
  Ref<GameObject> downloadButton;                    // shown only while a content address is set

  // The cached controller; otherwise the one in the loaded scenes (null when none).
  static MainUIController* Instance();

  void Awake() override;    // not changing scene; time scale 1; the first-run seeding
  void OnEnable() override; // main panel shown, level selection hidden
  void Start() override;    // cash; the download after 3 s
  void Update() override;   // cash
  void OnDestroy() override;

  // Panels.
  void OnClickPlay();
  void OnClickGunSelectionPlay();
  void OnClickBack();
  void OnEnable2();  // the level selection again, refreshed
  void SniperGunSelection() override;
  void BackClickWeapons();
  void OpenShop();
  void OpenSettings();

  // The three starts of the chosen level ("levelToLoad").
  void LoadScene();              // through the loading screen after 0.8 s
  void LoadSceneDirect();        // at once
  void LoadSceneInBackground();  // in the background, activated once CanLoadGamePlay is set

  // Free cash, rating, outside pages, quitting.
  void FreeCash();
  void FreeCashNo();
  void FreeCashYes();
  void OnGetReward();
  void VideoNotAvailable();
  void Ok();
  void OnClickRateUs();
  void OnRateUs();
  void OnMoreGames();
  void OnClickMoreGames();
  void OnClickPrivacyPolicy();
  void OnClickExit();
  void OnClickYes();
  void OnClickNo();

  // Interstitials.
  void ShowAdsIfAvailable();
  void loadingOn();
  void objectDeactive(GameObject* dialog);

  void OnSkipLevel();

  // The level content.
  void DownloadAsset();          // delayed call: the download when nothing was downloaded yet
  void DownloadAssetMAnually();  // the download button
  void ShowProgress(float progres) override;
  GameObject* loadingPanel() override { return loadingPanelObject.Get(); }

  static void Reflect(TypeBuilder<MainUIController>& t);

 private:
  void Tap();
  void ShowCash();
  void SetActive(const Ref<GameObject>& object, const char* field, bool active);
  void OpenPanel(GameObject* panel, const char* what);
  LoadAssetBundles* Downloader();
  // The downloader to start, or null (logged) when there is none or no address is set.
  LoadAssetBundles* DownloaderWithAddress();
  Routine SceneChanging();
  Routine LoadInBackground(std::string scene);
};

}  // namespace sniper
