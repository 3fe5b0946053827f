#pragma once
// The ad SDK's reports, brought to the main thread. Each entry point may be
// called from any thread; it posts one routine onto the main-thread
// dispatcher, and the routine, on the main thread, does its one step (pay
// the reward, report the failed video, load an ad again) and then waits a
// frame and ends. It sits on the ad manager's object in the first scene and
// survives every load with it.
//
// The report's values travel with the posted task and are written into the
// static fields on the main thread just before the step reads them, so two
// reports that cross never pay one show's reward with the other's values,
// and the fields are never written by two threads at once.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class MainThreadHandleWork : public Behaviour {
 public:
  // The component created last: the routines run on it.
  static inline Ref<MainThreadHandleWork> instance;
  // What the step running now (or the last one) reads. Main thread only.
  static inline std::string rewardType;
  static inline int reward = 0;
  static inline bool UserClosedAd = false;

  // Any thread.
  static void GiveReward(const std::string& rewardType, int reward);
  static void RewardedShowFailed(const std::string& rewardType, int reward, bool userClosedAd);
  static void RequestVexaInterstitial();
  static void RequestAndLoadVexaRewardedAd();
  static void RequestAndLoadRewardedInterstitialAd();

  void Awake() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<MainThreadHandleWork>& t);

 private:
  // Posts: on the main thread, set the fields and start the routine.
  static void Post(const char* routine, bool report, std::string type, int amount, bool closed);
  Routine RewardOnMain();
  Routine RewardedShowFailOnMain();
  Routine interstitialAdLoanMain();
  Routine RewardedLoadMain();
  Routine RewardedInterstitialLoadMain();
};

}  // namespace sniper
