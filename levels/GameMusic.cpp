/*
 * Applies the stored sound and music settings once, in Awake: one sets the shared listener volume,
 * the other switches the track's object.
 */
#include "levels/GameMusic.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "save/SaveKeys.h"

namespace sniper {

void GameMusic::Awake() {
  // Comes before the track check, so the volume is set even in a scene without music.
  AudioListener::volume = SaveKeys::gameSound().Get() == 1 ? 0.0f : 1.0f;
  GameObject* track = music.Get();
  if (!track) {
    Log::Warning("GameMusic: no music on '" + gameObject()->Path() + "'");
    return;
  }
  track->SetActive(SaveKeys::gameMusic().Get() != 1);
}

void GameMusic::Reflect(TypeBuilder<GameMusic>& t) { t.Field("music", &GameMusic::music); }
SNIPER_COMPONENT(GameMusic)

}  // namespace sniper
