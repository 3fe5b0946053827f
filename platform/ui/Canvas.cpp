/*
 * Works out the scale and root rect of a UI tree and finds its topmost canvas by walking the
 * Transform parents. For an overlay canvas, RootLayout not only returns the layout but also writes
 * it into the canvas's own Transform and RectTransform, although it is const. OnEnable registers
 * with UISystem and then calls RootLayout for that effect alone, so positions are right from the
 * start.
 */
#include "platform/ui/Canvas.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UISystem.h"

namespace sniper {

float Canvas::scaleFactor() const {
  CanvasScaler* s = GetComponent<CanvasScaler>();
  if (!s || !s->enabled()) return 1.0f;
  return s->ComputeScaleFactor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

// Only the presence of a canvas above is tested, so a disabled one still makes this a nested
// canvas.
bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // The walk does not stop at the first canvas found: each higher one replaces it, so the topmost
  // wins.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

RectLayout Canvas::RootLayout() const {
  if (isWorldSpace()) {
    RectLayout out;
    const RectTransform* rt = GetComponent<RectTransform>();
    const Vec2 size = rt ? rt->sizeDelta : Vec2(100.0f, 100.0f);
    const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f, 0.5f);
    // The pivot becomes the origin: a 100 x 100 panel with pivot (0.5, 0.5) spans -50 to 50 both
    // ways.
    out.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    return out;
  }
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float s = scaleFactor();
  RectLayout out;
  // Points are scaled first, then moved to the screen centre. At 1920 x 1080 and s = 2 the rect
  // starts at x = -480 and is 960 wide, so its left edge lands on 960 - 2 * 480 = 0.
  out.toScreen = glm::scale(glm::translate(Mat4(1.0f), Vec3(w * 0.5f, h * 0.5f, 0.0f)), Vec3(s, s, s));
  out.rect = Rect(-w * 0.5f / s, -h * 0.5f / s, w / s, h / s);

  // An overlay canvas's own placement is driven, so Transform positions
  // under a root canvas read as screen pixels.
  Transform* t = transform();
  if (!t->parent()) {
    Vec3 pos(w * 0.5f, h * 0.5f, 0.0f), scale(s, s, s);
    // Each value is written only when it differs, so repeated calls on an unchanged screen leave
    // the Transform alone.
    if (t->localPosition() != pos) t->SetLocalPosition(pos);
    if (t->localScale() != scale) t->SetLocalScale(scale);
    if (t->localRotation() != Quaternion::Identity()) t->SetLocalRotation(Quaternion::Identity());
  }
  if (RectTransform* rt = GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = out.rect.size();
    rt->anchoredPosition = out.rect.size() * 0.5f;
  }
  return out;
}

Mat4 Canvas::canvasToWorld() const { return transform()->localToWorldMatrix(); }

Canvas* Canvas::RootCanvasOf(const GameObject* go) {
  Canvas* root = nullptr;
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::OnEnable() {
  UISystem& ui = UISystem::Get();
  enableSerial_ = ui.NextSerial();
  ui.AddCanvas(this);
  RootLayout();
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode).Field("sortingOrder", &Canvas::sortingOrder);
}
SNIPER_COMPONENT(Canvas)
SNIPER_ENUM(CanvasRenderMode, "CanvasRenderMode", {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 2}})

}  // namespace sniper
