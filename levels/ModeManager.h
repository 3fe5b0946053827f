#pragma once
// The game mode of a gameplay scene: activates the player rig and level set
// of the mode chosen in the menu, resets the double-cash flag of the scene
// and applies the stored graphics quality.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "save/DoubleCashWatch.h"

namespace sniper {

class ModeManager : public Behaviour, public DoubleCashWatch {
 public:
  Ref<GameObject> SniperMode;    // sniper player rig
  Ref<GameObject> SniperLevels;  // sniper level set
  Ref<GameObject> AssultMode;    // assault player rig
  Ref<GameObject> AssultLevels;  // assault level set
  int environmentId = 0;         // not used by the behaviour
  bool two2xWatched = false;     // the double-cash video was watched in this scene

  // The cached instance; when none is cached, the first one in the loaded
  // scenes (active or not) is cached and returned. Null when there is none.
  static ModeManager* Instance();

  void Awake() override;      // activates the stored mode's rig and levels
  void Start() override;      // clears the double-cash flag, applies the stored quality
  void OnDisable() override;  // stores the current quality level
  void OnDestroy() override;
  // The double-cash reward of this scene.
  void DoubleCashWatched() override { two2xWatched = true; }

  static void Reflect(TypeBuilder<ModeManager>& t);

  static inline Ref<ModeManager> instance;

 private:
  void ApplyQuality(int level);
};

}  // namespace sniper
