/*
 * A coroutine begun in Start measures the frame rate and stores it in fps, which goes to the label
 * at once and is drawn by OnGUI on each overlay pass. Registration with the overlay follows
 * enabling and disabling.
 */
#include "levels/FPSCount.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace sniper {

void FPSCount::OnEnable() { GuiOverlay::Get().Register(this); }

void FPSCount::OnDisable() {
  // Find may return null, and then there is no registration left to undo.
  if (GuiOverlay* overlay = GuiOverlay::Find()) overlay->Unregister(this);
}

void FPSCount::Start() { StartCoroutine("FPS", FPS()); }

Routine FPSCount::FPS() {
  for (;;) {
    const int frames = Time::frameCount();
    const double real = Time::realtimeSinceStartupAsDouble();
    // The wait runs on game time but the division uses real time: at half speed a 1 second wait
    // lasts about 2 real seconds, and 120 frames still give 60.
    co_await WaitForSeconds(frequency);
    const double elapsed = Time::realtimeSinceStartupAsDouble() - real;
    // No real time passed (a frozen clock): nothing to measure this round.
    if (elapsed <= 0.0) continue;
    const int measured = Mathf::RoundToInt(static_cast<float>((Time::frameCount() - frames) / elapsed));
    fps = "FPS: " + std::to_string(measured);
    if (Text* label = FPSText) label->text = fps + " ";
  }
}

void FPSCount::OnGUI() {
  GuiOverlay::Label(Rect(static_cast<float>(Camera::screenWidth() - 200), 30.0f, 150.0f, 50.0f), fps);
}

void FPSCount::Reflect(TypeBuilder<FPSCount>& t) {
  SNIPER_FIELDS(t, FPSCount, frequency, fps, FPSText, FramesPerSec);
  t.Coroutine("FPS", &FPSCount::FPS);
}

SNIPER_COMPONENT(FPSCount)

}  // namespace sniper
