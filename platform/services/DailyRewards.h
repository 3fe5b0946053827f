#pragma once
// The daily-rewards calendar: seven days of cash, one claim per local
// calendar day, the days claimed in order (a missed day is not lost: the
// next claim pays the next day of the calendar), then round again. Its state
// lives in the preference store under its own keys; the cash goes to the
// wallet key it is given.
//
// Time comes from the wall clock, which the player can move:
//   - moved back, nothing is paid until the calendar passes the day of the
//     last claim again, so no day is paid twice;
//   - moved forward by many days, one claim opens (the next day of the
//     calendar), never one per day skipped.
//
// Two extras are bought with a video: doubling the claim just made (once per
// claim), and "claim next": today moves one day forward, so the next day
// can be claimed at once (once per real calendar day, and only after
// today's claim).
#include <cstdint>
#include <string>
#include <vector>

namespace sniper {

class DailyRewards {
 public:
  static constexpr int kDays = 7;

  // The package's keys. Days are local day numbers since 1970-01-01.
  static constexpr const char* kNextDayKey = "DailyRewards_NextDay";          // int 0..6, absent 0
  static constexpr const char* kLastClaimDayKey = "DailyRewards_LastClaimDay";  // int, absent: never claimed
  static constexpr const char* kLastAmountKey = "DailyRewards_LastAmount";    // int, cash of the last claim
  static constexpr const char* kDoubledDayKey = "DailyRewards_DoubledDay";    // int, absent: never doubled
  static constexpr const char* kDayShiftKey = "DailyRewards_DayShift";        // int, days moved forward by videos
  static constexpr const char* kShiftedOnKey = "DailyRewards_ShiftedOn";      // int, real day of the last move

  // `cash`: the amount of each calendar day (missing days pay 0, extra ones
  // are ignored); `walletKey`: the int key the cash is added to.
  DailyRewards(std::vector<int> cash, std::string walletKey);

  // The calendar's today: the clock's local day plus the days moved forward.
  int64_t Today() const;
  // Calendar day (0..6) the next claim pays.
  int NextDay() const;
  int CashOf(int day) const;
  bool EverClaimed() const;
  int64_t LastClaimDay() const;  // meaningful when EverClaimed()

  bool CanClaim() const;
  // Pays the next day's cash and records the claim; 0 (nothing written) when
  // no claim is open.
  int Claim();
  // The claim was made today and not doubled yet.
  bool CanDouble() const;
  // Pays the last claim's cash once more; 0 when it cannot.
  int Double();
  // Today was claimed and no day was moved forward on this real day.
  bool CanClaimNext() const;
  // Moves today one day forward; false (nothing written) when it cannot.
  bool ClaimNext();

 private:
  void Pay(int amount) const;
  std::vector<int> cash_;
  std::string wallet_;
};

}  // namespace sniper
