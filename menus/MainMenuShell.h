#pragma once
// The main menu's part of the app shell, until the full main-menu
// controller (with the weapon view) takes the scene: the cash in the top
// bar, the level start through the loading screen once a level is chosen,
// the level-content download 3 s after the menu starts, and the download
// progress on the menu's own bar.
#include "levels/MainMenuLink.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class Image;
class LoadAssetBundles;
class Text;

class MainMenuShell : public Behaviour, public MainMenuLink {
 public:
  Ref<Text> totalCash;                  // cash display
  Ref<GameObject> loading;              // the loading screen, with its Loading component
  Ref<GameObject> loadingPanelObject;   // download progress panel
  Ref<Image> loadingBar;                // download progress bar
  Ref<Text> loadingText;                // download percentage
  Ref<LoadAssetBundles> assetDownloader;  // the scene's downloader (the surviving one wins)
  Ref<GameObject> shopPanel;              // filled by the shop
  Ref<GameObject> settingsPanel;          // filled by the settings

  void Awake() override;    // not changing scene; time scale 1; registers as the main menu
  void Start() override;    // cash; the download after 3 s
  void Update() override;   // cash
  void OnDestroy() override;

  // MainMenuLink. With no weapon view yet, a chosen level starts at once.
  void SniperGunSelection() override;
  void ShowProgress(float progres) override;
  GameObject* loadingPanel() override { return loadingPanelObject.Get(); }

  // The chosen level ("levelToLoad") through the loading screen after 0.8 s.
  void LoadScene();
  void DownloadAsset();          // delayed call: the download when nothing was downloaded yet
  void DownloadAssetMAnually();  // download button
  void OnClickYes();             // the quit dialog: quit the game
  // The shop and settings panels, in place of every other panel; the corner
  // button takes the player back.
  void OpenShop();
  void OpenSettings();

  static void Reflect(TypeBuilder<MainMenuShell>& t);

 private:
  void ShowCash();
  void OpenPanel(GameObject* panel, const char* what);
  LoadAssetBundles* Downloader();
};

}  // namespace sniper
