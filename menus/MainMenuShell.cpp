/*
 * Runs the menu scene's shell: it mirrors the saved cash into the top bar, hands the saved level
 * name to the loading screen, and wakes the content downloader. Awake registers it as the
 * MainMenuLink, through which other code reaches SniperGunSelection and ShowProgress, and
 * OnDestroy unregisters it. Panels are opened together with BackClick, which manages the other
 * panels and the corner button.
 */
#include "menus/MainMenuShell.h"

#include "levels/LoadAssetBundles.h"
#include "menus/BackClick.h"
#include "levels/Loading.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "save/Constants.h"
#include "save/SaveKeys.h"

namespace sniper {

namespace {
constexpr float kDownloadDelay = 3.0f;  // seconds after the menu starts
constexpr float kLoadDelay = 0.8f;      // seconds before the chosen level loads
}  // namespace

void MainMenuShell::Awake() {
  Constants::IsSceneChanging = false;
  Time::SetTimeScale(1.0f);
  MainMenuLink::Register(this);
}

void MainMenuShell::OnDestroy() { MainMenuLink::Unregister(this); }

void MainMenuShell::Start() {
  Time::SetTimeScale(1.0f);
  ShowCash();
  // The string is the name registered in Reflect, so the two have to change together.
  Invoke("DownloadAsset", kDownloadDelay);
}

// Reading the saved cash on each frame means code that changes it need not notify the menu.
void MainMenuShell::Update() { ShowCash(); }

void MainMenuShell::ShowCash() {
  if (Text* cash = totalCash.Get()) cash->text = std::to_string(SaveKeys::PlayerTotalCash().Get());
}

// The chosen level waits behind the weapon view, whose continue button starts
// it; without a shop panel it starts at once.
void MainMenuShell::SniperGunSelection() {
  if (shopPanel) OpenShop();
  else LoadScene();
}

// IsSceneChanging is set only once the load has been requested, so a missing Loading component
// leaves the menu in its normal state.
void MainMenuShell::LoadScene() {
  GameObject* screen = loading.Get();
  Loading* overlay = screen ? screen->GetComponent<Loading>() : nullptr;
  if (!overlay) {
    Log::Warning("MainMenuShell: no Loading on 'loading'; the level does not start");
    return;
  }
  Time::SetTimeScale(1.0f);
  overlay->LoadLevel(SaveKeys::levelToLoad().Get(), kLoadDelay);
  Constants::IsSceneChanging = true;
}

LoadAssetBundles* MainMenuShell::Downloader() {
  if (LoadAssetBundles* surviving = LoadAssetBundles::Instance.Get()) return surviving;
  return assetDownloader.Get();
}

// Only this delayed start respects AssetDownloaded; the manual button skips the check and can
// start the downloader again.
void MainMenuShell::DownloadAsset() {
  if (SaveKeys::AssetDownloaded().Get() != 0) return;
  DownloadAssetMAnually();
}

void MainMenuShell::DownloadAssetMAnually() {
  LoadAssetBundles* downloader = Downloader();
  // Activating the downloader's object is what starts it, so one that is already active is left
  // alone.
  if (downloader && !downloader->gameObject()->activeInHierarchy()) downloader->gameObject()->SetActive(true);
}

void MainMenuShell::OnClickYes() { Application::Quit(); }

void MainMenuShell::OpenShop() { OpenPanel(shopPanel.Get(), "shopPanel"); }

void MainMenuShell::OpenSettings() { OpenPanel(settingsPanel.Get(), "settingsPanel"); }

void MainMenuShell::OpenPanel(GameObject* panel, const char* what) {
  BackClick* panels = BackClick::Instance();
  if (!panel || !panels) {
    Log::Warning(Str("MainMenuShell: no ", what, " or BackClick; nothing opened"));
    return;
  }
  // The other panels are dealt with first, so that hiding them cannot also hide the panel opened
  // next.
  panels->CurrentPanel("");
  panel->SetActive(true);
  panels->ChangeToBackBtnSprite();
}

void MainMenuShell::ShowProgress(float progres) {
  if (Image* bar = loadingBar.Get()) bar->fillAmount = progres;
  // The cast drops the fraction: 0.257 gives 25.7 and shows "25%", so "100%" appears only when
  // progres reaches 1.
  if (Text* text = loadingText.Get()) text->text = std::to_string(static_cast<int>(progres * 100.0f)) + "%";
}

void MainMenuShell::Reflect(TypeBuilder<MainMenuShell>& t) {
  // "loadingPanel" is registered for loadingPanelObject because the class already uses
  // loadingPanel as the name of its accessor method.
  t.Field("totalCash", &MainMenuShell::totalCash)
      .Field("loading", &MainMenuShell::loading)
      .Field("loadingPanel", &MainMenuShell::loadingPanelObject)
      .Field("loadingBar", &MainMenuShell::loadingBar)
      .Field("loadingText", &MainMenuShell::loadingText)
      .Field("assetDownloader", &MainMenuShell::assetDownloader)
      .Method("LoadScene", &MainMenuShell::LoadScene)
      .Method("DownloadAsset", &MainMenuShell::DownloadAsset)
      .Method("DownloadAssetMAnually", &MainMenuShell::DownloadAssetMAnually)
      .Field("shopPanel", &MainMenuShell::shopPanel)
      .Field("settingsPanel", &MainMenuShell::settingsPanel)
      .Method("OnClickYes", &MainMenuShell::OnClickYes)
      .Method("OpenShop", &MainMenuShell::OpenShop)
      .Method("OpenSettings", &MainMenuShell::OpenSettings);
}
SNIPER_COMPONENT(MainMenuShell)

}  // namespace sniper
