/*
 * Runs a cash chest from one stored due time. Awake loads or creates that time, OnEnable starts a
 * loop that calls Check until the chest is ready, and GetReward pays, moves the due time on and
 * starts the loop again. The wall clock is compared with targetDate throughout; ready_ only ends
 * the loop and answers IsReady.
 */
#include "save/ChestByTime.h"

#include <chrono>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsTransaction.h"
#include "platform/ui/Text.h"
#include "save/PackedDateTime.h"
#include "save/PrefsManager.h"
#include "save/SaveKeys.h"

namespace sniper {

namespace {
constexpr const char* kCheckRoutine = "CheckTime";
constexpr float kCheckInterval = 1.0f;  // real seconds between two checks

void SetActive(const Ref<GameObject>& ref, bool value) {
  if (GameObject* go = ref.Get()) go->SetActive(value);
}
void SetText(const Ref<Text>& ref, const std::string& value) {
  if (Text* t = ref.Get()) t->text = value;
}
}  // namespace

// Zero, negative and NaN hours all give a period of zero; 1.5 hours give 5400 seconds.
WallClock::Duration ChestByTime::Period() const {
  const double hoursOk = timeInHours > 0 ? timeInHours : 0;
  return std::chrono::duration_cast<WallClock::Duration>(std::chrono::duration<double>(hoursOk * 3600.0));
}

// Only sets the key. Awake and Check save afterwards, while GetReward relies on its transaction.
void ChestByTime::Store(WallClock::TimePoint due) {
  const std::string text = PackedDateTime::ToText(due);
  SaveKeys::UnlockChestTime().Set(text);
  Log::Info("ChestByTime: next chest at " + WallClock::Current().LocalText(due) + " (" + text + ")");
}

void ChestByTime::ShowClosed() {
  ready_ = false;
  SetActive(lockedObject, true);
  SetActive(unlockedObject, false);
}

void ChestByTime::Awake() {
  const WallClock& clock = WallClock::Current();
  StringKey key = SaveKeys::UnlockChestTime();
  if (!key.Exists()) {
    Store(clock.Now() + Period());
    PlayerPrefs::Save();
  }
  std::string problem;
  // A due time just created is read back through the same parser, so a new and a restored chest
  // start from the same stored form.
  if (!PackedDateTime::FromText(key.Get(), targetDate, problem)) {
    // Kept as it is until the next claim; the chest is ready meanwhile.
    Log::Error("prefs: /UnlockChestTime: " + problem + "; the chest is ready now");
    // One second in the past because readiness needs the due time to be strictly before now.
    targetDate = clock.Now() - std::chrono::seconds(1);
  }
  ShowClosed();
}

void ChestByTime::OnEnable() {
  // Stopping first keeps a repeated enable from leaving two loops running.
  StopCoroutine(kCheckRoutine);
  StartCoroutine(kCheckRoutine, CheckTime());
}

Routine ChestByTime::CheckTime() {
  while (true) {
    Check();
    if (ready_) co_return;
    co_await WaitForSecondsRealtime(kCheckInterval);
  }
}

void ChestByTime::Check() {
  const WallClock::TimePoint now = WallClock::Current().Now();
  currentDate = now;
  const std::string cash = std::to_string(rewardCash);
  if (targetDate < now) {
    ready_ = true;
    SetActive(lockedObject, false);
    SetActive(unlockedObject, true);
    SetText(chestInfo, "Get " + cash + " cash Now.");
    SetText(recievedCash, "Recieve " + cash + " cash");
    SetText(cashDisplayerText, cash + " $");
    StopCoroutine(kCheckRoutine);
    return;
  }
  // With a 24-hour period and a due time now 30 hours ahead, the wait is cut to 24. The new time
  // is saved at once, so a restart does not bring the long wait back.
  if (targetDate - now > Period()) {
    // The clock was moved back past the last claim.
    Log::Warning("ChestByTime: the due time is more than one period away (clock moved back); waiting one period");
    targetDate = now + Period();
    Store(targetDate);
    PlayerPrefs::Save();
  }
  // Fractions of a second are dropped: 3725 seconds show as 1, 2 and 5, and the last moment before
  // the chest opens shows zeros.
  const int64_t left = std::chrono::duration_cast<std::chrono::seconds>(targetDate - now).count();
  const std::string h = std::to_string(left / 3600 % 24);  // the hour of the day part; days are not shown
  const std::string m = std::to_string(left / 60 % 60);
  const std::string s = std::to_string(left % 60);
  SetText(hours, h);
  SetText(min, m);
  SetText(sec, s);
  SetText(chestInfo, "Get " + cash + " cash in " + h + " : " + m + " : " + s + " .");
}

void ChestByTime::GetReward() {
  const WallClock::TimePoint now = WallClock::Current().Now();
  // Asks the clock again instead of ready_, so a second press straight after a claim finds the new
  // due time and, with a period above zero, pays nothing.
  if (!(targetDate < now)) {
    Log::Info("ChestByTime: the chest is not ready; nothing claimed");
    return;
  }
  targetDate = now + Period();
  {
    // The cash and the next due time reach the file together.
    PrefsTransaction claim;
    PrefsManager::setTotalCash(rewardCash);
    Store(targetDate);
  }
  ShowClosed();
  StopAllCoroutines();
  // The earlier loop ended when the chest became ready, so the next count-down needs a new one.
  StartCoroutine(kCheckRoutine, CheckTime());
}

void ChestByTime::Reflect(TypeBuilder<ChestByTime>& t) {
  SNIPER_FIELDS(t, ChestByTime, rewardCash, timeInHours, lockedObject, unlockedObject, cashDisplayerText, hours, min,
                sec, chestInfo, recievedCash)
      .Method("GetReward", &ChestByTime::GetReward)
      .Method("Check", &ChestByTime::Check)
      .Coroutine("CheckTime", &ChestByTime::CheckTime);
}
SNIPER_COMPONENT(ChestByTime)

}  // namespace sniper
