#pragma once
// The main camera's control: knows the player and the weapon holder, switches
// between first- and third-person view (moving the camera behind the player
// by zoomDistance, with `rotating` set while it swings), and eases the
// camera's own kick rotation back to rest.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class PlayerCharacter;

class CameraControl : public Behaviour {
 public:
  Ref<GameObject> playerObj;      // the player
  Ref<GameObject> weaponObj;      // the weapon holder (carries the weapon audio sources)
  Ref<Transform> gun;             // the current weapon (set by the inventory)
  Ref<PlayerCharacter> PlayerCharacterComponent;  // third-person body; found under the player when empty
  bool allowThirdPerson = false;  // the view toggle works
  bool thirdPersonActive = false;
  bool rotating = false;          // the camera is moving between the two views
  float zoomDistance = 2.5f;      // metres behind the player in third-person view
  float thirdPersonHeight = 0.35f;  // metres above the first-person eye
  float thirdPersonSide = 0.45f;    // metres to the right
  float rotateTime = 0.3f;        // seconds the view change takes
  float kickRecovery = 10;        // 1/s: how fast a kicked camera returns to rest
  Vec3 CameraAnglesAnim{0, 0, 0}; // animated camera angles (degrees), reset on a view toggle

  static void Reflect(TypeBuilder<CameraControl>& t);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  void SetThirdPerson(bool on);

 private:
  float switchStart_ = -16;
  Vec3 fromPos_{0, 0, 0};
};

}  // namespace sniper
