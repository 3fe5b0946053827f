/*
 * Scrolls content inside a view by changing its anchoredPosition. ComputeBounds measures both in
 * the view's units, and CalculateOffset turns that into the shift that brings the content back to
 * its edges. OnBeginDrag records where pointer and content started, and OnDrag places the content
 * from those two. LateUpdate measures speed during a drag, glides or springs back afterwards, and
 * reports a changed position through onValueChanged, whatever moved it.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

namespace sniper {

namespace {

// How far an elastic view lets the content go for a pull past its edge.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // Grows with the pull but stays below viewSize: a pull of 100 in a view of 200 gives (1 - 1 /
  // 1.275) * 200, about 43.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}

}  // namespace

RectLayout ScrollRect::ViewLayout() const {
  if (RectTransform* v = viewport.Get()) return v->layout();
  return RectTransform::LayoutOf(gameObject());
}

// Fails without content or when the view is squashed flat; callers then leave the content alone.
// The content's corners go through screen space, so its scale and rotation count in the box.
bool ScrollRect::ComputeBounds(Bounds& view, Bounds& cb) const {
  RectTransform* c = content.Get();
  if (!c) return false;
  RectLayout vl = ViewLayout();
  view.min = vl.rect.min();
  view.max = vl.rect.max();
  Vec2 corners[4];
  c->layout().ScreenCorners(corners);
  bool first = true;
  for (Vec2 sc : corners) {
    Vec2 local;
    if (!vl.ScreenToLocal(sc, local)) return false;
    cb.min = first ? local : glm::min(cb.min, local);
    cb.max = first ? local : glm::max(cb.max, local);
    first = false;
  }
  // Content smaller than the view behaves as if it filled it, placed by its pivot.
  Vec2 size = cb.size(), center = (cb.min + cb.max) * 0.5f, viewSize = view.size();
  for (int a = 0; a < 2; ++a) {
    float excess = viewSize[a] - size[a];
    if (excess > 0.0f) {
      // Example: a view of 0..300 with content of 100 at 200..300 and pivot 1. The centre moves
      // from 250 to 150 and the box becomes 0..300, so the content may rest at the top.
      center[a] -= excess * (c->pivot[a] - 0.5f);
      size[a] = viewSize[a];
    }
  }
  cb.min = center - size * 0.5f;
  cb.max = center + size * 0.5f;
  return true;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{0.0f, 0.0f};
  if (movementType == ScrollMovementType::Unrestricted) return offset;
  Bounds view, cb;
  if (!ComputeBounds(view, cb)) return offset;
  Vec2 mn = cb.min + delta, mx = cb.max + delta;
  bool enabled[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!enabled[a]) continue;
    // A gap at the low end: view 0..100 and content 20..170 give -20. The padding in ComputeBounds
    // makes the content at least as large as the view, so a gap needs closing at one end only.
    if (mn[a] > view.min[a]) offset[a] = view.min[a] - mn[a];
    else if (mx[a] < view.max[a]) offset[a] = view.max[a] - mx[a];
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  // A locked axis keeps its present place, whatever the drag or glide worked out for it.
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  c->anchoredPosition = p;
}

Vec2 ScrollRect::normalizedPosition() const {
  Bounds view, cb;
  if (!ComputeBounds(view, cb)) return {0.0f, 0.0f};
  Vec2 out;
  for (int a = 0; a < 2; ++a) {
    float hidden = cb.size()[a] - view.size()[a];
    // With nothing hidden the ratio would divide by zero, so the answer is one end or the other.
    if (hidden <= 0.0f) out[a] = view.min[a] > cb.min[a] ? 1.0f : 0.0f;
    else out[a] = (view.min[a] - cb.min[a]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalized(float value, int a) {
  RectTransform* c = content.Get();
  Bounds view, cb;
  if (!c || !ComputeBounds(view, cb)) return;
  float hidden = cb.size()[a] - view.size()[a];
  // With 200 units hidden and the view starting at 0, a value of 0.25 puts the content's minimum
  // at -50. Values outside 0..1 are not clamped and go past the edge.
  float wantedMin = view.min[a] - value * hidden;
  float newPos = c->anchoredPosition[a] + wantedMin - cb.min[a];
  // Setting the position the content already has must not stop a glide.
  if (std::fabs(c->anchoredPosition[a] - newPos) > 0.01f) {
    c->anchoredPosition[a] = newPos;
    velocity[a] = 0.0f;
  }
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
  SetNormalized(v.x, 0);
  SetNormalized(v.y, 1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

bool ScrollRect::ClaimsPointerEvent(PointerEventKind kind) const {
  return kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag || kind == PointerEventKind::EndDrag;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button == InputButton::Left) velocity = {0.0f, 0.0f};
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  // Used before the checks, so a drag ignored here, such as a second finger's, does not scroll an
  // ancestor instead.
  e.Use();
  if (e.button != InputButton::Left || isDragging() || !content.Get()) return;
  // From where the finger went down, so the content moves as far as the finger
  // did, threshold included.
  Vec2 local;
  if (!ViewLayout().ScreenToLocal(e.pressPosition, local)) return;
  // Set once the start point is known; from here LateUpdate measures speed instead of gliding.
  dragPointer_ = e.pointerId;
  pointerStartLocal_ = local;
  contentStartPosition_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  e.Use();
  if (e.pointerId != dragPointer_ || !content.Get()) return;
  Vec2 local;
  RectLayout vl = ViewLayout();
  if (!vl.ScreenToLocal(e.position, local)) return;
  // Worked out from the start of the drag, not from the last event, so the edge correction does
  // not build up from one event to the next.
  Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  Vec2 offset = CalculateOffset(position - content->anchoredPosition);
  position += offset;
  // The offset has put the content at its edge; this lets part of the pull back in. Pulled 100
  // past the edge of a 200 view, offset is -100 and the content rests about 43 beyond.
  if (movementType == ScrollMovementType::Elastic) {
    Vec2 viewSize = vl.rect.size();
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], viewSize[a]);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
  e.Use();
  // Velocity is kept, so the glide starts from the speed of the drag.
  if (e.pointerId == dragPointer_) dragPointer_ = kNoPointer;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  // Without this the first frame would see a jump from (0, 0) as speed and as a change.
  if (!hasPrev_) {
    prevPosition_ = c->anchoredPosition;
    hasPrev_ = true;
  }
  if (dt > 0.0f) {
    Vec2 offset = CalculateOffset({0.0f, 0.0f});
    if (!isDragging() && (offset != Vec2(0.0f) || velocity != Vec2(0.0f))) {
      Vec2 position = c->anchoredPosition;
      for (int a = 0; a < 2; ++a) {
        if (movementType == ScrollMovementType::Elastic && offset[a] != 0.0f) {
          float speed = velocity[a];
          // Aims at the edge and starts from the current velocity, so a glide that overshoots runs
          // smoothly into the spring.
          position[a] = Mathf::SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
          if (std::fabs(speed) < 1.0f) speed = 0.0f;
          velocity[a] = speed;
        } else if (inertia) {
          // The power makes the slowing independent of frame rate: at 0.135, a speed of 1000 is
          // down to 135 after one second.
          velocity[a] *= std::pow(decelerationRate, dt);
          if (std::fabs(velocity[a]) < 1.0f) velocity[a] = 0.0f;
          position[a] += velocity[a] * dt;
        } else {
          velocity[a] = 0.0f;
        }
      }
      if (movementType == ScrollMovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
      SetContentAnchoredPosition(position);
    }
    if (isDragging() && inertia) {
      Vec2 fresh = (c->anchoredPosition - prevPosition_) / dt;
      // Blends in the new speed to smooth out jitter: a 0.02 s frame takes 20% of it, one of 0.1 s
      // or longer all of it. Holding still before release lets the speed die away.
      velocity = glm::mix(velocity, fresh, Mathf::Clamp01(dt * 10.0f));
    }
  }
  // Comes after the speed step, which needs the old position. prevPosition_ is stored before the
  // call, so a handler that moves the content is noticed on the next LateUpdate.
  if (c->anchoredPosition != prevPosition_) {
    prevPosition_ = c->anchoredPosition;
    onValueChanged.Invoke(normalizedPosition());
  }
}

void ScrollRect::Awake() {
  onValueChanged.SetOwner(this, "onValueChanged");
}

void ScrollRect::OnDisable() {
  // Otherwise a view disabled in mid-drag could still count as dragging later and refuse new
  // drags.
  dragPointer_ = kNoPointer;
  velocity = {0.0f, 0.0f};
}

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("velocity", &ScrollRect::velocity)
      .Field("onValueChanged", &ScrollRect::onValueChanged)
      .Method("StopMovement", &ScrollRect::StopMovement)
      .Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
      .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}
SNIPER_COMPONENT(ScrollRect)
SNIPER_ENUM(ScrollMovementType, "ScrollMovementType", {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}})

}  // namespace sniper
