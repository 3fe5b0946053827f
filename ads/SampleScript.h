#pragma once
// The ad test panel (scene "AdTest"): a button per ad kind, calling the ad
// manager that came with the splash scene.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AdsManager;

class SampleScript : public Behaviour {
 public:
  void Start() override;  // logs the time since start

  void OnInterstitial();
  void OnRewarded();                // kind "" and amount 0
  void OnRewardedInterstitial();
  void OnRewardedInterstitial2();
  void OnSceneSwitch(const std::string& SceneName);
  void OnRateUs();

  static void Reflect(TypeBuilder<SampleScript>& t);

 private:
  AdsManager* Ads() const;  // null with a log line
};

}  // namespace sniper
