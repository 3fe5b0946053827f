/*
 * Shows or hides the player's body to match the camera mode. Start fills in missing references and
 * hides the body; LateUpdate then compares CameraControl's thirdPersonActive with visible,
 * switches the renderers only on a change, and turns the body while it is shown.
 */
#include "platform/fps/PlayerCharacter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/fps/CameraControl.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace sniper {

void PlayerCharacter::Reflect(TypeBuilder<PlayerCharacter>& t) {
  t.Field("CameraControlComponent", &PlayerCharacter::CameraControlComponent)
      .Field("bodyRenderers", &PlayerCharacter::bodyRenderers)
      .Field("visible", &PlayerCharacter::visible);
}
SNIPER_COMPONENT(PlayerCharacter)

void PlayerCharacter::Start() {
  if (!CameraControlComponent)
    if (Camera* cam = Camera::main()) CameraControlComponent = cam->GetComponent<CameraControl>();
  if (bodyRenderers.empty())
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) bodyRenderers.emplace_back(r);
  SetVisible(false);
}

void PlayerCharacter::SetVisible(bool on) {
  visible = on;
  for (auto& r : bodyRenderers)
    if (Renderer* rr = r) rr->SetEnabled(on);
}

void PlayerCharacter::LateUpdate() {
  CameraControl* cc = CameraControlComponent;
  // Without a CameraControl the body counts as first person and stays hidden.
  const bool third = cc && cc->thirdPersonActive;
  if (third != visible) SetVisible(third);
  if (!third) return;
  // The body faces where the camera looks, upright.
  if (Camera* cam = Camera::main()) {
    Vec3 f = cam->transform()->forward();
    f.y = 0;
    // Looking straight up or down leaves no horizontal direction, so the body keeps its last
    // heading.
    if (glm::length(f) > 1e-4f) transform()->SetRotation(Quaternion::LookRotation(Vector3::Normalized(f)));
  }
}

}  // namespace sniper
