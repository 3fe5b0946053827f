/*
 * Serves house ads through a queue of timed callbacks. Loads and presentations are decided at once
 * on the calling thread, and their results are queued with Later. PollInput publishes the current
 * time, wakes the worker and blocks until it has run what is due, then runs the follow-up screen
 * work itself. The mutex covers the queue, the published time and the tick counters; it is
 * released while callbacks run, so they may queue more work. Cards come from one JSON file, read
 * at the first load that needs it, and are dealt in rotation.
 */
#include "platform/services/AdNetwork.h"

#include "platform/core/Assets.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdScreen.h"
#include "platform/services/MainThreadDispatcher.h"

namespace sniper {
namespace {

// Paid-event value of one impression, micros of a dollar: the house pays
// itself in play money.
constexpr int64_t kImpressionMicros = 1500;

}  // namespace

AdNetwork::AdNetwork() {
  // The four partner sources, each with the value that means consent.
  sources_.emplace_back("Armory", "consent", "true");                // a consent flag
  sources_.emplace_back("Campaign", "has_user_consent", "true");     // a has-user-consent flag
  sources_.emplace_back("Field", "gdpr.consent", "true");            // consent metadata
  sources_.emplace_back("Workshop", "consent_status", "accepted");   // a consent status
  // Mixing in the engine's seed makes the fill draws repeat for the same seed. A seed of 0, or no
  // engine, leaves the starting state as it is.
  if (Engine* engine = Engine::Current()) rng_ ^= engine->config().seed * 0x9E3779B97F4A7C15ULL;
  // Started last, so the worker never runs beside the setup above.
  worker_ = std::thread([this] { WorkerLoop(); });
}

// Stops the worker and waits for it, since destroying a joinable std::thread ends the process.
// Items that are not yet due are dropped without their callbacks being called.
AdNetwork::~AdNetwork() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

// Adds the network to the engine when it has none, whereas Find only looks and may return null.
AdNetwork& AdNetwork::Get() {
  Engine& engine = Engine::Get();
  if (auto* n = engine.GetSystem<AdNetwork>()) return *n;
  return *engine.AddSystem<AdNetwork>();
}

AdNetwork* AdNetwork::Find() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<AdNetwork>() : nullptr;
}

double AdNetwork::Now() const {
  Engine* engine = Engine::Current();
  return engine ? engine->time().realTime : 0.0;
}

// ---- the worker ------------------------------------------------------------------

void AdNetwork::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  uint64_t seen = 0;
  for (;;) {
    // The tick is compared with the last one seen, so a wake-up sent while the worker was not
    // waiting is not lost, and a spurious one does nothing.
    wake_.wait(lock, [&] { return stop_ || tick_ != seen; });
    if (stop_) return;
    seen = tick_;
    // The queue is looked at again after each item, so work that a callback queues with a due time
    // no later than now_ still runs in this same tick.
    while (!items_.empty() && items_.top().due <= now_) {
      // top() gives only const access, so the item is copied before it is popped.
      Item item = items_.top();
      items_.pop();
      // Callbacks may call Later, which takes this same mutex; holding it here would deadlock.
      lock.unlock();
      if (item.work.onWorker) {
        try {
          item.work.onWorker();
        } catch (const std::exception& e) {
          // A standard exception is logged rather than ending the thread, and the item's
          // main-thread work is still handed over.
          Log::Error(std::string("AdNetwork: a callback failed: ") + e.what());
        }
      }
      lock.lock();
      if (item.work.onMain) mainWork_.push_back(std::move(item.work.onMain));
    }
    // Set under the lock, once nothing due is left, so the main thread cannot go on before the
    // batch is finished.
    doneTick_ = seen;
    caught_.notify_all();
  }
}

// One handshake with the worker per call. The main thread stands still while callbacks run, so a
// callback that waited for the main thread would hang both.
void AdNetwork::PollInput() {
  std::vector<std::function<void()>> work;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // With nothing queued there is no tick to publish, and the frame skips the thread switch.
    if (items_.empty() && mainWork_.empty()) return;
    now_ = Now();
    const uint64_t tick = ++tick_;
    wake_.notify_all();
    // Waiting releases the mutex, which the worker needs to start on the tick.
    caught_.wait(lock, [&] { return doneTick_ >= tick; });
    // The list is taken out under the lock and run after it is released, so this work can call
    // Later as well.
    work.swap(mainWork_);
  }
  for (auto& fn : work) fn();
}

