/*
 * Counts damage against an object's hit points and, when they run out, swaps it for its broken
 * version. ApplyDamage leads into Break, which can also be called directly; both check the same
 * flag.
 */
#include "platform/fps/BreakableObject.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/fps/PlayAudioAtPos.h"

namespace sniper {

void BreakableObject::ApplyDamage(float damage) {
  if (broken) return;
  hitPoints -= damage;
  // With the default 50 points, hits of 30 and 20 leave exactly 0, which already breaks it.
  if (hitPoints <= 0.0f) Break();
}

void BreakableObject::Break() {
  if (broken) return;
  // Set before the spawn and the Destroy, so a call that arrives while this object still exists
  // does nothing.
  broken = true;
  Transform* t = transform();
  if (breakSound) PlayAudioAtPos::PlayClipAt(breakSound, t->position(), breakSoundVolume);
  if (brokenObject) Instantiate(brokenObject, t->position(), t->rotation());
  Object::Destroy(gameObject());
}

void BreakableObject::Reflect(TypeBuilder<BreakableObject>& t) {
  t.Field("hitPoints", &BreakableObject::hitPoints)
      .Field("brokenObject", &BreakableObject::brokenObject)
      .Field("breakSound", &BreakableObject::breakSound)
      .Field("breakSoundVolume", &BreakableObject::breakSoundVolume)
      .Field("broken", &BreakableObject::broken)
      .Method("ApplyDamage", &BreakableObject::ApplyDamage)
      .Method("Break", &BreakableObject::Break);
}

SNIPER_COMPONENT(BreakableObject)

}  // namespace sniper
