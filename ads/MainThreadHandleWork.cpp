/*
 * Turns ad callbacks into coroutines on the main thread. The static entry points go through Post,
 * which queues a task; the task finds the live component, writes the report's values into the
 * static fields if there are some, and starts a routine by name. The reward and failure routines
 * pass those fields to Constants, while the load routines call back into AdsManager. Both a
 * dispatcher and a component must exist, or the request is logged and dropped.
 */
#include "ads/MainThreadHandleWork.h"

#include "ads/AdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/MainThreadDispatcher.h"
#include "save/Constants.h"

namespace sniper {

void MainThreadHandleWork::Awake() { instance = this; }

void MainThreadHandleWork::OnDestroy() {
  // If a newer component has taken over the instance, destroying the older one must not clear it.
  if (instance.Get() == this) instance = nullptr;
}

void MainThreadHandleWork::Post(const char* routine, bool report, std::string type, int amount, bool closed) {
  MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance();
  // Without a dispatcher the work is dropped, not run on the calling thread, which may not be the
  // main one.
  if (!dispatcher) {
    Log::Error(std::string("MainThreadHandleWork: no main-thread dispatcher; ") + routine + " is lost");
    return;
  }
  // The task keeps the routine pointer itself, not a copy of the text, so callers must pass string
  // literals. The type string is moved in and belongs to the task.
  dispatcher->Enqueue([routine, report, type = std::move(type), amount, closed] {
    // Looked up when the task runs, not when it is posted, as the component may have changed or
    // gone in between.
    MainThreadHandleWork* self = instance.Get();
    if (!self) {
      Log::Error(std::string("MainThreadHandleWork: no instance in the loaded scenes; ") + routine + " skipped");
      return;
    }
    if (report) {  // the loads leave the last report's values alone
      rewardType = type;
      reward = amount;
      UserClosedAd = closed;
    }
    // Started by name, so the literals passed to Post have to match the Coroutine entries in
    // Reflect.
    self->StartCoroutine(routine);
  });
}

void MainThreadHandleWork::GiveReward(const std::string& type, int amount) { Post("RewardOnMain", true, type, amount, false); }

void MainThreadHandleWork::RewardedShowFailed(const std::string& type, int amount, bool userClosedAd) {
  Post("RewardedShowFailOnMain", true, type, amount, userClosedAd);
}

// The loads pass report as false, so the empty type and the 0 are placeholders that are not
// written to the fields.
void MainThreadHandleWork::RequestVexaInterstitial() { Post("interstitialAdLoanMain", false, "", 0, false); }
void MainThreadHandleWork::RequestAndLoadVexaRewardedAd() { Post("RewardedLoadMain", false, "", 0, false); }
void MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd() { Post("RewardedInterstitialLoadMain", false, "", 0, false); }

Routine MainThreadHandleWork::RewardOnMain() {
  Log::Info(Str("MainThreadHandleWork: reward \"", rewardType, "\" ", reward, " on the main thread"));
  Constants::RewardedAd(rewardType, reward);
  co_await NextFrame();
}

Routine MainThreadHandleWork::RewardedShowFailOnMain() {
  Log::Info(Str("MainThreadHandleWork: rewarded video \"", rewardType, "\" ", reward, " failed, user closed ",
                UserClosedAd ? "true" : "false", ", on the main thread"));
  Constants::RewardedAdFailedShow(rewardType, reward, UserClosedAd);
  co_await NextFrame();
}

Routine MainThreadHandleWork::interstitialAdLoanMain() {
  AdsManager* ads = AdsManager::Instance();
  // Loads into the existing object and so keeps its handlers. The request is built anew and
  // carries the current consent.
  if (ads && ads->interstitialAd) ads->interstitialAd->LoadAd(ads->CreateAdRequest());
  else Log::Warning("MainThreadHandleWork: no interstitial to load again");
  co_await NextFrame();
}

Routine MainThreadHandleWork::RewardedLoadMain() {
  // Unlike the interstitial, this creates a new ad object with its handlers.
  if (AdsManager* ads = AdsManager::Instance()) ads->RequestAndLoadRewardedAd();
  co_await NextFrame();
}

Routine MainThreadHandleWork::RewardedInterstitialLoadMain() {
  if (AdsManager* ads = AdsManager::Instance()) ads->RequestAndLoadRewardedInterstitialAd();
  co_await NextFrame();
}

void MainThreadHandleWork::Reflect(TypeBuilder<MainThreadHandleWork>& t) {
  t.StaticField("rewardType", &MainThreadHandleWork::rewardType)
      .StaticField("reward", &MainThreadHandleWork::reward)
      .StaticField("UserClosedAd", &MainThreadHandleWork::UserClosedAd)
      .Coroutine("RewardOnMain", &MainThreadHandleWork::RewardOnMain)
      .Coroutine("RewardedShowFailOnMain", &MainThreadHandleWork::RewardedShowFailOnMain)
      .Coroutine("interstitialAdLoanMain", &MainThreadHandleWork::interstitialAdLoanMain)
      .Coroutine("RewardedLoadMain", &MainThreadHandleWork::RewardedLoadMain)
      .Coroutine("RewardedInterstitialLoadMain", &MainThreadHandleWork::RewardedInterstitialLoadMain);
}
SNIPER_COMPONENT(MainThreadHandleWork)

}  // namespace sniper