// Queues work at the current time plus the delay. The latency is read now, so changing the setting
// later does not move items already queued.
void AdNetwork::Later(Scheduled work, float delay) {
  const double due = Now() + (delay < 0 ? settings.latency : delay);
  std::lock_guard<std::mutex> lock(mutex_);
  // The sequence number breaks ties: two loads made at the same time with the same latency report
  // back in the order they were made.
  items_.push(Item{due, ++seq_, std::move(work)});
}

void AdNetwork::RunOnMainThread(std::function<void()> task) {
  if (MainThreadDispatcher* d = MainThreadDispatcher::Instance()) d->Enqueue(std::move(task));
  else Log::Error("AdNetwork: no main-thread dispatcher; a callback's work is dropped");
}

// ---- the SDK's face ---------------------------------------------------------------

void AdNetwork::Initialize(std::function<void()> onComplete) {
  Log::Info("AdNetwork: initialising (" + settings.Describe() + ")");
  initializing_ = true;
  // The flag is set on the worker just before onComplete, so the callback already finds the
  // network initialized.
  Later(Scheduled{[this, onComplete = std::move(onComplete)] {
                    initialized_ = true;
                    Log::Info("AdNetwork: initialised");
                    if (onComplete) onComplete();
                  },
                  {}});
}

void AdNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
  configuration_ = configuration;
  std::string devices;
  for (const std::string& id : configuration.testDeviceIds) devices += (devices.empty() ? "" : ", ") + id;
  Log::Info(std::string("AdNetwork: request configuration: child-directed ") +
            RequestConfiguration::TagName(configuration.tagForChildDirectedTreatment) + ", test devices [" + devices +
            "]");
}

// The pointer leads into the sources_ vector and stays good only while that vector is not resized.
AdPartnerSource* AdNetwork::FindSource(const std::string& name) {
  for (AdPartnerSource& s : sources_)
    if (s.name() == name) return &s;
  return nullptr;
}

std::string AdNetwork::TestUnit(AdKind kind) { return std::string("house-test/") + AdNetworkSettings::KindName(kind); }

// ---- cards ------------------------------------------------------------------------

bool AdNetwork::LoadCards() {
  // The file is tried once. After a failure cards_ stays empty, so later calls return false
  // without reading or logging again.
  if (cardsRead_) return !cards_.empty();
  cardsRead_ = true;
  Engine* engine = Engine::Current();
  const std::string file = (engine ? engine->assetsDir() : std::string("assets")) + "/" + kCardsFile;
  nlohmann::json doc;
  std::string error;
  if (!DataFile::ReadJson(file, doc, error)) {
    Log::Error("AdNetwork: " + error + "; no ads can be served");
    return false;
  }
  // One faulty entry rejects the whole file: cards already read are cleared, so a partial deck is
  // never served.
  auto bad = [&](const std::string& pointer, const std::string& problem) {
    Log::Error("AdNetwork: " + file + ": " + pointer + ": " + problem + "; no ads can be served");
    cards_.clear();
    return false;
  };
  if (!doc.is_object() || !doc.contains("cards") || !doc["cards"].is_array())
    return bad("/cards", "must be an array of cards");
  const nlohmann::json& list = doc["cards"];
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& c = list[i];
    const std::string at = "/cards/" + std::to_string(i);
    if (!c.is_object()) return bad(at, "must be an object");
    AdCard card;
    // These five texts are required; childSafe and color may be left out and then keep the
    // defaults of AdCard.
    for (auto [key, dst] : {std::pair<const char*, std::string*>{"id", &card.id}, {"source", &card.source},
                            {"title", &card.title}, {"text", &card.text}, {"action", &card.action}}) {
      if (!c.contains(key) || !c[key].is_string() || c[key].get<std::string>().empty())
        return bad(at + "/" + key, "must be a non-empty string");
      *dst = c[key].get<std::string>();
    }
    // A card must name a known source, because PickCard asks that source about consent and age
    // limits.
    if (!FindSource(card.source)) return bad(at + "/source", "'" + card.source + "' is not a partner source");
    if (c.contains("childSafe")) {
      if (!c["childSafe"].is_boolean()) return bad(at + "/childSafe", "must be true or false");
      card.childSafe = c["childSafe"].get<bool>();
    }
    if (c.contains("color")) {
      const nlohmann::json& col = c["color"];
      if (!col.is_array() || col.size() != 4) return bad(at + "/color", "must be [r, g, b, a]");
      for (size_t k = 0; k < 4; ++k) {
        if (!col[k].is_number() || col[k].get<double>() < 0 || col[k].get<double>() > 1)
          return bad(at + "/color/" + std::to_string(k), "must be a number from 0 to 1");
        card.color[k] = col[k].get<float>();
      }
    }
    cards_.push_back(card);
  }
  if (cards_.empty()) return bad("/cards", "holds no card");
  return true;
}

