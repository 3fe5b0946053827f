/*
 * Polls the rider's hit points each frame and, at zero or below, starts a delayed routine that
 * hides this object and exchanges the bike for the wreck. DoChanges starts the same routine
 * without waiting for a death.
 */
#include "player/PlayerDeath.h"

#include "combat/CharacterDamage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"

namespace sniper {

void PlayerDeath::Start() {
  characterDemage = GetComponent<CharacterDamage>();
  isActive_ = false;
  if (!characterDemage)
    Log::Warning("PlayerDeath on '" + gameObject()->Path() + "': no CharacterDamage on the rider, only DoChanges swaps the bike");
}

void PlayerDeath::Update() {
  if (isActive_) return;
  CharacterDamage* d = characterDemage;
  if (!d || d->hitPoints > 0.0f) return;
  // Set before the routine starts: hit points that stay at zero during the wait would otherwise
  // start another swap each frame.
  isActive_ = true;
  StartCoroutine("DO", DO());
}

void PlayerDeath::DoChanges() { StartCoroutine("DO", DO()); }

Routine PlayerDeath::DO() {
  co_await WaitForSeconds(kSwapDelay);
  // Switching our own object off stops this routine at its next wait; there
  // is none left, so the swap below still completes.
  gameObject()->SetActive(false);
  GameObject* wreck = DeathBike;
  GameObject* bike = ActiveBike;
  if (!wreck || !bike) {
    Log::Warning("PlayerDeath on '" + gameObject()->Path() + "': ActiveBike and DeathBike must both be set");
    co_return;
  }
  // The pose is copied while the wreck is still to be switched on, so it appears where the bike
  // was.
  wreck->transform()->SetPositionAndRotation(bike->transform()->position(), bike->transform()->rotation());
  bike->SetActive(false);
  wreck->SetActive(true);
  // An acceleration ignores mass, so light and heavy wrecks get the same push.
  if (auto* body = wreck->GetComponent<Rigidbody>()) body->AddForce(Vec3(0, 0, 1) * kWreckPush, ForceMode::Acceleration);
  else Log::Warning("PlayerDeath on '" + gameObject()->Path() + "': the DeathBike '" + wreck->Path() + "' has no Rigidbody");
}

void PlayerDeath::Reflect(TypeBuilder<PlayerDeath>& t) {
  SNIPER_FIELDS(t, PlayerDeath, RagDoll, ActiveBike, DeathBike, RagDollDeath);
  t.Field("isActive", &PlayerDeath::isActive_)
      .Method("DoChanges", &PlayerDeath::DoChanges)
      .Coroutine("DO", &PlayerDeath::DO);
}

SNIPER_COMPONENT(PlayerDeath)

}  // namespace sniper
