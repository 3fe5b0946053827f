/*
 * Keeps the renderer colour and its fade. CrossFadeColor records the start, target and duration
 * and hands the graphic to UISystem, and AdvanceFade then moves the colour on until it returns
 * false. Setting the colour directly or disabling the graphic ends the fade.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"

namespace sniper {

void Graphic::SetRendererColor(const Color& c) {
  rendererColor_ = c;
  fading_ = false;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
  // Channels that are not asked for hold their present value, even in the middle of a fade.
  Color to = rendererColor_;
  if (useRGB) to.r = target.r, to.g = target.g, to.b = target.b;
  if (useAlpha) to.a = target.a;
  // Asking again for the colour a fade is already heading to changes nothing, so repeated calls do
  // not restart its clock.
  if (fading_ ? to == fadeTo_ : to == rendererColor_) return;
  if (duration <= 0.0f || !isActiveAndEnabled()) {
    SetRendererColor(to);
    return;
  }
  // A fade that replaces a running one starts from the colour reached so far, so there is no jump.
  fadeFrom_ = rendererColor_;
  fadeTo_ = to;
  fadeElapsed_ = 0.0f;
  fadeDuration_ = duration;
  fadeUnscaled_ = ignoreTimeScale;
  fadeRGB_ = useRGB;
  fadeAlpha_ = useAlpha;
  if (!fading_) {
    fading_ = true;
    UISystem::Get().AddFade(this);
  }
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor(Color(0, 0, 0, alpha), duration, ignoreTimeScale, true, false);
}

bool Graphic::AdvanceFade(float scaledDelta, float unscaledDelta) {
  if (!fading_) return false;
  fadeElapsed_ += fadeUnscaled_ ? unscaledDelta : scaledDelta;
  float t = fadeDuration_ > 0.0f ? Mathf::Clamp01(fadeElapsed_ / fadeDuration_) : 1.0f;
  rendererColor_ = Color::Lerp(fadeFrom_, fadeTo_, t);
  if (t >= 1.0f) fading_ = false;
  return fading_;
}

void Graphic::OnDisable() {
  // A fade does not wait for the object to come back: it ends where it was going.
  if (fading_) SetRendererColor(fadeTo_);
}

Canvas* Graphic::canvas() const {
  Canvas* c = GetComponentInParent<Canvas>();
  return c ? c->rootCanvas() : nullptr;
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}
SNIPER_COMPONENT(Graphic)

}  // namespace sniper
