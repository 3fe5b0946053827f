#pragma once
// Indoor scenes: the camera on this object stops drawing room props and
// walls beyond set distances; every other layer draws to the far plane.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class DistanceDrawByLayer : public Behaviour {
 public:
  float roomPropsDis = 50.0f;   // metres, layer 10
  float roomWallDis = 150.0f;   // metres, layer 11

  static constexpr int kRoomPropsLayer = 10;
  static constexpr int kRoomWallLayer = 11;

  void Update() override;

  static void Reflect(TypeBuilder<DistanceDrawByLayer>& t);

 private:
  bool reported_ = false;
};

}  // namespace sniper
