/*
 * Turns a hanging object into a falling one on its first hit, whatever the damage amount; later
 * hits return at once and neither restart the fall nor replay the sound.
 */
#include "platform/fps/AppleFall.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/fps/PlayAudioAtPos.h"
#include "platform/physics/Rigidbody.h"

namespace sniper {

void AppleFall::ApplyDamage(float damage) {
  if (fallen) return;
  fallen = true;
  Rigidbody* rb = GetComponent<Rigidbody>();
  // An object without a rigid body gets one here, so the lines below can rely on it.
  if (!rb) rb = gameObject()->AddComponent<Rigidbody>();
  rb->isKinematic = false;
  rb->useGravity = true;
  rb->WakeUp();
  if (fallSound) PlayAudioAtPos::PlayClipAt(fallSound, transform()->position(), 1.0f);
}

void AppleFall::Reflect(TypeBuilder<AppleFall>& t) {
  t.Field("fallSound", &AppleFall::fallSound)
      .Field("fallen", &AppleFall::fallen)
      .Method("ApplyDamage", &AppleFall::ApplyDamage);
}

SNIPER_COMPONENT(AppleFall)

}  // namespace sniper
