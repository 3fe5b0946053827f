#pragma once
// The timed cash chest of the main menu: closed while it counts down to its
// due time, ready once the time has passed, claimed with GetReward(), which
// pays its cash and starts the next period. The due time is stored under
// "UnlockChestTime" (packed date-time text), so it counts across restarts: a
// chest that became due while the game was closed is ready at the first
// check. Time is the wall clock's; the check runs at once and then every
// real second (a pause does not stop it).
//
// A wall clock moved back never makes the wait longer than one period: the
// due time is brought back to now + timeInHours.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"
#include "platform/services/WallClock.h"

namespace sniper {

class Text;

class ChestByTime : public Behaviour {
 public:
  // ---- configuration ----
  int rewardCash = 500;        // cash the chest gives
  double timeInHours = 24.0;   // hours between two openings
  Ref<GameObject> lockedObject;    // the closed chest
  Ref<GameObject> unlockedObject;  // the ready chest, with the claim button
  Ref<Text> cashDisplayerText;
  Ref<Text> hours;
  Ref<Text> min;
  Ref<Text> sec;
  Ref<Text> chestInfo;
  Ref<Text> recievedCash;

  // ---- state ----
  WallClock::TimePoint targetDate{};   // the due time
  WallClock::TimePoint currentDate{};  // the time of the last check

  void Awake() override;     // loads or creates the due time; the closed chest shown
  void OnEnable() override;  // (re)starts the check
  // The claim button: pays rewardCash into the player's cash and starts the
  // next period. Ignored while the chest is not due.
  void GetReward();
  // One check: the ready chest, or the count-down texts.
  void Check();
  bool IsReady() const { return ready_; }

  Routine CheckTime();  // the check at once, then every real second until the chest is ready

  static void Reflect(TypeBuilder<ChestByTime>& t);

 private:
  WallClock::Duration Period() const;
  void Store(WallClock::TimePoint due);
  void ShowClosed();
  bool ready_ = false;
};

}  // namespace sniper
