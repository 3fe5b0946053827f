/*
 * Watches the hit points on its own object and, once they fall below the threshold, sets a
 * separate Hostage object running by enabling its lookAt and playing its "run" animation.
 * isActive_ latches the trigger, so later frames return at once.
 */
#include "player/RunHostage.h"

#include "combat/CharacterDamage.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "player/lookAt.h"

namespace sniper {

void RunHostage::Start() {
  characterDemage = GetComponent<CharacterDamage>();
  isActive_ = false;
  if (!characterDemage)
    Log::Warning("RunHostage on '" + gameObject()->Path() + "': no CharacterDamage on the object, the hostage never runs");
}

void RunHostage::Update() {
  if (isActive_) return;
  CharacterDamage* d = characterDemage;
  if (!d || !(d->hitPoints < static_cast<float>(enemyHealth))) return;
  // Latched before the lookups below, so a missing Hostage, lookAt or Animator is logged once
  // instead of every frame, and is not retried.
  isActive_ = true;
  GameObject* hostage = Hostage;
  if (!hostage) {
    Log::Warning("RunHostage on '" + gameObject()->Path() + "': no Hostage set");
    return;
  }
  if (lookAt* look = hostage->GetComponent<lookAt>()) {
    look->SetEnabled(true);
  } else {
    Log::Warning("RunHostage on '" + gameObject()->Path() + "': the hostage '" + hostage->Path() + "' has no lookAt");
  }
  Animator* anim = hostage->GetComponent<Animator>();
  // Falls back to the children when the hostage's root has no Animator; true includes inactive
  // ones.
  if (!anim) anim = hostage->GetComponentInChildren<Animator>(true);
  if (anim) {
    anim->Play("run");
  } else {
    Log::Warning("RunHostage on '" + gameObject()->Path() + "': the hostage '" + hostage->Path() + "' has no Animator");
  }
}

void RunHostage::Reflect(TypeBuilder<RunHostage>& t) {
  SNIPER_FIELDS(t, RunHostage, Hostage, enemyHealth);
  t.Field("isActive", &RunHostage::isActive_);
}

SNIPER_COMPONENT(RunHostage)

}  // namespace sniper
