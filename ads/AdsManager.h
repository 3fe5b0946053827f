#pragma once
// The gateway between the game and the ad SDK. It lives in the splash scene
// and survives every later scene load; screens reach it through Instance().
//
// This is the part the in-game screens rely on: analytics events, the
// interstitial and the rewarded video. No ad SDK is linked into the game
// yet, so nothing is ever loaded: an interstitial request does nothing and a
// rewarded request takes the "nothing could be shown" path (request again,
// tell the player, "Add_Miss_Rewarded", false), which leaves the asking
// screen unchanged as a failed video does.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/services/AdService.h"

namespace sniper {

class AdsManager : public Behaviour, public AdService {
 public:
  // Reward of the rewarded show asked for last; read by the SDK callbacks.
  static inline std::string rewardType;
  static inline int reward = 0;

  // The cached manager; when none is cached, the first one in the loaded
  // scenes (active or not) is cached and returned. Null when there is none.
  static AdsManager* Instance();

  void Awake() override;
  void OnDestroy() override;

  // Shows an interstitial now if one is ready.
  void ShowAds() override;
  // Shows a rewarded video that will pay `reward` of kind `rewardType`;
  // false when nothing could be shown.
  bool ShowRewardedAd(const std::string& rewardType, int reward) override;
  // Sends an analytics event by name.
  void LogEvent(const std::string& Information) override;

  // The ads held now; always false until an SDK is linked.
  bool HasInterstitial() const { return false; }
  bool HasRewardedAd() const { return false; }
  bool HasRewardedInterstitial() const { return false; }

  static void Reflect(TypeBuilder<AdsManager>& t);

 private:
  void RequestAndLoadRewardedAd();
  void RequestAndLoadRewardedInterstitialAd();

  static inline Ref<AdsManager> instance;
};

}  // namespace sniper
