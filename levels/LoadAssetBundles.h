#pragma once
// The level-content downloader: activated by the main menu, it fetches the
// content bundle by address and version (from the cache when it is there),
// shows the progress, and on success marks the content downloaded, makes
// the bundle's scenes loadable by name and reloads the menu through
// "MenuReload". A failure shows the error dialog (retry or cancel) and
// leaves the save data and the cache as they were. It survives scene loads.
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class BundleRequest;
struct BundleManifest;
class Image;
class Text;

class LoadAssetBundles : public Behaviour {
 public:
  std::string url;                  // address of the content bundle
  int version = kDefaultVersion;    // cache version of the bundle
  Ref<GameObject> errorDownloadDb;  // download-error dialog with retry and cancel
  Ref<Text> errorText;              // the reason, in the dialog
  Ref<Image> downloadProgress;      // progress bar (fill)
  Ref<Text> downloadProgressText;   // "37%"
  std::unique_ptr<BundleRequest> www;  // the request in progress

  static inline Ref<LoadAssetBundles> Instance;  // the one live downloader

  // Settings of this run (--content-url, the settings file, tests): an
  // address that replaces the scene's, and the cache folder (empty: the
  // user's cache).
  static inline std::string configuredUrl;
  static inline std::string cacheRoot;
  // No network in this run: every download fails at once (scenario runs).
  static inline bool offline = false;
  static constexpr int kDefaultVersion = 5;

  // The address a download would use: the run's setting, else the scene's.
  // Empty: no address is set, and the main menu downloads nothing.
  const std::string& address() const { return configuredUrl.empty() ? url : configuredUrl; }

  LoadAssetBundles();
  ~LoadAssetBundles() override;

  void Awake() override;     // the one instance, kept across scene loads; the screen never sleeps
  void OnEnable() override;  // clears the cache when nothing was downloaded yet, then downloads
  void Update() override;    // progress display
  void OnDestroy() override;

  void NetError();   // retry button: hide the dialog, download again
  void NetError2();  // cancel button: hide the dialog, the downloader and the menu's loading panel

  // Makes a checked bundle's scenes loadable by name and its assets
  // reachable.
  static void Mount(const BundleManifest& manifest, const std::string& contentDir);
  // At start-up: a bundle downloaded in an earlier run, taken from the cache
  // and checked again. False (with the reason) when there is none usable.
  static bool MountCached(const std::string& url, int version, std::string& error);

  static void Reflect(TypeBuilder<LoadAssetBundles>& t);

 private:
  Routine DownloadSequence();
};

}  // namespace sniper
