#pragma once
// Marks an enemy for the off-screen arrows on every activation, until it is
// dead. Each activation makes a new marker; only the newest is followed.
#include "levels/OffScreenMarker.h"

namespace sniper {

class ArrowIndicator : public OffScreenMarker {
 public:
  static constexpr float kHeight = 3.0f;    // metres above the enemy
  static constexpr float kRemoveAt = 0.0f;  // hit points at or below which the marker goes

  void OnEnable() override;
  void Update() override;

  static void Reflect(TypeBuilder<ArrowIndicator>& t);
};

}  // namespace sniper
