#pragma once
// Marks an explosive object for the off-screen arrows until it is all but
// blown up.
#include "levels/OffScreenMarker.h"

namespace sniper {

class ExplosiveObject;

class Indicator : public OffScreenMarker {
 public:
  Ref<ExplosiveObject> Parent;  // the explosive watched
  float Hight = 3.0f;           // metres above this object

  static constexpr float kRemoveAt = 2.0f;  // hit points at or below which the marker goes

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<Indicator>& t);
};

}  // namespace sniper
