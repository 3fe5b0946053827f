/*
 * Takes the player from the stored consent answer to a running ad SDK, then loads and shows the
 * ads. Awake reads the stored answer: if there is none, the dialog opens and CheckAge or
 * SetConsent later stores one; after that the SDK starts and the next scene is scheduled. The
 * SDK's start callback requests the first ads. ShowRewardedAd writes the statics rewardType and
 * reward before showing, and the ad callbacks read them when they fire. Payouts, failure reports
 * and reloads after a show go through MainThreadHandleWork, which calls back into the load methods
 * here on the main thread.
 */
#include "ads/AdsManager.h"

#include <cmath>
#include <cstdio>

#include "ads/MainThreadHandleWork.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/services/AdPopup.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppOpenAd.h"
#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/RewardedAd.h"
#include "platform/services/RewardedInterstitialAd.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "save/SaveKeys.h"

namespace sniper {
namespace {

constexpr float kConsentSceneDelay = 1.0f;  // seconds from the dialog's answer to the next scene
constexpr int kConsentAge = 16;             // from this age the consent question is asked
constexpr int kChildAge = 13;               // under it requests are child-directed
constexpr int kAdultCaptionFrom = 19;       // slider values shown as "18+"

// Strips blanks from both ends: " ab " gives a = 1 and a last index of 2, so substr(1, 2) returns
// "ab".
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  // A blank string has to leave here, because substr with npos as its start throws. Unit relies on
  // the empty result to choose the test unit.
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

}  // namespace

// ---- singleton and stored values ----------------------------------------------------

AdsManager* AdsManager::Instance() {
  if (AdsManager* cached = instance.Get()) return cached;
  // Survivors of earlier scenes count as loaded: the manager normally lives there.
  AdsManager* found = GameObject::FindObjectOfType<AdsManager>(true);
  // A failed search stores null, so the next call searches again and a manager created later is
  // still found.
  instance = found;
  return found;
}

int AdsManager::PlayerAge() { return SaveKeys::PlayerAge().Get(); }
void AdsManager::SetPlayerAge(int age) { SaveKeys::PlayerAge().Set(age); }
// -1 means not answered yet, 0 refused or below the consent age, 1 accepted.
int AdsManager::PlayerAcceptConcent() { return SaveKeys::isConsentYes().Get(); }
void AdsManager::SetPlayerAcceptConcent(int value) { SaveKeys::isConsentYes().Set(value); }

// ---- creation -----------------------------------------------------------------------

void AdsManager::Awake() {
  // The first manager to wake stays cached; a later one does not displace it.
  if (!instance.Get()) instance = this;
  Offer(this);
  if (!showLogs) Log::SetConsoleEnabled(false);
  Screen::sleepTimeout = Screen::kNeverSleep;
  if (PrivacyPolicyLink.empty()) Log::Error(kPrivacyMissing);
  LoadAppOpenAd();
  ConsentCheck();
  // Keeps the object through the scene load that ends the splash. Without it that load would run
  // OnDestroy, which lets go of the ads and the scene listener.
  DontDestroyOnLoad(gameObject());
  Time::SetTimeScale(1.0f);
}

void AdsManager::OnDestroy() {
  // Clears the cache just when it points here, so destroying a second manager leaves the cached
  // one reachable.
  if (instance.Get() == this) instance = nullptr;
  // The listener holds a raw this, so it must be removed before the object goes. The engine check
  // skips the SceneManager when no engine is running any more.
  if (sceneListener_ && Engine::Current()) SceneManager::Instance().RemoveLoadedListener(sceneListener_);
  sceneListener_ = 0;
  // The ads let go: their late callbacks find nothing to report to.
  for (AdObject* ad : std::initializer_list<AdObject*>{bannerView.get(), interstitialAd.get(), rewardedAd.get(),
                                                       rewardedInterstitialAd.get(), AppOpenad.get()})
    if (ad) ad->Destroy();
}

void AdsManager::ConsentCheck() {
  if (PlayerAcceptConcent() == -1) {
    if (GameObject* popup = adsConsentPopup.Get()) popup->SetActive(true);
    else Log::Error("AdsManager: adsConsentPopup is not set; the consent dialog cannot be shown");
    // While the question is open, neither the SDK start nor the next scene is set going from here;
    // CheckAge or SetConsent does both once an answer is stored.
    return;
  }
  InitVexaAds();
  LoadNextScene(timeToLoadNextScene);
}

// ---- the consent dialog ----------------------------------------------------------------

std::string AdsManager::AgeCaption(float sliderValue) {
  if (sliderValue >= kAdultCaptionFrom) return "I am 18+ Years Old";
  // The slider's value as the engine prints a float: whole numbers without decimals.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", sliderValue);
  return std::string("I am ") + buf + " Years Old";
}

void AdsManager::OnAgeChange() {
  Slider* slider = AgeSlider.Get();
  if (!slider) {
    Log::Error("AdsManager: AgeSlider is not set");
    return;
  }
  const float value = slider->value();
  // The cast drops the fraction: 15.9 is stored as 15 while the caption shows 15.9. CheckAge
  // compares the slider's own value, and 15.9 is below 16 there too.
  SetPlayerAge(static_cast<int>(value));
  if (Text* caption = AgeValue.Get()) caption->text = AgeCaption(value);
}

void AdsManager::CheckAge() {
  Slider* slider = AgeSlider.Get();
  // Without a slider the stored age decides.
  const float value = slider ? slider->value() : static_cast<float>(PlayerAge());
  if (value >= kConsentAge) {
    // The age panel lies over the consent question inside the dialog; it
    // steps aside for the question.
    if (GameObject* age = AgeConsent.Get()) age->SetActive(false);
    // The popup stays open and nothing is stored yet; the flow goes on when SetConsent brings the
    // answer.
    if (GameObject* popup = adsConsentPopup.Get()) popup->SetActive(true);
    return;
  }
  // Below 16 the question is skipped and a refusal is stored. It must be stored before
  // InitVexaAds, since the request configuration and the ad requests read it, and saving it lets
  // the next launch pass the dialog.
  SetPlayerAcceptConcent(0);
  PlayerPrefs::Save();
  InitVexaAds();
  LoadNextScene(kConsentSceneDelay);
}

void AdsManager::SetConsent(bool Value) {
  // Stored first, because both the SDK configuration and CreateAdRequest look the answer up
  // instead of receiving it as an argument.
  SetPlayerAcceptConcent(Value ? 1 : 0);
  PlayerPrefs::Save();
  gameObject()->SetActive(true);
  LoadNextScene(kConsentSceneDelay);
  InitVexaAds();
}

void AdsManager::OnPrivacyPolicy() {
  // The system's browser (a headless run only logs the address); only
  // http:// and https:// addresses are handed to it.
  Application::OpenURL(PrivacyPolicyLink);
}

// ---- SDK start --------------------------------------------------------------------------

void AdsManager::InitVexaAds() {
  // Zero means no listener is registered, so a second call does not add another one and cause
  // double banner requests.
  if (!sceneListener_) {
    // The starting scene is recorded before the listener exists, so the first load has something
    // to compare with.
    activeScene_ = SceneManager::Instance().GetActiveScene();
    sceneListener_ = SceneManager::Instance().AddLoadedListener([this](const SceneInfo& loaded) {
      const SceneInfo now = SceneManager::Instance().GetActiveScene();
      // A load that leaves the active scene in place keeps the same handle and is ignored; just a
      // real change of the active scene goes on.
      if (now.handle == activeScene_.handle) return;
      const SceneInfo previous = activeScene_;
      activeScene_ = now;
      ChangedActiveScene(previous, now);
    });
  }
  AdNetwork& network = AdNetwork::Get();
  network.SetAppPauseOnBackground(true);
  // Stands before the initStarted_ check, so a repeated call still passes the current age and
  // consent to the SDK, though the start itself is not repeated.
  SetRequestConfiguration();
  if (initStarted_) return;  // one start per run, whichever path of the dialog asked
  initStarted_ = true;
  // The callback may arrive after the manager is destroyed, so it carries a Ref and checks it,
  // where a raw this could dangle.
  Ref<AdsManager> self = this;
  network.Initialize([self] {
    // The requests below replace the manager's ad pointers, which the show methods also use, so
    // they are moved to the main thread.
    AdNetwork::RunOnMainThread([self] {
      AdsManager* m = self.Get();
      if (!m) return;
      m->RequestAndLoadRewardedAd();
      m->RequestAndLoadRewardedInterstitialAd();
      m->LogEvent("Splash_Scene");
      m->RequestBannerAd();
      m->RequestAndLoadInterstitialAd();
    });
  });
}

void AdsManager::SetRequestConfiguration() {
  RequestConfiguration config;
  config.testDeviceIds = {RequestConfiguration::kSimulatorId};
  if (!testDeviceId.empty()) config.testDeviceIds.push_back(testDeviceId);
  // With no answer stored the age is not used, and the child tag stays unspecified.
  if (PlayerAcceptConcent() == -1) {
    config.tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
  } else {
    // An age of 12 gives true, 13 gives false. The same value goes to the "Campaign" source when
    // that one is present.
    const bool child = PlayerAge() < kChildAge;
    config.tagForChildDirectedTreatment = child ? TagForChildDirectedTreatment::True : TagForChildDirectedTreatment::False;
    if (AdPartnerSource* b = AdNetwork::Get().FindSource("Campaign")) b->Set(AdPartnerSource::kAgeRestricted, child);
  }
  AdNetwork::Get().SetRequestConfiguration(config);
}

AdRequest AdsManager::CreateAdRequest() {
  // Just a stored 1 counts as consent, so an unanswered -1 is handled like a refusal.
  const bool consent = PlayerAcceptConcent() == 1;
  AdNetwork& network = AdNetwork::Get();
  // The sources receive the current answer again whenever a request is built, so a changed answer
  // takes effect with the next request. A source that is not found is skipped.
  if (AdPartnerSource* a = network.FindSource("Armory")) {
    a->Set("consent", consent);
    // The value is wrapped in std::string on purpose: where both bool and string overloads exist,
    // a bare literal would convert to bool. The sale opt-out is set whatever the consent is.
    a->Set("do_not_sell", std::string("true"));
  }
  if (AdPartnerSource* b = network.FindSource("Campaign")) {
    b->Set("has_user_consent", consent);
    b->Set("do_not_sell", true);
  }
  if (AdPartnerSource* c = network.FindSource("Field")) {
    c->Set("gdpr.consent", consent);
    c->Set("privacy.consent", consent);
  }
  if (AdPartnerSource* d = network.FindSource("Workshop"))
    d->Set("consent_status", std::string(consent ? "accepted" : "denied"));
  AdRequest request;
  if (!consent) request.AddExtra("npa", "1");
  if (!requestKeyword.empty()) request.AddKeyword(requestKeyword);
  return request;
}

std::string AdsManager::Unit(const std::string& id, AdKind kind) const {
  // An id made of blanks counts as empty and gets the test unit for its kind; otherwise the id is
  // used without its outer blanks.
  return Trim(id).empty() ? AdNetwork::TestUnit(kind) : Trim(id);
}

// ---- banner -----------------------------------------------------------------------------

void AdsManager::RequestBannerAd() {
  // The old banner goes first, so the manager holds one banner at a time.
  DestroyBannerAd();
  bannerView = BannerView::Create(Unit(BannerID, AdKind::Banner), bannerAdSize, bannerPosition);
  Ref<AdsManager> self = this;
  // These only set the manager's flag and log: they run on the SDK's thread.
  bannerView->OnAdLoaded = [self] {
    if (AdsManager* m = self.Get()) m->IsBannerAdShowing = true;
    Log::Info("AdsManager: banner loaded");
  };
  bannerView->OnAdFailedToLoad = [self](const std::string& message) {
    if (AdsManager* m = self.Get()) m->IsBannerAdShowing = false;
    Log::Info("AdsManager: banner failed to load: " + message);
  };
  bannerView->OnAdClosed = [self] {
    if (AdsManager* m = self.Get()) m->IsBannerAdShowing = false;
  };
  bannerView->OnAdOpening = [] { Log::Info("AdsManager: banner opening"); };
  // Loading comes last, once the handlers are in place, so an early result is not missed.
  bannerView->LoadAd(CreateAdRequest());
}

void AdsManager::HideBanner() { DestroyBannerAd(); }

void AdsManager::DestroyBannerAd() {
  // Makes a repeated call harmless, which RequestBannerAd needs for its first banner.
  if (!bannerView) return;
  bannerView->Destroy();
  bannerView.reset();
}

void AdsManager::ChangedActiveScene(const SceneInfo& previous, const SceneInfo& next) {
  // Leaving the scene with build index 0 requests nothing here, since the SDK's start callback
  // asks for the first banner. Going from scene 1 to 2 requests one if none is marked as showing.
  if (!IsBannerAdShowing && previous.buildIndex != 0) {
    Log::Info("Loading_Banner_On_Scene_Load");
    RequestBannerAd();
  }
}

// ---- interstitial -----------------------------------------------------------------------

void AdsManager::RequestAndLoadInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
  interstitialAd = InterstitialAd::Create(Unit(InterstitialID, AdKind::Interstitial));
  interstitialAd->OnAdLoaded = [] { Log::Info("AdsManager: interstitial loaded"); };
  interstitialAd->OnAdFailedToLoad = [](const std::string& m) {
    Log::Info("AdsManager: interstitial failed to load: " + m);
  };
  interstitialAd->OnAdOpening = [] { Log::Info("AdsManager: interstitial opening"); };
  // Closing does not create a new object: the posted routine calls LoadAd again on this one, so
  // these handlers stay in use for later shows.
  interstitialAd->OnAdClosed = [] { MainThreadHandleWork::RequestVexaInterstitial(); };
  interstitialAd->LoadAd(CreateAdRequest());
}

