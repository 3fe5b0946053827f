#pragma once
// The menu-reload step: the "MenuReload" scene holds one, which returns to
// the main menu 5 s after the scene starts (so the downloaded content is
// picked up by a fresh menu), showing `assetCanvas` when there is none.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class LoadLevel : public Behaviour {
 public:
  Ref<GameObject> assetCanvas;  // notice shown when the level content is not downloaded
  int version = 5;              // content cache version (the downloader's is the one used)

  // The cached instance; when none is cached, the first one in the loaded
  // scenes (active or not) is cached and returned. Null when there is none.
  static LoadLevel* Instance();

  void Start() override;  // time scale 1; outside "_Splash", nextLevel after 5 s
  void OnDestroy() override;

  // Delayed call: reports the download state and loads "Main".
  void nextLevel();

  static void Reflect(TypeBuilder<LoadLevel>& t);

  static inline Ref<LoadLevel> instance;
};

}  // namespace sniper
