/*
 * Writes a per-layer draw distance table to the camera on the same object every frame, so changes
 * to the two distances take effect while running.
 */
#include "player/DistanceDrawByLayer.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"

namespace sniper {

void DistanceDrawByLayer::Update() {
  Camera* cam = GetComponent<Camera>();
  if (!cam) {
    // Update runs each frame, so the flag limits this warning to one.
    if (!reported_) Log::Warning("DistanceDrawByLayer on '" + gameObject()->Path() + "': no Camera on the object");
    reported_ = true;
    return;
  }
  // One entry for each of the 32 layers; only the two room layers get a limit.
  std::vector<float> distances(32, 0.0f);  // 0: the far plane
  distances[kRoomPropsLayer] = roomPropsDis;
  distances[kRoomWallLayer] = roomWallDis;
  cam->layerCullDistances = std::move(distances);
}

void DistanceDrawByLayer::Reflect(TypeBuilder<DistanceDrawByLayer>& t) {
  SNIPER_FIELDS(t, DistanceDrawByLayer, roomPropsDis, roomWallDis);
}

SNIPER_COMPONENT(DistanceDrawByLayer)

}  // namespace sniper
