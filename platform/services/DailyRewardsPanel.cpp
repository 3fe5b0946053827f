/*
 * Draws the calendar and passes button presses on to it. Every change of state goes to a
 * short-lived DailyRewards, after which Refresh() rebuilds the display from the stored values. The
 * panel itself remembers only the day last drawn and whether the claim-next offer stands. The
 * video buttons merely ask for an ad; ClaimNextDay() and DoubleDailyReward() are the separate
 * entry points that apply the rewards.
 */
#include "platform/services/DailyRewardsPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/services/AdService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sniper {

namespace {
// A reference that resolves to null is skipped, so a panel without some of its widgets still draws
// the rest.
void SetActive(const Ref<GameObject>& ref, bool value) {
  if (GameObject* go = ref.Get()) go->SetActive(value);
}
void SetText(const Ref<Text>& ref, const std::string& value) {
  if (Text* t = ref.Get()) t->text = value;
}
}  // namespace

void DailyRewardsPanel::DayCell::ReflectStruct(TypeBuilder<DayCell>& t) {
  SNIPER_FIELDS(t, DayCell, background, amount, claimed);
}
SNIPER_STRUCT(DailyRewardsPanel::DayCell, "DailyRewardsPanel.DayCell")

void DailyRewardsPanel::Awake() {
  instance = this;
  if (days.size() != static_cast<size_t>(DailyRewards::kDays))
    Log::Warning(Str("DailyRewardsPanel on '", gameObject()->Path(), "': ", days.size(), " day cells, expected ",
                     DailyRewards::kDays));
  if (rewards.size() != static_cast<size_t>(DailyRewards::kDays))
    Log::Warning(Str("DailyRewardsPanel on '", gameObject()->Path(), "': ", rewards.size(),
                     " reward amounts, expected ", DailyRewards::kDays, "; missing days pay 0"));
  // Set before Refresh(), which reads the flag to choose the text and buttons; a value loaded with
  // the fields is overwritten here.
  isNextClaimAvailable = Calendar().CanClaimNext();
  SetActive(panel, false);
  // Needed even with the dialog hidden, because it also sets the badge on the button that opens
  // it.
  Refresh();
}

void DailyRewardsPanel::OnDestroy() {
  // Only the current holder clears the reference, so an older panel destroyed after a newer one's
  // Awake() leaves the newer one in place.
  if (instance.Get() == this) instance = nullptr;
}

void DailyRewardsPanel::Update() {
  // A clock read per frame; the display changes only when the day does.
  if (Calendar().Today() != shownDay_) {
    isNextClaimAvailable = Calendar().CanClaimNext();
    Refresh();
  }
}

void DailyRewardsPanel::Refresh() {
  const DailyRewards calendar = Calendar();
  shownDay_ = calendar.Today();
  const bool canClaim = calendar.CanClaim();
  const int next = calendar.NextDay();
  // After the seventh day the calendar starts again, but the week just
  // finished stays on show until the next claim.
  const bool weekDone = !canClaim && calendar.EverClaimed() && next == 0;
  for (int i = 0; i < static_cast<int>(days.size()); ++i) {
    // With next = 3, cells 0 to 2 count as claimed, cell 3 gets nextColor and cells 4 to 6
    // laterColor. With weekDone all of them count as claimed, although next is 0.
    const bool claimed = weekDone || i < next;
    const DayCell& cell = days[i];
    SetText(cell.amount, std::to_string(calendar.CashOf(i)));
    SetActive(cell.claimed, claimed);
    if (Image* bg = cell.background.Get()) bg->color = claimed ? claimedColor : (i == next ? nextColor : laterColor);
  }
  // The flag alone could be stale, so the calendar is asked again. Its answer needs a claim made
  // today, which means this and canClaim are not both true on the same day.
  const bool claimNext = isNextClaimAvailable && calendar.CanClaimNext();
  if (canClaim)
    SetText(infoText, Str("Day ", next + 1, ": ", calendar.CashOf(next), " cash is waiting."));
  else if (claimNext)
    SetText(infoText, Str("Come back tomorrow, or watch a video for day ", next + 1, " now."));
  else
    SetText(infoText, Str("Come back tomorrow for ", calendar.CashOf(next), " cash."));
  SetActive(claimButton, canClaim);
  SetActive(doubleButton, !canClaim && calendar.CanDouble());
  SetActive(claimNextButton, !canClaim && claimNext);
  SetActive(closeButton, true);
  SetActive(badge, canClaim);
}

