/*
 * Computes where a UI element sits by walking up to a root canvas or the screen and composing one
 * layout per level on the way back. LayoutOf drives the walk; LayoutIn resolves anchors, pivot and
 * size against the parent and, although const, writes the pivot's place into the Transform. That
 * place is remembered, so a later difference counts as an outside move and is added to
 * anchoredPosition. Layouts are not cached: a query recomputes the whole chain of parents.
 */
#include "platform/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

namespace sniper {

RectTransform* UIBehaviour::rectTransform() const { return GetComponent<RectTransform>(); }

namespace {

// Scale applies first, then rotation, then the move, so the element turns and scales around its
// pivot, the origin of its rect.
Mat4 LocalMatrix(const Transform* t, Vec2 position) {
  Mat4 m = glm::translate(Mat4(1.0f), Vec3(position.x, position.y, 0.0f));
  m = m * glm::mat4_cast(t->localRotation());
  return glm::scale(m, t->localScale());
}

}  // namespace

// Moves the minimum corner and leaves the maximum one in place. With pivot 0.5, size 100 and
// position 0, going from -50 to -30 gives size 80 and position 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vec2 value) {
  Vec2 offset = value - offsetMin();
  sizeDelta -= offset;
  anchoredPosition += offset * (Vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
  Vec2 offset = value - offsetMax();
  sizeDelta += offset;
  anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Transform* p = transform()->parent();
  RectLayout parent = p ? LayoutOf(p->gameObject()) : ScreenLayout();
  // The anchors already supply this much: a parent 200 wide with anchors 0.25 and 0.75 spans 100,
  // so a size of 120 needs a sizeDelta of 20.
  float span = parent.rect.size()[i] * (anchorMax[i] - anchorMin[i]);
  sizeDelta[i] = size - span;
}

Vec2 RectTransform::SyncAnchoredPosition() const {
  // Someone moved the Transform since we last placed it: take the move over.
  Vec3 lp = transform()->localPosition();
  auto* self = const_cast<RectTransform*>(this);
  // Before the first placement there is nothing to compare with, and the Transform's initial
  // position must not count as a move. LayoutIn has to refresh syncedLocal_ afterwards, or the
  // same move would be added again.
  if (synced_ && (lp.x != syncedLocal_.x || lp.y != syncedLocal_.y))
    self->anchoredPosition += Vec2(lp.x - syncedLocal_.x, lp.y - syncedLocal_.y);
  return anchoredPosition;
}

RectLayout RectTransform::LayoutIn(const RectLayout& parent) const {
  Vec2 pmin = parent.rect.min(), psize = parent.rect.size();
  Vec2 aMin = pmin + psize * anchorMin;
  Vec2 aMax = pmin + psize * anchorMax;
  Vec2 size = (aMax - aMin) + sizeDelta;
  Vec2 pivotPos = aMin + (aMax - aMin) * pivot + SyncAnchoredPosition();

  Transform* t = transform();
  Vec3 lp = t->localPosition();
  if (lp.x != pivotPos.x || lp.y != pivotPos.y) t->SetLocalPosition({pivotPos.x, pivotPos.y, lp.z});
  syncedLocal_ = pivotPos;
  synced_ = true;

  RectLayout out;
  out.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
  out.toScreen = parent.toScreen * LocalMatrix(t, pivotPos);
  return out;
}

RectLayout RectTransform::PassThroughLayout(const GameObject* go, const RectLayout& parent) {
  const Transform* t = go->transform();
  Vec3 lp = t->localPosition();
  RectLayout out;
  out.toScreen = parent.toScreen * LocalMatrix(t, {lp.x, lp.y});
  // The parent's rect seen from this object's origin: a left edge at -100 becomes -130 for an
  // object placed at x = 30.
  out.rect = Rect(parent.rect.x - lp.x, parent.rect.y - lp.y, parent.rect.width, parent.rect.height);
  return out;
}

RectLayout RectTransform::ScreenLayout() {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  RectLayout out;
  // At 1280x720 the origin lands on pixel (640, 360) and the rect runs from -640 to 640 and -360
  // to 360.
  out.toScreen = glm::translate(Mat4(1.0f), Vec3(w * 0.5f, h * 0.5f, 0.0f));
  out.rect = Rect(-w * 0.5f, -h * 0.5f, w, h);
  return out;
}

RectLayout RectTransform::LayoutOf(const GameObject* go) {
  if (!go) return ScreenLayout();
  // A root canvas ends the walk; a nested canvas is placed like an ordinary element.
  if (Canvas* c = go->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->RootLayout();
  Transform* p = go->transform()->parent();
  RectLayout parent = p ? LayoutOf(p->gameObject()) : ScreenLayout();
  if (RectTransform* rt = go->GetComponent<RectTransform>()) return rt->LayoutIn(parent);
  return PassThroughLayout(go, parent);
}

RectLayout RectTransform::layout() const { return LayoutOf(gameObject()); }
Rect RectTransform::rect() const { return layout().rect; }

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
  Vec2 c[4];
  layout().ScreenCorners(c);
  const Canvas* root = Canvas::RootCanvasOf(gameObject());
  const Mat4 toWorld = root && root->isWorldSpace() ? root->canvasToWorld() : Mat4(1.0f);
  for (int i = 0; i < 4; ++i) corners[i] = Vec3(toWorld * Vec4(c[i].x, c[i].y, 0.0f, 1.0f));
}

Rect RectTransform::GetScreenRect() const { return layout().ScreenBounds(); }

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const {
  return layout().ScreenToLocal(screen, local);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const { return layout().ContainsScreenPoint(screen); }

void RectTransform::OnEnable() {
  if (!synced_) layout();
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}
SNIPER_COMPONENT(RectTransform)

}  // namespace sniper
