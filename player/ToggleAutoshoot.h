#pragma once
// The on-screen auto-shoot switch. The setting itself is the stored
// "AutoShoot" (1 on, 0 off); the switch shows it and flips it. A mode's first
// visit applies that mode's default once: off in sniper levels, on in
// assault levels.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Image;
class Sprite;

class ToggleAutoshoot : public Behaviour {
 public:
  Ref<Image> btnAutoshoot;       // shows the state
  std::shared_ptr<Sprite> On;    // shown while on
  std::shared_ptr<Sprite> off;   // shown while off
  Ref<GameObject> btnShoot;      // kept for scene data
  bool IsSniperMode = false;     // set on the sniper screen's switch

  static inline Ref<ToggleAutoshoot> _autoshootButton;  // the switch created last

  // The stored setting; setting it refreshes the live switch's sprite.
  static bool AutoShoot();
  static void SetAutoShoot(bool value);

  void Awake() override;
  void ToggleButton();
  void ToggleAutoShoot();

  static void Reflect(TypeBuilder<ToggleAutoshoot>& t);
};

}  // namespace sniper
