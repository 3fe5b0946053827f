#pragma once
// Base of everything the UI draws and hits. A plain Graphic draws nothing but
// is still hit by taps: an invisible touch area.
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UIDrawList.h"

namespace sniper {

class Canvas;

class Graphic : public UIBehaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;  // taps stop here (even at alpha 0)

  // A second colour multiplied in by transitions (a button's tint, a toggle's
  // check mark fading), separate from `color`, which game code owns.
  Color rendererColor() const { return rendererColor_; }
  void SetRendererColor(const Color& c);
  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  // Advances a running fade; false once it is over.
  bool AdvanceFade(float scaledDelta, float unscaledDelta);
  bool isFading() const { return fading_; }

  // The root canvas above it, or null.
  Canvas* canvas() const;

  // Fills the draw data beyond what the UI system sets (corners, colour,
  // clip). False: nothing to draw.
  virtual bool PopulateDrawItem(const RectLayout& layout, UIDrawItem& item) const { return false; }
  // A tap inside the rect at this local point hits the graphic.
  virtual bool HitsLocalPoint(Vec2 local, const Rect& rect) const { return true; }

  void OnDisable() override;

  static void Reflect(TypeBuilder<Graphic>& t);

 private:
  Color rendererColor_ = Color::White();
  Color fadeFrom_, fadeTo_;
  float fadeElapsed_ = 0, fadeDuration_ = 0;
  bool fading_ = false, fadeUnscaled_ = true, fadeRGB_ = true, fadeAlpha_ = true;
};

// Component-wise product, as tints combine.
inline Color TintColor(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace sniper
