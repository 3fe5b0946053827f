/*
 * Turns the object towards its target on each update and answers the first "metal" contact with a
 * death animation and a delayed failure. The named coroutine is the only record that a death is
 * pending.
 */
#include "player/lookAt.h"

#include "levels/UIController.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

namespace sniper {

void lookAt::Update() {
  if (Transform* target = Obj) transform()->LookAt(target);
}

void lookAt::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag("metal")) return;
  // One death, one failure: further blows while the failure is pending add none.
  if (IsCoroutineRunning("setLevelFaild")) return;
  // The object's own Animator is preferred to one on a child; with neither, the level still fails
  // and just the animation is missing.
  Animator* anim = GetComponent<Animator>();
  if (!anim) anim = GetComponentInChildren<Animator>(true);
  if (anim) anim->Play("die");
  else Log::Warning("lookAt on '" + gameObject()->Path() + "': no Animator for the hostage's death");
  // Must be started under the very name the check above asks for, or each further blow would start
  // another failure.
  StartCoroutine("setLevelFaild", setLevelFaild());
}

Routine lookAt::setLevelFaild() {
  co_await WaitForSeconds(kFailDelay);
  if (UIController* ui = UIController::instence) {
    ui->GameOver(kFailMessage);
  } else {
    Log::Warning("lookAt on '" + gameObject()->Path() + "': no UIController in the scene to fail the level");
  }
}

void lookAt::Reflect(TypeBuilder<lookAt>& t) {
  t.Field("Obj", &lookAt::Obj).Coroutine("setLevelFaild", &lookAt::setLevelFaild);
}

SNIPER_COMPONENT(lookAt)

}  // namespace sniper