float AdNetwork::NextRandom() {
  // xorshift64*: the network's own sequence, so ads never shift the game's.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // The shift by 40 keeps the top 24 bits, which a float holds exactly. Dividing by 2^24 gives a
  // value from 0 up to but not including 1.
  return static_cast<float>((rng_ * 0x2545F4914F6CDD1DULL) >> 40) / static_cast<float>(1 << 24);
}

// Chooses a card or sets why. The simulated failures are tested first, so a load set to fail needs
// no cards file.
std::shared_ptr<const AdCard> AdNetwork::PickCard(AdKind kind, const std::string& unit, const AdRequest& request,
                                                  std::string& why) {
  const AdNetworkSettings::PerKind& k = settings.of(kind);
  if (k.loadFailures) {
    why = "Network error: the house network could not be reached";
    return nullptr;
  }
  // Rates of 0 and 1 take no random draw. A rate of 0.25 fills when the draw is below 0.25; a draw
  // of exactly 0.25 gives no fill.
  if (k.fillRate <= 0 || (k.fillRate < 1 && NextRandom() >= k.fillRate)) {
    why = "No fill";
    return nullptr;
  }
  if (!LoadCards()) {
    why = "Internal error: no cards";
    return nullptr;
  }
  const bool child = configuration_.childDirected();
  // Tries each card at most once, so a deck with no suitable card ends in "No fill". nextCard_
  // carries over between loads: with 3 cards and nextCard_ at 4, the search starts at index 1.
  for (size_t tries = 0; tries < cards_.size(); ++tries) {
    const AdCard& c = cards_[nextCard_++ % cards_.size()];
    AdPartnerSource* source = FindSource(c.source);
    if (!source || source->ageRestricted() || (child && !c.childSafe)) continue;
    // The flags below belong to this one serving, so they are set on a copy and the deck stays
    // unchanged.
    auto served = std::make_shared<AdCard>(c);
    served->personalised = source->consented() && !request.nonPersonalised();
    served->test = unit == TestUnit(kind);
    return served;
  }
  why = "No fill";
  return nullptr;
}

// The outcome is fixed and logged here, while done hears of it only after the latency. Consent or
// settings changed in between do not affect this load.
void AdNetwork::Load(AdKind kind, const std::string& unit, const AdRequest& request, LoadDone done,
                     std::function<void(std::shared_ptr<const AdCard>)> onMainWhenFilled) {
  ++loads_;
  std::string why;
  std::shared_ptr<const AdCard> card = PickCard(kind, unit, request, why);
  Log::Info(std::string("AdNetwork: load ") + AdNetworkSettings::KindName(kind) + " (unit " + unit + ", " +
            request.Describe() + ") -> " +
            (card ? "card " + card->id + " from " + card->source +
                        (card->personalised ? ", personalised" : ", non-personalised")
                  : why));
  Scheduled work;
  work.onWorker = [done = std::move(done), card, why] { done(card, card ? std::string() : why); };
  // Screen work is attached only to a filled load and runs after done, once the worker's whole
  // batch is finished.
  if (card && onMainWhenFilled) work.onMain = [fn = std::move(onMainWhenFilled), card] { fn(card); };
  Later(std::move(work));
}

// ---- screens ----------------------------------------------------------------------

AdScreen* AdNetwork::Screen(AdKind kind) {
  // A failed attempt is remembered, so the prefab error is logged once and later calls just return
  // null.
  if (!root_.Get() && !rootFailed_) {
    std::string error;
    auto prefab = Assets::Load<Prefab>(kScreensPrefab, &error);
    GameObject* root = prefab ? Instantiate(prefab) : nullptr;
    if (!root) {
      rootFailed_ = true;
      Log::Error(std::string("AdNetwork: the ad screens (") + kScreensPrefab + ") cannot be made: " + error);
      return nullptr;
    }
    root->SetName(kScreensRootName);  // the path scenarios click: "Ad Screens/Interstitial/Card/Close"
    Object::DontDestroyOnLoad(root);
    root_ = root;
  }
  GameObject* root = root_.Get();
  if (!root) return nullptr;
  for (AdScreen* s : root->GetComponentsInChildren<AdScreen>(true))
    if (s->adKind() == kind) return s;
  Log::Error(std::string("AdNetwork: the ad screens have no ") + AdNetworkSettings::KindName(kind) + " screen");
  return nullptr;
}

