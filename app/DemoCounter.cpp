/*
 * Keeps a click total in step with one saved preference: Start loads it, a click raises, stores
 * and logs it, and a reset removes the key.
 */
#include "app/DemoCounter.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/store/PlayerPrefs.h"

namespace sniper {

void DemoCounter::Start() { clicks = PlayerPrefs::GetInt(prefKey, 0); }

void DemoCounter::Click() {
  ++clicks;
  PlayerPrefs::SetInt(prefKey, clicks);
  PlayerPrefs::Save();
  Log::Info(Str(message, " ", clicks));
}

void DemoCounter::ResetCount() {
  clicks = 0;
  // With the key gone, the next Start falls back to 0.
  PlayerPrefs::DeleteKey(prefKey);
}

void DemoCounter::Reflect(TypeBuilder<DemoCounter>& t) {
  t.Field("clicks", &DemoCounter::clicks)
      .Field("prefKey", &DemoCounter::prefKey)
      .Field("message", &DemoCounter::message)
      .Method("Click", &DemoCounter::Click)
      .Method("ResetCount", &DemoCounter::ResetCount);
}
SNIPER_COMPONENT(DemoCounter)

}  // namespace sniper
