/*
 * Runs the content download as a routine that starts each time the live instance is enabled and
 * again on retry. The routine waits for the request, then either shows the error dialog or records
 * the state, mounts the bundle and switches its own object off. Meanwhile Update copies the
 * request's progress to the bar and to the main menu, if there is one. MountCached reaches the
 * same Mount step without a request, from a folder already in the cache.
 */
#include "levels/LoadAssetBundles.h"

#include <cmath>

#include "levels/MainMenuLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/net/BundleCache.h"
#include "platform/net/BundleRequest.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "save/Constants.h"
#include "save/SaveKeys.h"

namespace sniper {

namespace {
constexpr const char* kSequence = "DownloadSequence";
constexpr const char* kReloadScene = "MenuReload";

// Two saved states count as downloaded. DownloadSequence writes 2 itself and leaves any other
// nonzero state as it finds it.
bool Downloaded(int state) { return state == 1 || state == 2; }

std::string CacheRoot() {
  return LoadAssetBundles::cacheRoot.empty() ? BundleCache::DefaultRoot() : LoadAssetBundles::cacheRoot;
}
}  // namespace

LoadAssetBundles::LoadAssetBundles() = default;
LoadAssetBundles::~LoadAssetBundles() = default;

void LoadAssetBundles::Awake() {
  if (!Instance.Get() || Instance.Get() == this) {
    Instance = this;
    DontDestroyOnLoad(gameObject());
  } else {
    // Only the duplicate component goes, not its object, and the live instance keeps its place.
    Destroy(this);
    return;
  }
  // Must precede OnEnable's download, which reads url and not configuredUrl.
  if (!configuredUrl.empty()) url = configuredUrl;
  Screen::sleepTimeout = Screen::kNeverSleep;
}

void LoadAssetBundles::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the live downloader.
  if (Instance.Get() == this) Instance = nullptr;
}

void LoadAssetBundles::OnEnable() {
  if (Instance.Get() != this) return;
  // Only state 0 empties the cache. In any other state the entries stay, so the request can find
  // the bundle there.
  if (SaveKeys::AssetDownloaded().Get() == 0) {
    std::string why;
    if (!BundleCache(CacheRoot()).ClearAll(why)) Log::Info("Unable to clear cache");
    if (MainMenuLink* menu = MainMenuLink::Current()) {
      menu->ShowProgress(0.0f);
      if (GameObject* panel = menu->loadingPanel()) panel->SetActive(false);
    }
  }
  StopCoroutine(kSequence);
  StartCoroutine(kSequence, DownloadSequence());
}

Routine LoadAssetBundles::DownloadSequence() {
  if (offline || url.empty()) {
    // Failed in this frame, as a download with no network would.
    www.reset();
    if (GameObject* dialog = errorDownloadDb.Get()) dialog->SetActive(true);
    const std::string why = offline ? "no network in this run" : "no content address is set";
    if (Text* reason = errorText.Get()) reason->text = why;
    Log::Error("WWW download had an error: " + why);
    co_return;
  }
  BundleRequestOptions options;
  options.url = url;
  options.version = version;
  options.cacheRoot = CacheRoot();
  www = BundleRequest::Get(options);
  // The routine is resumed here once the request has finished, whether it succeeded or failed, so
  // the result is tested next.
  co_await WaitUntil([this] { return www && www->isDone(); });
  if (!www->succeeded()) {
    if (GameObject* dialog = errorDownloadDb.Get()) dialog->SetActive(true);
    if (Text* reason = errorText.Get()) reason->text = www->error();
    Log::Error("WWW download had an error: " + www->error());
    co_return;
  }
  // The state is saved before the menu reload, because the code that runs after it reads this
  // value. A state that is already nonzero is not overwritten.
  if (SaveKeys::AssetDownloaded().Get() == 0) {
    SaveKeys::AssetDownloaded().Set(2);
    PlayerPrefs::Save();
  }
  Mount(www->manifest(), www->contentDir());
  // Without a live menu, or with a scene change already under way, the content is mounted but no
  // reload is started.
  if (MainMenuLink::Current() && !Constants::IsSceneChanging) SceneManager::Instance().LoadScene(kReloadScene);
  gameObject()->SetActive(false);
}

void LoadAssetBundles::Update() {
  MainMenuLink* menu = MainMenuLink::Current();
  Image* bar = downloadProgress.Get();
  // Progress shows only while the bar is visible and a request exists; otherwise the menu's
  // loading panel is kept hidden.
  if (bar && bar->gameObject()->activeInHierarchy() && www) {
    const float progress = www->progress();
    if (menu) {
      menu->ShowProgress(progress);
      if (GameObject* panel = menu->loadingPanel()) panel->SetActive(true);
    }
    bar->fillAmount = progress;
    // The cast drops the fraction, so 0.379 reads "37%" and "100%" appears only at full progress.
    if (Text* text = downloadProgressText.Get())
      text->text = std::to_string(static_cast<int>(progress * 100.0f)) + "%";
  } else if (menu) {
    if (GameObject* panel = menu->loadingPanel()) panel->SetActive(false);
  }
}

void LoadAssetBundles::NetError() {
  if (GameObject* dialog = errorDownloadDb.Get()) dialog->SetActive(false);
  StopCoroutine(kSequence);
  StartCoroutine(kSequence, DownloadSequence());
}

void LoadAssetBundles::NetError2() {
  if (GameObject* dialog = errorDownloadDb.Get()) dialog->SetActive(false);
  gameObject()->SetActive(false);
  if (MainMenuLink* menu = MainMenuLink::Current())
    if (GameObject* panel = menu->loadingPanel()) panel->SetActive(false);
}

void LoadAssetBundles::Mount(const BundleManifest& manifest, const std::string& contentDir) {
  SceneManager& scenes = SceneManager::Instance();
  for (const BundleScene& scene : manifest.scenes) {
    // Downloaded content adds levels; it never stands in for a scene of the game.
    if (scenes.BuildIndexOf(scene.name) >= 0) {
      Log::Warning("LoadAssetBundles: the bundle's scene '" + scene.name + "' has the name of a scene of the game; not used");
      continue;
    }
    // Mount registers the name with a path inside the content folder, so LoadScene can be given
    // the bundle's scene name.
    scenes.RegisterExternalScene(scene.name, contentDir + "/" + scene.file);
  }
  Assets::AddSearchRoot(contentDir);
}

bool LoadAssetBundles::MountCached(const std::string& address, int bundleVersion, std::string& error) {
  if (!Downloaded(SaveKeys::AssetDownloaded().Get())) {
    error = "no level content downloaded yet";
    return false;
  }
  // The entry is looked up by address and version, so both must match those of the earlier
  // download.
  const std::string entry = BundleCache(CacheRoot()).EntryDir(address, bundleVersion);
  BundleManifest manifest;
  // Verification fills the manifest that Mount reads, so a folder that fails it registers nothing
  // and the caller gets the reason in error.
  if (!BundleArchive::VerifyFolder(BundleCache::ContentDir(entry), {}, manifest, error)) return false;
  Mount(manifest, BundleCache::ContentDir(entry));
  return true;
}

void LoadAssetBundles::Reflect(TypeBuilder<LoadAssetBundles>& t) {
  SNIPER_FIELDS(t, LoadAssetBundles, url, version, errorDownloadDb, errorText, downloadProgress, downloadProgressText);
  t.Method("NetError", &LoadAssetBundles::NetError)
      .Method("NetError2", &LoadAssetBundles::NetError2);
}
SNIPER_COMPONENT(LoadAssetBundles)

}  // namespace sniper
