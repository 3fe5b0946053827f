#pragma once
// A camera effect: while enabled on a camera's object, that camera draws a
// line `width` pixels wide (at a 720-pixel-high view; scaled with the view)
// around each mesh it shows that an enabled Outline covers, in the outline's
// colour. The line sits just outside the mesh's silhouette and is hidden by
// whatever stands in front of the mesh. The level turns the effect back on
// after bullet time and at every reload step.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Camera;
struct CameraView;
struct DrawItem;

// One item of a culled view to outline, and the colour of its line.
struct OutlineDraw {
  const DrawItem* item = nullptr;
  Color color;
};

class OutlineEffect : public Behaviour {
 public:
  float width = 2.0f;  // pixels at a view 720 pixels high

  static void Reflect(TypeBuilder<OutlineEffect>& t);

  // The line width in pixels for a view this many pixels high.
  float PixelWidth(int viewHeight) const;

  // The enabled effect on the camera's object, or null.
  static const OutlineEffect* Of(const Camera* camera);
  // The outlined opaque meshes of a culled view (pointing into its items, in
  // their order); empty when the view's camera has no enabled effect.
  static void Gather(const CameraView& view, std::vector<OutlineDraw>& out);
};

}  // namespace sniper
