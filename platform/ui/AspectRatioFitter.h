#pragma once
// Keeps an element's proportions on every screen shape: one side follows the
// other (or the parent's rect) so that width / height stays aspectRatio. A
// round scope lens stays round at 16:9, 20:9 and 4:3 alike.
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/UIBehaviour.h"

namespace sniper {

enum class AspectMode {
  None = 0,
  WidthControlsHeight = 1,  // the height follows the width
  HeightControlsWidth = 2,  // the width follows the height
  FitInParent = 3,          // as large as fits inside the parent, centred
  EnvelopeParent = 4,       // as small as covers the parent, centred
};

class AspectRatioFitter : public UIBehaviour {
 public:
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1.0f;  // width / height

  // Sets the size (and for the parent modes the anchors and position) now.
  void Fit();

  void OnEnable() override { Fit(); }
  // Every frame, after the frame ticks and before the draw: the screen (and
  // with it the parent's rect) may have changed shape.
  void LateUpdate() override { Fit(); }

  static void Reflect(TypeBuilder<AspectRatioFitter>& t);
};

}  // namespace sniper