void AdsManager::ShowAds() {
  if (!interstitialAd) {
    Log::Info(kNoInterstitial);
    return;
  }
  if (interstitialAd->IsLoaded()) {
    interstitialAd->Show();
    return;
  }
  // An ad that exists but is not loaded is asked for again, and nothing is shown on this call. The
  // miss is counted as an analytics event.
  interstitialAd->LoadAd(CreateAdRequest());
  LogEvent("Add_Miss_Interstitial");
}

// ---- rewarded ---------------------------------------------------------------------------

void AdsManager::RequestAndLoadRewardedAd() {
  rewardedAd = RewardedAd::Create(Unit(RewardedVideoID, AdKind::Rewarded));
  rewardedAd->OnAdLoaded = [] { Log::Info("AdsManager: rewarded ad loaded"); };
  rewardedAd->OnAdFailedToLoad = [](const std::string& m) { Log::Info("AdsManager: rewarded ad failed to load: " + m); };
  rewardedAd->OnAdOpening = [] { Log::Info("AdsManager: rewarded ad opening"); };
  // The handlers capture nothing: they read rewardType and reward when they fire, so they report
  // the values of the latest ShowRewardedAd call. The false says the show failed without the user
  // closing it.
  rewardedAd->OnAdFailedToShow = [](const std::string& m) {
    Log::Info("AdsManager: rewarded ad failed to show: " + m);
    MainThreadHandleWork::RequestAndLoadVexaRewardedAd();
    MainThreadHandleWork::RewardedShowFailed(rewardType, reward, false);
  };
  rewardedAd->OnAdClosed = [] { MainThreadHandleWork::RequestAndLoadVexaRewardedAd(); };
  // The SDK's own reward value is ignored; what is paid is the type and amount the game passed to
  // ShowRewardedAd.
  rewardedAd->OnUserEarnedReward = [](AdReward) { MainThreadHandleWork::GiveReward(rewardType, reward); };
  rewardedAd->LoadAd(CreateAdRequest());
}