GameObject* AdNetwork::screensRoot() const { return root_.Get(); }

// Banners do not count. Screens that were never created are not created just to answer this.
bool AdNetwork::FullScreenOpen() const {
  GameObject* root = root_.Get();
  if (!root) return false;
  for (AdScreen* s : root->GetComponentsInChildren<AdScreen>(true))
    if (s->adKind() != AdKind::Banner && s->isOpen()) return true;
  return false;
}

// Opens the screen at once and reports everything else through Later. Refusals are queued too, so
// failedToPresent never runs inside this call.
void AdNetwork::Present(AdKind kind, std::shared_ptr<const AdCard> card, FullScreenHooks hooks) {
  auto fail = [&](const std::string& why) {
    Log::Info(std::string("AdNetwork: ") + AdNetworkSettings::KindName(kind) + " not shown: " + why);
    Later([f = hooks.failedToPresent, why] {
      if (f) f(why);
    });
  };
  if (!card) return fail("nothing loaded");
  if (settings.of(kind).showFailures) return fail("Show failure: the ad could not be presented");
  // Only one full-screen ad may be open, whatever its kind.
  if (FullScreenOpen()) return fail("another ad is on screen");
  AdScreen* screen = Screen(kind);
  if (!screen) return fail("no screen to show it on");
  const bool rewarded = kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial;
  AdScreen::Listener listener;
  // The hooks are copied into the listener, because the screen calls it long after this function
  // has returned.
  listener.earned = [this, f = hooks.earned, reward = hooks.reward] {
    Later([f, reward] {
      if (f) f(reward);
    });
  };
  listener.closed = [this, f = hooks.dismissed] {
    Later([f] {
      if (f) f();
    });
  };
  const float closeAfter = kind == AdKind::Interstitial ? settings.closeAfter : 0.0f;
  const float video = rewarded ? settings.videoSeconds : 0.0f;
  // With a 10 second video and earlyClose on, 5 is passed as the early closing time; in other
  // cases -1 is.
  const float earlyCloseAt = rewarded && settings.earlyClose ? settings.videoSeconds * 0.5f : -1.0f;
  screen->Open(*card, closeAfter, video, earlyCloseAt, std::move(listener));
  Log::Info(std::string("AdNetwork: showing ") + AdNetworkSettings::KindName(kind) + " card " + card->id);
  // One item holds all three calls, which fixes their order. An exception from one skips those
  // after it.
  Later([hooks] {
    if (hooks.presented) hooks.presented();
    if (hooks.impression) hooks.impression();
    // 1500 micros come to 0.0015 dollars.
    if (hooks.paid) hooks.paid(AdValue{"USD", kImpressionMicros});
  });
}

// All banner views share one strip, and the latest to show a card owns it. Without a screen or a
// card nothing changes, the owner included.
void AdNetwork::ShowBanner(int viewId, std::shared_ptr<const AdCard> card, AdPosition position, AdSize size,
                           std::function<void()> opened, std::function<void()> closed) {
  AdScreen* screen = Screen(AdKind::Banner);
  if (!screen || !card) return;
  shownBanner_ = viewId;
  AdScreen::Listener listener;
  // A tap on a house banner opens nothing outside the game: the SDK reports
  // its full-screen content opened and closed again.
  listener.tapped = [this, opened = std::move(opened), closed = std::move(closed)] {
    Later([opened, closed] {
      if (opened) opened();
      if (closed) closed();
    });
  };
  screen->Place(position, size);
  screen->Open(*card, 0, 0, -1, std::move(listener));
}

void AdNetwork::HideBanner(int viewId) {
  // A view that has lost the strip cannot hide its successor: after views 1 and 2 have both shown,
  // HideBanner(1) does nothing.
  if (viewId != shownBanner_) return;
  // Testing the root first avoids instantiating the prefab merely to hide a banner.
  if (AdScreen* screen = root_.Get() ? Screen(AdKind::Banner) : nullptr) screen->Hide();
  // Banner ids start at 1, so 0 means that no view owns the strip.
  shownBanner_ = 0;
}

// The numbers follow the order of the enumerators in the header, so the two must change together.
SNIPER_ENUM(AdPosition, "AdPosition", {{"Top", 0}, {"Bottom", 1}})
SNIPER_ENUM(AdSize, "AdSize", {{"SmartBanner", 0}, {"Banner", 1}})
SNIPER_ENUM(ScreenOrientation, "ScreenOrientation", {{"LandscapeLeft", 0}, {"LandscapeRight", 1}, {"Portrait", 2}})

}  // namespace sniper
