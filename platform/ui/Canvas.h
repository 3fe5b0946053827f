#pragma once
// A screen-space overlay canvas: the root of a UI tree. Its rect is the whole
// screen in canvas units (pixels divided by the scale factor of a
// CanvasScaler on the same object, else 1). Canvases draw in increasing
// sortingOrder, later-enabled ones on top among equals; a Canvas under
// another canvas is part of that canvas's tree and hides its subtree when
// disabled.
#include <cstdint>

#include "platform/core/Reflection.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UIBehaviour.h"

namespace sniper {

class Canvas : public UIBehaviour {
 public:
  int sortingOrder = 0;  // higher draws on top and is hit first

  float scaleFactor() const;
  // No Canvas above it in the tree.
  bool isRootCanvas() const;
  // The root canvas this one belongs to (itself when it is a root).
  Canvas* rootCanvas() const;
  // The whole screen in canvas units; keeps the canvas's own Transform and
  // RectTransform in step (centre of the screen, scaled), as overlay
  // canvases are.
  RectLayout RootLayout() const;

  // Order among canvases of equal sortingOrder: rises each time one is enabled.
  uint64_t enableSerial() const { return enableSerial_; }

  void OnEnable() override;

  static void Reflect(TypeBuilder<Canvas>& t);

 private:
  uint64_t enableSerial_ = 0;
};

}  // namespace sniper
