/*
 * Reacts to a collider with the configured tag entering the volume, and can fail the level, put
 * the AI it belongs to on watch, or both.
 */
#include "player/TriggerHandler.h"

#include "levels/UIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/fps/AI.h"
#include "platform/physics/Collider.h"

namespace sniper {

// The two effects are independent. Nothing records an earlier entry, so each matching entry
// applies them again.
void TriggerHandler::OnTriggerEnter(Collider* other) {
  if (!other || other->tag() != Tag) return;
  if (IslevelFail) {
    if (UIController* ui = UIController::instence) ui->GameOver(kFailMessage);
    else Log::Warning("TriggerHandler on '" + gameObject()->Path() + "': no UIController in the scene to fail the level");
  }
  if (startShooting) {
    // The collider may sit on a child of the character, so the AI is looked for upwards from it.
    AI* ai = other->GetComponentInParent<AI>();
    if (!ai) {
      Log::Warning("TriggerHandler on '" + gameObject()->Path() + "': '" + other->gameObject()->Path() +
                   "' has no AI above it");
      return;
    }
    ai->standWatch = true;
    ai->attackRange = static_cast<float>(attactRange);
    ai->shootRange = static_cast<float>(shootRange);
    ai->listenRange = static_cast<float>(listenRange);
  }
}

void TriggerHandler::Reflect(TypeBuilder<TriggerHandler>& t) {
  SNIPER_FIELDS(t, TriggerHandler, Tag, IslevelFail, startShooting, attactRange, shootRange, listenRange);
}

SNIPER_COMPONENT(TriggerHandler)

}  // namespace sniper
