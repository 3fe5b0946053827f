/*
 * Turns a frame's input axes and buttons into movement, view angles, zoom and shots for the object
 * it sits on. Start takes the angles from the scene; after that Update keeps its own copies and
 * writes them back whole, yaw to this object and pitch to the camera. The zoom state is settled
 * before the look input is scaled, so turning speed, field of view, overlay and weapon agree
 * within the same frame.
 */
#include "platform/backend/sdl/DemoWalker.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

namespace sniper {

namespace {

// The stronger of two sources feeding the same motion.
float Stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

}  // namespace

void DemoWalker::Start() {
  yaw_ = transform()->localEulerAngles().y;
  if (Camera* cam = view.Get()) {
    float p = cam->transform()->localEulerAngles().x;
    // Pitch is clamped around zero, so an angle such as 350 has to become -10 first; left as it
    // is, the first Update would clamp it to maxPitch.
    pitch_ = p > 180.0f ? p - 360.0f : p;
  }
  if (GameObject* overlay = scopeOverlay.Get()) overlay->SetActive(false);
}

void DemoWalker::Update() {
  InputSystem& in = InputSystem::Get();
  const float dt = Time::deltaTime();

  const float strafe = Stronger(in.GetAxis("Horizontal"), in.GetAxis("Joystick Move X"));
  const float ahead = Stronger(in.GetAxis("Vertical"), in.GetAxis("Joystick Move Y"));
  Vec3 fwd = transform()->forward(), right = transform()->right();
  // Walking stays level however the object is tilted. A direction that is nearly vertical is left
  // short, as normalizing it would divide by almost zero.
  fwd.y = 0;
  right.y = 0;
  if (glm::dot(fwd, fwd) > 1e-6f) fwd = glm::normalize(fwd);
  if (glm::dot(right, right) > 1e-6f) right = glm::normalize(right);
  transform()->SetPosition(transform()->position() + (fwd * ahead + right * strafe) * (moveSpeed * dt));

  Camera* cam = view.Get();
  zoomed_ = scopeLatched_ || in.GetButton("Zoom");
  // Through the scope the same hand movement turns the view less.
  const float zoomScale = zoomed_ && normalFieldOfView > 0 ? scopeFieldOfView / normalFieldOfView : 1.0f;
  // The stick is a rate and is multiplied by dt, the mouse axis is not: at 120 degrees per second
  // and dt 0.02 a full stick turns 2.4 degrees. With the default angles the scope then cuts either
  // to 12 / 60 = 0.2.
  const float lookX = in.GetAxis("Mouse X") * lookSpeed + in.GetAxis("Joystick Look X") * stickLookSpeed * dt;
  const float lookY = in.GetAxis("Mouse Y") * lookSpeed + in.GetAxis("Joystick Look Y") * stickLookSpeed * dt;
  yaw_ += lookX * zoomScale;
  pitch_ = Mathf::Clamp(pitch_ - lookY * zoomScale, -maxPitch, maxPitch);
  transform()->SetLocalEulerAngles({0.0f, yaw_, 0.0f});
  if (cam) {
    cam->transform()->SetLocalEulerAngles({pitch_, 0.0f, 0.0f});
    cam->fieldOfView = zoomed_ ? scopeFieldOfView : normalFieldOfView;
  }
  // Both objects are switched only when their state differs from the zoom, not on each frame.
  if (GameObject* overlay = scopeOverlay.Get())
    if (overlay->activeSelf() != zoomed_) overlay->SetActive(zoomed_);
  if (GameObject* gun = weapon.Get())
    if (gun->activeSelf() == zoomed_) gun->SetActive(!zoomed_);

  if (in.GetButtonDown("Fire")) {
    ++shots;
    if (ParticleSystem* flash = muzzleFlash.Get()) flash->Emit(12);
    if (Text* t = statusText.Get()) t->text = Str("Shots: ", shots);
  }
}

void DemoWalker::ToggleScope() { scopeLatched_ = !scopeLatched_; }

void DemoWalker::Reflect(TypeBuilder<DemoWalker>& t) {
  t.Field("moveSpeed", &DemoWalker::moveSpeed)
      .Field("lookSpeed", &DemoWalker::lookSpeed)
      .Field("stickLookSpeed", &DemoWalker::stickLookSpeed)
      .Field("normalFieldOfView", &DemoWalker::normalFieldOfView)
      .Field("scopeFieldOfView", &DemoWalker::scopeFieldOfView)
      .Field("maxPitch", &DemoWalker::maxPitch)
      .Field("view", &DemoWalker::view)
      .Field("scopeOverlay", &DemoWalker::scopeOverlay)
      .Field("weapon", &DemoWalker::weapon)
      .Field("statusText", &DemoWalker::statusText)
      .Field("muzzleFlash", &DemoWalker::muzzleFlash)
      .Field("shots", &DemoWalker::shots)
      .Method("ToggleScope", &DemoWalker::ToggleScope);
}
SNIPER_COMPONENT(DemoWalker)

}  // namespace sniper
