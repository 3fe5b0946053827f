#pragma once
// What the three off-screen marker components share: a copy of a marker
// template kept above an object and tracked by the off-screen indicator
// package until the object is (nearly) dead. Each component says when the
// marker is made, how high it floats and when it goes.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/services/OffScreenIndicator.h"

namespace sniper {

class OffScreenMarker : public Behaviour {
 public:
  Ref<OffScreenIndicator> offScreenArrow;  // the HUD's indicator manager
  int playerId = 0;                        // the marker is named "Player" + playerId
  int indicatorId = 0;                     // the indicator style
  Ref<GameObject> cube;                    // marker template
  Ref<GameObject> playerCube;              // the live marker

  // A marker whose object goes away would be tracked for ever.
  void OnDestroy() override;

 protected:
  // Copies the template and registers the copy. The previous marker, if
  // any, is left as it is.
  void CreateMarker();
  // Once a tick while the marker exists: when `remove`, unregisters it and
  // destroys it at the end of the tick; then places it `height` above this object.
  void Follow(bool remove, float height);
  // Hit points of the damage model on this object, or null without one.
  const float* CharacterHitPoints() const;
  void RemoveMarker();

  template <typename T>
  static void ReflectMarker(TypeBuilder<T>& t) {
    t.template Field<Ref<OffScreenIndicator>>("offScreenArrow", &T::offScreenArrow)
        .template Field<int>("playerId", &T::playerId)
        .template Field<int>("indicatorId", &T::indicatorId)
        .template Field<Ref<GameObject>>("cube", &T::cube)
        .template Field<Ref<GameObject>>("playerCube", &T::playerCube);
  }

 private:
  // Read every tick: the lookup by name is done once and kept while the
  // damage model lives.
  mutable Ref<Behaviour> damage_;
  mutable const float* hitPoints_ = nullptr;
  mutable bool looked_ = false;
};

}  // namespace sniper