void AdsManager::RequestAndLoadRewardedInterstitialAd() {
  // The miss paths of ShowRewardedAd and IsRewardedAd call this without looking at the flag, so
  // with the format disabled this line is logged on those misses.
  if (!useRewardedInter) {
    Log::Error("Rewarded Interstitials are disabled, ask from lead if need to enable them or not");
    return;
  }
  Ref<AdsManager> self = this;
  RewardedInterstitialAd::LoadAd(
      Unit(RewardedInterID, AdKind::RewardedInterstitial), AdRequest(),
      [self](std::shared_ptr<RewardedInterstitialAd> ad, const std::string& error) {
        AdsManager* m = self.Get();
        if (!m) return;
        if (!ad) {
          // A failed load clears the pointer. ShowRewardedAd and IsRewardedAd take a non-null
          // pointer as "ready", so no stale ad may stay here.
          m->rewardedInterstitialAd.reset();
          Log::Info("AdsManager: rewarded interstitial failed to load: " + error);
          return;
        }
        m->rewardedInterstitialAd = ad;
        ad->OnAdFailedToPresentFullScreenContent = [](const std::string& e) {
          Log::Info("AdsManager: rewarded interstitial failed to present: " + e);
          MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd();
          MainThreadHandleWork::RewardedShowFailed(rewardType, reward, false);
        };
        ad->OnAdDidPresentFullScreenContent = [] { Log::Info("AdsManager: rewarded interstitial presented"); };
        ad->OnPaidEvent = [](AdValue v) {
          Log::Info(Str("AdsManager: rewarded interstitial paid ", v.valueMicros, " ", v.currencyCode));
        };
        ad->OnAdDidDismissFullScreenContent = [] {
          MainThreadHandleWork::RewardedShowFailed(rewardType, reward, true);
          MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd();
        };
      });
}

