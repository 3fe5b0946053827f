#pragma once
// The one gateway between the game and the ad SDK (the house network,
// platform/services/AdNetwork). It lives in the splash scene and survives
// every later load. On the first launch it asks the player's age and
// consent (stored under "PlayerAge" and "isConsentYes"); then it configures
// and starts the SDK, keeps one banner, interstitial, rewarded ad and
// rewarded interstitial loaded, shows the app-open card at launch, shows
// interstitials and rewarded videos when the screens ask, hands every reward
// and failure to the main thread (MainThreadHandleWork), sends analytics
// events, and loads the scene after the splash.
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdService.h"

namespace sniper {

class AppOpenAd;
class BannerView;
class GameObject;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
class Slider;
class Text;

class AdsManager : public Behaviour, public AdService {
 public:
  // ---- configuration (the splash scene) ----
  bool showLogs = false;  // the console log stays on only when set
  std::string AppId;
  std::string BannerID, InterstitialID, RewardedVideoID, RewardedInterID, AppOpenAdID;  // empty: the test units
  bool useRewardedInter = false;
  bool UseAppOpenAd = false;
  AdPosition bannerPosition = AdPosition::Bottom;
  AdSize bannerAdSize = AdSize::SmartBanner;
  ScreenOrientation AppOpenPlacement = ScreenOrientation::LandscapeLeft;
  std::string moreGamesLink, PrivacyPolicyLink;
  std::string testDeviceId;    // besides the emulator's
  std::string requestKeyword;  // the one keyword of every request
  Ref<Text> AgeValue;
  Ref<Slider> AgeSlider;
  Ref<GameObject> adsConsentPopup;
  Ref<GameObject> AgeConsent;
  std::string nextSceneName = "LoadNextScene";
  float timeToLoadNextScene = 3.0f;  // seconds before the next scene on a normal launch

  // ---- state ----
  std::shared_ptr<BannerView> bannerView;
  std::shared_ptr<InterstitialAd> interstitialAd;
  std::shared_ptr<RewardedAd> rewardedAd;
  std::shared_ptr<RewardedInterstitialAd> rewardedInterstitialAd;
  std::shared_ptr<AppOpenAd> AppOpenad;
  bool IsBannerAdShowing = false;
  bool isAppOpenAdShowing = false;
  // Reward of the rewarded show asked for last; read by the SDK callbacks.
  static inline std::string rewardType;
  static inline int reward = 0;

  static constexpr const char* kNoInterstitial = "AdsManager: no interstitial yet; nothing shown";
  static constexpr const char* kPrivacyMissing = "-------------------------Ad Privacy policy from sheet";

  // The cached manager; when none is cached, the first one in the loaded
  // scenes (active or not) is cached and returned. Null when there is none.
  static AdsManager* Instance();
  // The stored age and consent ("PlayerAge", "isConsentYes").
  static int PlayerAge();
  static void SetPlayerAge(int age);
  static int PlayerAcceptConcent();
  static void SetPlayerAcceptConcent(int value);

  void Awake() override;
  void OnDestroy() override;

  // ---- AdService ----
  void ShowAds() override;
  bool ShowRewardedAd(const std::string& rewardType, int reward) override;
  bool IsRewardedAd() override;
  void ShowRewardedInterstitialAd() override;
  void RequestBannerAd() override;
  void HideBanner() override;
  void LogEvent(const std::string& Information) override;

  void ShowRewardedVexa();
  void RequestAndLoadRewardedAd();
  void RequestAndLoadRewardedInterstitialAd();
  void RequestAndLoadInterstitialAd();
  void DestroyBannerAd();
  AdRequest CreateAdRequest();
  void SetRequestConfiguration();
  bool IsApOpenAdAvailable() const { return AppOpenad != nullptr; }
  void ShowAdIfAvailable();

  // ---- the consent dialog ----
  void OnAgeChange();
  void CheckAge();
  void SetConsent(bool Value);
  void OnPrivacyPolicy();
  // The caption for a slider value.
  static std::string AgeCaption(float sliderValue);

  // ---- the next scene ----
  void LoadNextScene(float delay);
  void DeleyedForNextScane();

  static void Reflect(TypeBuilder<AdsManager>& t);

 private:
  void ConsentCheck();
  void InitVexaAds();
  void LoadAppOpenAd();
  void ChangedActiveScene(const SceneInfo& previous, const SceneInfo& next);
  std::string Unit(const std::string& id, AdKind kind) const;

  static inline Ref<AdsManager> instance;
  int sceneListener_ = 0;
  SceneInfo activeScene_;
  bool initStarted_ = false;
};

}  // namespace sniper