void DailyRewardsPanel::Open() {
  Refresh();
  SetActive(panel, true);
}

void DailyRewardsPanel::Close() { SetActive(panel, false); }

void DailyRewardsPanel::Claim() {
  DailyRewards calendar = Calendar();
  // The button may still show from an earlier redraw, for example if the clock was moved back
  // since; the refresh brings it in line with the calendar.
  if (!calendar.CanClaim()) {
    Log::Info("DailyRewards: nothing to claim today");
    Refresh();
    return;
  }
  calendar.Claim();
  // Asked again because the claim just made can open the offer. If a day was already moved forward
  // on this real day, the answer stays false.
  isNextClaimAvailable = calendar.CanClaimNext();
  Refresh();
}

void DailyRewardsPanel::Request(const char* kind) {
  AdService* ads = AdService::Instance();
  if (!ads) {
    Log::Warning(Str("DailyRewardsPanel: no ad manager; rewarded video \"", kind, "\" not shown"));
    return;
  }
  // Nothing is paid or recorded here, so a video that brings no reward leaves the calendar as it
  // was.
  ads->ShowRewardedAd(kind, 0);
}

void DailyRewardsPanel::DoubleWithAds() { Request("doubleDailyReward"); }

void DailyRewardsPanel::ClaimNextWithAds() { Request("ClaimNext"); }

void DailyRewardsPanel::ClaimNextDay() {
  DailyRewards calendar = Calendar();
  if (!calendar.ClaimNext()) Log::Warning("DailyRewards: the next day cannot be claimed now; nothing moved");
  // Cleared even when nothing moved, so the offer is withdrawn until a claim or a change of day
  // works it out again.
  isNextClaimAvailable = false;
  Refresh();
  // Must follow Refresh(), which always shows the close button. Hiding it here leaves the claim as
  // the way on; the Refresh() at the end of Claim() brings it back.
  if (calendar.CanClaim()) {
    SetActive(claimButton, true);
    SetActive(claimNextButton, false);
    SetActive(closeButton, false);
  }
}

void DailyRewardsPanel::DoubleDailyReward() {
  if (Calendar().Double() == 0) Log::Warning("DailyRewards: no claim of today to double");
  Refresh();
}

// shownDay_ is not listed, as Refresh() works it out from the calendar.
void DailyRewardsPanel::Reflect(TypeBuilder<DailyRewardsPanel>& t) {
  SNIPER_FIELDS(t, DailyRewardsPanel, rewards, walletKey, panel, days, claimButton, doubleButton, claimNextButton,
                closeButton, infoText, badge, claimedColor, nextColor, laterColor, isNextClaimAvailable)
      .Method("Open", &DailyRewardsPanel::Open)
      .Method("Close", &DailyRewardsPanel::Close)
      .Method("Claim", &DailyRewardsPanel::Claim)
      .Method("DoubleWithAds", &DailyRewardsPanel::DoubleWithAds)
      .Method("ClaimNextWithAds", &DailyRewardsPanel::ClaimNextWithAds)
      .Method("ClaimNextDay", &DailyRewardsPanel::ClaimNextDay)
      .Method("DoubleDailyReward", &DailyRewardsPanel::DoubleDailyReward)
      .Method("Refresh", &DailyRewardsPanel::Refresh);
}
SNIPER_COMPONENT(DailyRewardsPanel)

}  // namespace sniper
