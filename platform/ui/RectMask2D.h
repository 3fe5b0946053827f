#pragma once
// Clipping of a subtree to a rect: RectMask2D clips its children to its own
// rect; Mask does the same (the back-end clips to the screen bounds of the
// mask's rect) and can hide its own graphic. Clipped-away parts are neither
// drawn nor hit.
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/UIBehaviour.h"

namespace sniper {

class RectMask2D : public UIBehaviour {
 public:
  static void Reflect(TypeBuilder<RectMask2D>& t);
};

class Mask : public UIBehaviour {
 public:
  bool showMaskGraphic = true;  // false: the mask's own image is not drawn (it is still hit)
  static void Reflect(TypeBuilder<Mask>& t);
};

}  // namespace sniper
