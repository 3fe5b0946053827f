#pragma once
// Marks an enemy for the off-screen arrows from the first tick until its hit
// points are down to 2.
#include "levels/OffScreenMarker.h"

namespace sniper {

class ArrowIndicat : public OffScreenMarker {
 public:
  float Hight = 3.0f;  // metres above the enemy

  static constexpr float kRemoveAt = 2.0f;  // hit points at or below which the marker goes

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<ArrowIndicat>& t);
};

}  // namespace sniper
