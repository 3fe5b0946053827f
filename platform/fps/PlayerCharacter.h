#pragma once
// The player's third-person body: shown only in third-person view, and
// turned to the direction the camera faces.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class CameraControl;
class Renderer;

class PlayerCharacter : public Behaviour {
 public:
  Ref<CameraControl> CameraControlComponent;  // found from the main camera when empty
  std::vector<Ref<Renderer>> bodyRenderers;   // drawn in third person; all renderers below when empty
  bool visible = false;                       // the body is shown

  static void Reflect(TypeBuilder<PlayerCharacter>& t);

  void Start() override;
  void LateUpdate() override;

 private:
  void SetVisible(bool on);
};

}  // namespace sniper
