#pragma once
// The music of a scene (the menu's theme in "Main", the mission track in the
// gameplay scenes): `music` holds a looping audio source that plays while
// the object is active. As the scene starts, the stored music setting
// ("gameMusic": 0 on, 1 off) switches the object, and the stored sound
// setting ("gameSound": 0 on, 1 muted) sets the listener volume, so both
// hold from the first frame; the settings panel switches the same object
// and volume afterwards.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class GameMusic : public Behaviour {
 public:
  Ref<GameObject> music;  // the looping track's object (the settings panel's MusicObject)

  void Awake() override;

  static void Reflect(TypeBuilder<GameMusic>& t);
};

}  // namespace sniper
