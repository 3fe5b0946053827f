#pragma once
// The house-ad network: an offline ad SDK whose ads are the game's own cards
// (other modes, levels, guns: assets/ads/cards.json), drawn by the client as
// real screens (the prefab prefabs/ads/AdScreens: a banner strip, a
// full-screen interstitial whose close button comes after a short wait, a
// rewarded video with a visible count-down that pays only at its end, an
// app-open card). Nothing leaves the machine.
//
// Its callbacks arrive on its worker thread, as a real SDK's do, once their
// latency (AdNetworkSettings) has passed on the engine's real-time clock.
// The worker delivers them at the network's place in the frame (the Workers
// slot, Engine.h) while the main thread waits for it, then the main thread
// carries out the network's own screen work: so a callback never races the
// game, and a scenario plays the same on every run. Whatever a callback
// wants done to the game goes through the main-thread dispatcher
// (RunOnMainThread, or the game's own queue).
//
// Four partner sources serve the cards, each with its own privacy values
// (AdPartnerSource): "Armory" (guns), "Campaign" (levels), "Field" (modes)
// and "Workshop" (upgrades).
#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/AdNetworkSettings.h"
#include "platform/services/AdPartnerSource.h"
#include "platform/services/AdRequest.h"
#include "platform/services/RequestConfiguration.h"

namespace sniper {

class AdScreen;
class GameObject;

// Where a banner sits and how large it is (canvas units of the 1920x1080
// reference: a smart banner spans the width, 90 high; a plain banner is
// 640x100).
enum class AdPosition { Top, Bottom };
enum class AdSize { SmartBanner, Banner };
enum class ScreenOrientation { LandscapeLeft, LandscapeRight, Portrait };

// One of the house cards, as served.
struct AdCard {
  std::string id;
  std::string source;  // the partner source that served it
  std::string title;
  std::string text;
  std::string action;  // the card's button
  std::array<float, 4> color{0.2f, 0.3f, 0.4f, 1.0f};
  bool childSafe = true;      // may be shown on child-directed requests
  bool personalised = false;  // the source had consent and the request allowed it
  bool test = false;          // served to a test unit
};

struct AdReward {
  std::string type;
  double amount = 0;
};

struct AdValue {
  std::string currencyCode = "USD";
  int64_t valueMicros = 0;
};

class AdNetwork : public EngineSystem {
 public:
  static constexpr SystemSlot kSlot = SystemSlot::Workers;
  static constexpr const char* kScreensPrefab = "prefabs/ads/AdScreens";
  static constexpr const char* kScreensRootName = "Ad Screens";
  static constexpr const char* kCardsFile = "ads/cards.json";  // under the assets folder

  // Settings a network starts with (the app sets them from its flags).
  static inline AdNetworkSettings defaultSettings;
  AdNetworkSettings settings = defaultSettings;

  AdNetwork();
  ~AdNetwork() override;

  // The running engine's network, added on first use (main thread).
  static AdNetwork& Get();
  static AdNetwork* Find();

  // ---- the SDK's face (main thread) ----
  // Completion arrives on the worker after the latency.
  void Initialize(std::function<void()> onComplete);
  bool initialized() const { return initialized_; }
  void SetRequestConfiguration(const RequestConfiguration& configuration);
  const RequestConfiguration& requestConfiguration() const { return configuration_; }
  // The app pauses while a full-screen ad shows (the SDK's pause option).
  void SetAppPauseOnBackground(bool pause) { pauseOnBackground_ = pause; }
  bool appPauseOnBackground() const { return pauseOnBackground_; }
  std::vector<AdPartnerSource>& sources() { return sources_; }
  AdPartnerSource* FindSource(const std::string& name);
  // The SDK's run-at-next-frame-tick executor: any thread.
  static void RunOnMainThread(std::function<void()> task);
  // The unit that always serves test cards for a kind ("house-test/banner").
  static std::string TestUnit(AdKind kind);

  // ---- for the ad objects ----
  struct Scheduled {
    std::function<void()> onWorker;  // the SDK's callback
    std::function<void()> onMain;    // the network's own screen work, after the worker's batch
  };
  // Runs after `delay` seconds (the latency when negative).
  void Later(Scheduled work, float delay = -1.0f);
  void Later(std::function<void()> onWorker, float delay = -1.0f) { Later(Scheduled{std::move(onWorker), {}}, delay); }
  // A load: decides fill now; `done` gets the card, or null and the error, on the worker.
  using LoadDone = std::function<void(std::shared_ptr<const AdCard>, const std::string&)>;
  void Load(AdKind kind, const std::string& unit, const AdRequest& request, LoadDone done,
            std::function<void(std::shared_ptr<const AdCard>)> onMainWhenFilled = {});

  // Full-screen presentation. The callbacks arrive on the worker.
  struct FullScreenHooks {
    std::function<void()> presented;
    std::function<void()> impression;
    std::function<void(AdValue)> paid;
    std::function<void(const std::string&)> failedToPresent;
    std::function<void()> dismissed;
    std::function<void(AdReward)> earned;  // rewarded kinds only
    AdReward reward{"coins", 1};
  };
  void Present(AdKind kind, std::shared_ptr<const AdCard> card, FullScreenHooks hooks);
  // Banner strip, for the banner view with this id.
  void ShowBanner(int viewId, std::shared_ptr<const AdCard> card, AdPosition position, AdSize size,
                  std::function<void()> opened, std::function<void()> closed);
  void HideBanner(int viewId);
  int NewBannerId() { return ++bannerIds_; }

  // The screen of a kind (the prefab instantiated on first use); null with
  // a log line when the prefab cannot be made.
  AdScreen* Screen(AdKind kind);
  bool FullScreenOpen() const;
  GameObject* screensRoot() const;

  // Card counts served, for tests and the debug overlay.
  int loads() const { return loads_; }

  const char* SystemName() const override { return "AdNetwork"; }
  SystemSlot Slot() const override { return kSlot; }
  // Tells the worker the time, waits for the callbacks due by then, then
  // does the screen work they asked for.
  void PollInput() override;

 private:
  struct Item {
    double due = 0;
    uint64_t seq = 0;
    Scheduled work;
    bool operator>(const Item& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  void WorkerLoop();
  double Now() const;
  bool LoadCards();
  std::shared_ptr<const AdCard> PickCard(AdKind kind, const std::string& unit, const AdRequest& request,
                                         std::string& why);
  float NextRandom();

  RequestConfiguration configuration_;
  std::vector<AdPartnerSource> sources_;
  bool initialized_ = false;
  bool initializing_ = false;
  bool pauseOnBackground_ = false;
  std::vector<AdCard> cards_;
  bool cardsRead_ = false;
  uint64_t rng_ = 0x2545F4914F6CDD1DULL;
  size_t nextCard_ = 0;
  int loads_ = 0;
  int bannerIds_ = 0;
  int shownBanner_ = 0;
  Ref<GameObject> root_;
  bool rootFailed_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;   // the worker: time moved or stop
  std::condition_variable caught_; // the main thread: the worker is done with a tick
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> items_;  // guarded
  std::vector<std::function<void()>> mainWork_;  // guarded
  double now_ = 0;         // guarded: the time last published
  uint64_t tick_ = 0;      // guarded: ticks published
  uint64_t doneTick_ = 0;  // guarded: ticks the worker finished
  uint64_t seq_ = 0;       // guarded
  bool stop_ = false;      // guarded
  std::thread worker_;
};

}  // namespace sniper
