#pragma once
// The root of a UI tree, in one of two render modes:
//  * ScreenSpaceOverlay (the default): its rect is the whole screen in canvas
//    units (pixels divided by the scale factor of a CanvasScaler on the same
//    object, else 1), drawn over the 3D view. Its Transform is driven.
//  * WorldSpace: a flat panel in the 3D world, such as a health bar over a
//    soldier. Its rect is its own RectTransform (sizeDelta around the pivot)
//    in canvas units; its Transform places it like any object (a scale of
//    0.01 makes a canvas unit one centimetre). The tree is laid out in the
//    canvas plane (x right, y up, origin at the pivot) and canvasToWorld()
//    takes that plane into the world. Drawn in the main camera's view,
//    hidden by what stands in front of it; taps do not reach it.
// Canvases draw in increasing sortingOrder, later-enabled ones on top among
// equals; a Canvas under another canvas is part of that canvas's tree (its
// render mode is the root's) and hides its subtree when disabled.
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UIBehaviour.h"

namespace sniper {

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

class Canvas : public UIBehaviour {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;  // higher draws on top and is hit first

  bool isWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }

  float scaleFactor() const;
  // No Canvas above it in the tree.
  bool isRootCanvas() const;
  // The root canvas this one belongs to (itself when it is a root).
  Canvas* rootCanvas() const;
  // Overlay: the whole screen in canvas units; keeps the canvas's own
  // Transform and RectTransform in step (centre of the screen, scaled).
  // World space: the canvas's own rect in the canvas plane (toScreen is the
  // identity); nothing is driven.
  RectLayout RootLayout() const;
  // From the canvas plane to world metres (the Transform's matrix).
  Mat4 canvasToWorld() const;
  // The root canvas above (or on) an object, or null under none.
  static Canvas* RootCanvasOf(const GameObject* go);

  // Order among canvases of equal sortingOrder: rises each time one is enabled.
  uint64_t enableSerial() const { return enableSerial_; }

  void OnEnable() override;

  static void Reflect(TypeBuilder<Canvas>& t);

 private:
  uint64_t enableSerial_ = 0;
};

}  // namespace sniper