void AdsManager::ShowRewardedInterstitialAd() {
  if (!rewardedInterstitialAd) {
    Log::Info("AdsManager: the rewarded ad is not ready yet");
    return;
  }
  rewardedInterstitialAd->Show([](AdReward) {
    // Moves to the main thread before reading the static reward values. The reload then replaces
    // the ad that was just used.
    AdNetwork::RunOnMainThread([] {
      MainThreadHandleWork::GiveReward(rewardType, reward);
      MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd();
    });
  });
}

bool AdsManager::ShowRewardedAd(const std::string& type, int amount) {
  // Stored before the show, because the callbacks take the reward from these statics. The result
  // tells whether a show was asked for, not whether the reward was earned.
  rewardType = type;
  reward = amount;
  if (rewardedAd && rewardedAd->IsLoaded()) {
    rewardedAd->Show();
    return true;
  }
  // The rewarded video has priority; this is the fallback when it is missing or not loaded.
  if (rewardedInterstitialAd) {
    Log::Info("Showing Rewarded Interstitial");
    ShowRewardedInterstitialAd();
    // This branch is reached because the video was not ready, so a new one is requested for the
    // next time.
    RequestAndLoadRewardedAd();
    return true;
  }
  RequestAndLoadRewardedAd();
  RequestAndLoadRewardedInterstitialAd();
  AdPopup::ShowPopup("popup", "NETWORK ERROR", "Ad not avaible, try again later.", false);
  LogEvent("Add_Miss_Rewarded");
  return false;
}

