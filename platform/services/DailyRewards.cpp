/*
 * Holds no calendar state in memory: each query reads the preference store, so what one instance
 * records the next one sees. Claim and Double test their own condition, then write the payment and
 * its record in one transaction. ClaimNext pays nothing; it only shifts the day, and a Claim must
 * follow to collect the cash.
 */
#include "platform/services/DailyRewards.h"

#include <climits>

#include "platform/core/Log.h"
#include "platform/services/WallClock.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsTransaction.h"

namespace sniper {

namespace {
int DayValue(int64_t day) {
  // Day numbers of any clock a device can show fit easily; a wild one is clamped.
  if (day > INT_MAX) return INT_MAX;
  if (day < INT_MIN) return INT_MIN;
  return static_cast<int>(day);
}
}  // namespace

DailyRewards::DailyRewards(std::vector<int> cash, std::string walletKey)
    : cash_(std::move(cash)), wallet_(std::move(walletKey)) {}

int64_t DailyRewards::Today() const {
  return WallClock::Current().Today() + PlayerPrefs::GetInt(kDayShiftKey, 0);
}

int DailyRewards::NextDay() const {
  const int day = PlayerPrefs::GetInt(kNextDayKey, 0);
  // A value out of range (an edited save) starts the calendar again.
  return day >= 0 && day < kDays ? day : 0;
}

int DailyRewards::CashOf(int day) const {
  return day >= 0 && day < static_cast<int>(cash_.size()) && day < kDays ? cash_[day] : 0;
}

bool DailyRewards::EverClaimed() const { return PlayerPrefs::HasKey(kLastClaimDayKey); }

int64_t DailyRewards::LastClaimDay() const { return PlayerPrefs::GetInt(kLastClaimDayKey, 0); }

// Strictly greater: after a claim on day 100 the calendar stays closed at 100, or at 98 if the
// clock went back. At 130 it opens once, since that claim records 130.
bool DailyRewards::CanClaim() const { return !EverClaimed() || Today() > LastClaimDay(); }

void DailyRewards::Pay(int amount) const {
  // Summed in the wider type because a wallet of 2147483600 plus 100 does not fit an int; the
  // result is then held at INT_MAX.
  const long long sum = static_cast<long long>(PlayerPrefs::GetInt(wallet_, 0)) + amount;
  PlayerPrefs::SetInt(wallet_, sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}

int DailyRewards::Claim() {
  if (!CanClaim()) return 0;
  const int day = NextDay();
  const int amount = CashOf(day);
  {
    // The claim and its cash reach the file together or not at all.
    PrefsTransaction claim;
    Pay(amount);
    PlayerPrefs::SetInt(kLastClaimDayKey, DayValue(Today()));
    PlayerPrefs::SetInt(kLastAmountKey, amount);
    // The seventh day has index 6, and (6 + 1) % 7 = 0 starts the next round.
    PlayerPrefs::SetInt(kNextDayKey, (day + 1) % kDays);
  }
  Log::Info(Str("DailyRewards: day ", day + 1, " claimed, ", amount, " cash"));
  return amount;
}

bool DailyRewards::CanDouble() const {
  if (!EverClaimed() || LastClaimDay() != Today()) return false;
  // The mark holds the day of the doubled claim, so a mark of 100 stops blocking once a claim is
  // made on day 101.
  return !PlayerPrefs::HasKey(kDoubledDayKey) || PlayerPrefs::GetInt(kDoubledDayKey, 0) != LastClaimDay();
}

int DailyRewards::Double() {
  if (!CanDouble()) return 0;
  // The stored amount is used because NextDay() already points past the claim being doubled.
  const int amount = PlayerPrefs::GetInt(kLastAmountKey, 0);
  {
    PrefsTransaction doubled;
    Pay(amount);
    PlayerPrefs::SetInt(kDoubledDayKey, DayValue(LastClaimDay()));
  }
  Log::Info(Str("DailyRewards: claim doubled, ", amount, " cash more"));
  return amount;
}

bool DailyRewards::CanClaimNext() const {
  if (!EverClaimed() || LastClaimDay() != Today()) return false;
  // Compared with the unshifted clock day: Today() grows with each move, so measuring by it would
  // open the offer again after the very next claim.
  const int64_t realDay = WallClock::Current().Today();
  return !PlayerPrefs::HasKey(kShiftedOnKey) || PlayerPrefs::GetInt(kShiftedOnKey, 0) != realDay;
}

bool DailyRewards::ClaimNext() {
  if (!CanClaimNext()) return false;
  {
    PrefsTransaction shift;
    PlayerPrefs::SetInt(kDayShiftKey, PlayerPrefs::GetInt(kDayShiftKey, 0) + 1);
    PlayerPrefs::SetInt(kShiftedOnKey, DayValue(WallClock::Current().Today()));
  }
  Log::Info("DailyRewards: today moved one day forward");
  return true;
}

}  // namespace sniper
