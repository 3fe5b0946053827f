#pragma once
// The daily-rewards panel: the seven days of the calendar (DailyRewards)
// with their cash, the days claimed, and the buttons of the day: claim, the
// doubling of a claim by video, the claim of the next day by video, close.
// A marker on the button that opens it shows while a claim is open. The two
// videos go through the ad gateway; their rewards come back from the reward
// dispatch as ClaimNextDay() ("ClaimNext") and DoubleDailyReward()
// ("doubleDailyReward") on `instance`.
//
// The panel follows the wall clock while it lives: a day that begins while
// the menu is open (local midnight) opens its claim without a restart.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/services/DailyRewards.h"

namespace sniper {

class Image;
class Text;

class DailyRewardsPanel : public Behaviour {
 public:
  struct DayCell {
    Ref<Image> background;  // coloured by state
    Ref<Text> amount;       // the day's cash
    Ref<GameObject> claimed;  // mark of a day already claimed
    static void ReflectStruct(TypeBuilder<DayCell>& t);
  };

  // ---- configuration ----
  std::vector<int> rewards = {100, 150, 200, 300, 400, 600, 1000};  // cash of days 1..7
  std::string walletKey = "PlayerTotalCash";  // int key the cash is added to
  Ref<GameObject> panel;                  // the dialog, shown by Open and hidden by Close
  std::vector<DayCell> days;              // seven cells, day 1 first
  Ref<GameObject> claimButton;
  Ref<GameObject> doubleButton;           // doubles the claim just made, by video
  Ref<GameObject> claimNextButton;        // claims the next day now, by video
  Ref<GameObject> closeButton;
  Ref<Text> infoText;
  Ref<GameObject> badge;                  // on the opening button: a claim is open
  Color claimedColor{0.3f, 0.7f, 0.4f, 1.0f};
  Color nextColor{0.96f, 0.58f, 0.16f, 1.0f};
  Color laterColor{0.25f, 0.28f, 0.34f, 1.0f};

  // ---- state ----
  // The claim-next offer stands (after a claim; cleared when it was used).
  bool isNextClaimAvailable = false;

  static inline Ref<DailyRewardsPanel> instance;

  void Awake() override;     // becomes `instance`; the dialog hidden; refreshed
  void Update() override;    // refreshes when the calendar's day changed
  void OnDestroy() override;

  // ---- buttons ----
  void Open();
  void Close();
  void Claim();
  void DoubleWithAds();     // rewarded video "doubleDailyReward"
  void ClaimNextWithAds();  // rewarded video "ClaimNext"

  // ---- rewards of the dispatch ----
  // "ClaimNext": today one day forward, the display refreshed, the offer
  // cleared; the claim button shown, claim-next and close hidden.
  void ClaimNextDay();
  // "doubleDailyReward": the claim just made paid once more.
  void DoubleDailyReward();

  // Redraws the cells, texts and buttons from the calendar.
  void Refresh();
  DailyRewards Calendar() const { return DailyRewards(rewards, walletKey); }

  static void Reflect(TypeBuilder<DailyRewardsPanel>& t);

 private:
  void Request(const char* kind);
  int64_t shownDay_ = 0;
};

}  // namespace sniper