// More than a query: when nothing is ready it replaces the rewarded ad with a new request, asks
// for a rewarded interstitial and logs an event. Calling it repeatedly would restart loads in
// progress.
bool AdsManager::IsRewardedAd() {
  if (rewardedAd && rewardedAd->IsLoaded()) {
    Log::Info("AdsManager: rewarded video available");
    return true;
  }
  if (rewardedInterstitialAd) {
    Log::Info("AdsManager: rewarded interstitial available");
    return true;
  }
  Log::Info("No RewardedVideo Available");
  RequestAndLoadRewardedAd();
  RequestAndLoadRewardedInterstitialAd();
  LogEvent("Add_Miss_IsRewarded_Method");
  return false;
}

// Sets no reward of its own, so a payout uses the type and amount left by the last ShowRewardedAd.
void AdsManager::ShowRewardedVexa() {
  if (rewardedInterstitialAd) ShowRewardedInterstitialAd();
  if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

// ---- app-open ---------------------------------------------------------------------------

void AdsManager::LoadAppOpenAd() {
  if (!UseAppOpenAd) {
    Log::Error("Open App Ad are disabled, ask from lead if need to enable them or not");
    return;
  }
  Ref<AdsManager> self = this;
  AppOpenAd::LoadAd(Unit(AppOpenAdID, AdKind::AppOpen), AppOpenPlacement, AdRequest(),
                    [self](std::shared_ptr<AppOpenAd> ad, const std::string& error) {
                      AdsManager* m = self.Get();
                      if (!m) return;
                      if (!ad) {
                        Log::Info("AdsManager: app-open ad failed to load: " + error);
                        return;
                      }
                      // Stored before the main-thread task is queued, since ShowAdIfAvailable
                      // returns at once when the pointer is null.
                      m->AppOpenad = ad;
                      // Showing builds screens: on the main thread.
                      AdNetwork::RunOnMainThread([self] {
                        if (AdsManager* mm = self.Get()) mm->ShowAdIfAvailable();
                      });
                    });
}

void AdsManager::ShowAdIfAvailable() {
  // Returns without an ad or while one is on screen. The flag is set by the presented callback,
  // not by the call to Show.
  if (!AppOpenad || isAppOpenAdShowing) return;
  Ref<AdsManager> self = this;
  AppOpenad->OnAdDidDismissFullScreenContent = [self] {
    if (AdsManager* m = self.Get()) {
      // A dismissed ad is used up. Awake is the one place that loads an app-open ad, so none
      // follows it in the same run.
      m->AppOpenad.reset();
      m->isAppOpenAdShowing = false;
    }
  };
  AppOpenad->OnAdFailedToPresentFullScreenContent = [self](const std::string& reason) {
    Log::Info("AdsManager: app-open ad failed to present: " + reason);
    // Dropping the ad makes IsApOpenAdAvailable return false, and later calls to this method do
    // nothing.
    if (AdsManager* m = self.Get()) m->AppOpenad.reset();
  };
  AppOpenad->OnAdDidPresentFullScreenContent = [self] {
    if (AdsManager* m = self.Get()) m->isAppOpenAdShowing = true;
  };
  AppOpenad->OnAdDidRecordImpression = [] { Log::Info("AdsManager: app-open ad impression"); };
  AppOpenad->OnPaidEvent = [](AdValue v) {
    Log::Info(Str("Received paid event. (currency: ", v.currencyCode, ", value: ", v.valueMicros));
  };
  AppOpenad->Show();
}

// ---- analytics and the next scene ------------------------------------------------------

void AdsManager::LogEvent(const std::string& Information) {
  Analytics::LogEvent(Information);
  Log::Info("----------------------------Log:" + Information);
}

// The method is named by a string the compiler does not check: renaming DeleyedForNextScane means
// changing this literal and the entry in Reflect as well.
void AdsManager::LoadNextScene(float delay) { Invoke("DeleyedForNextScane", delay); }

void AdsManager::DeleyedForNextScane() { SceneManager::Instance().LoadScene(nextSceneName); }

void AdsManager::Reflect(TypeBuilder<AdsManager>& t) {
  // Registers the fields under their C++ names, so a renamed member also changes the name the
  // engine sees.
  SNIPER_FIELDS(t, AdsManager, showLogs, AppId, BannerID, InterstitialID, RewardedVideoID, RewardedInterID,
                AppOpenAdID, useRewardedInter, UseAppOpenAd, bannerPosition, bannerAdSize, AppOpenPlacement,
                moreGamesLink, PrivacyPolicyLink, testDeviceId, requestKeyword, AgeValue, AgeSlider, adsConsentPopup,
                AgeConsent, nextSceneName, timeToLoadNextScene, IsBannerAdShowing, isAppOpenAdShowing);
  // The reward values are static and are therefore registered by address, apart from the instance
  // fields above.
  t.StaticField("rewardType", &AdsManager::rewardType)
      .StaticField("reward", &AdsManager::reward)
      .Method("ShowAds", &AdsManager::ShowAds)
      .Method("IsRewardedAd", &AdsManager::IsRewardedAd)
      .Method("ShowRewardedVexa", &AdsManager::ShowRewardedVexa)
      .Method("ShowRewardedInterstitialAd", &AdsManager::ShowRewardedInterstitialAd)
      .Method("RequestAndLoadRewardedAd", &AdsManager::RequestAndLoadRewardedAd)
      .Method("RequestAndLoadRewardedInterstitialAd", &AdsManager::RequestAndLoadRewardedInterstitialAd)
      .Method("RequestAndLoadInterstitialAd", &AdsManager::RequestAndLoadInterstitialAd)
      .Method("RequestBannerAd", &AdsManager::RequestBannerAd)
      .Method("HideBanner", &AdsManager::HideBanner)
      .Method("DestroyBannerAd", &AdsManager::DestroyBannerAd)
      .Method("SetRequestConfiguration", &AdsManager::SetRequestConfiguration)
      .Method("LogEvent", &AdsManager::LogEvent)
      .Method("OnAgeChange", &AdsManager::OnAgeChange)
      .Method("CheckAge", &AdsManager::CheckAge)
      .Method("SetConsent", &AdsManager::SetConsent)
      .Method("OnPrivacyPolicy", &AdsManager::OnPrivacyPolicy)
      .Method("LoadNextScene", &AdsManager::LoadNextScene)
      .Method("DeleyedForNextScane", &AdsManager::DeleyedForNextScane)
      .Method("ShowAdIfAvailable", &AdsManager::ShowAdIfAvailable);
}
SNIPER_COMPONENT(AdsManager)

}  // namespace sniper
