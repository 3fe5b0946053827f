/*
 * Start sets normal time speed and schedules LoadNext by its string name, so the name registered
 * in Reflect and the one given to Invoke must stay the same.
 */
#include "menus/SplashScreen.h"

#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace sniper {

void SplashScreen::Start() {
  Time::SetTimeScale(1.0f);
  Invoke("LoadNext", delay);
}

void SplashScreen::LoadNext() { SceneManager::Instance().LoadScene(nextScene); }

void SplashScreen::Reflect(TypeBuilder<SplashScreen>& t) {
  t.Field("delay", &SplashScreen::delay).Field("nextScene", &SplashScreen::nextScene).Method("LoadNext", &SplashScreen::LoadNext);
}
SNIPER_COMPONENT(SplashScreen)

}  // namespace sniper
