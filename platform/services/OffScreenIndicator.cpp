/*
 * Keeps at most one UI arrow per tracked target and updates it in LateUpdate. AddIndicator only
 * records a target; Place builds the arrow object the first time it has to be shown. A frame drops
 * the entries whose target is gone, takes one View from the camera and hands it to Place, which
 * projects the target, chooses marker or edge arrow by the style and stores the outcome in the
 * Tracked entry. targets_ and tracked_ share their index, so both are brought up to date in the
 * same pass.
 */
#include "platform/services/OffScreenIndicator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <glm/gtc/matrix_access.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sniper {

void IndicatorStyle::ReflectStruct(TypeBuilder<IndicatorStyle>& t) {
  t.Field("arrowSprite", &IndicatorStyle::arrowSprite)
      .Field("onScreenSprite", &IndicatorStyle::onScreenSprite)
      .Field("color", &IndicatorStyle::color)
      .Field("size", &IndicatorStyle::size)
      .Field("showOffScreen", &IndicatorStyle::showOffScreen)
      .Field("showOnScreen", &IndicatorStyle::showOnScreen);
}

SNIPER_STRUCT(IndicatorStyle, "IndicatorStyle")

void OffScreenIndicator::AddIndicator(Transform* target, int style) {
  if (!target) {
    Log::Warning("OffScreenIndicator '" + gameObject()->Path() + "': no target to track");
    return;
  }
  if (style < 0 || style >= static_cast<int>(indicators.size())) {
    Log::Error("OffScreenIndicator '" + gameObject()->Path() + "': no indicator style " + std::to_string(style) +
               " (" + std::to_string(indicators.size()) + " in 'indicators')");
    return;
  }
  for (Tracked& t : tracked_) {
    if (t.target.Get() == target) {
      if (t.style != style) {
        // The size and first look of an arrow are set in MakeArrow, so a change of style drops the
        // old arrow and lets Place build a new one.
        Drop(t);
        t.style = style;
      }
      return;
    }
  }
  Tracked t;
  t.target = target;
  t.style = style;
  tracked_.push_back(std::move(t));
}

void OffScreenIndicator::RemoveIndicator(Transform* target) {
  if (!target) return;
  // Arrows are destroyed first, while their entries still refer to them; erasing the entries comes
  // after.
  for (Tracked& t : tracked_)
    if (t.target.Get() == target) Drop(t);
  tracked_.erase(std::remove_if(tracked_.begin(), tracked_.end(),
                                [target](const Tracked& t) { return t.target.Get() == target; }),
                 tracked_.end());
}

bool OffScreenIndicator::HasIndicator(const Transform* target) const { return Find(target) != nullptr; }

// The result points into the tracked_ vector, so adding or removing a target, or the next
// LateUpdate, can invalidate it.
const OffScreenIndicator::Tracked* OffScreenIndicator::Find(const Transform* target) const {
  if (!target) return nullptr;
  for (const Tracked& t : tracked_)
    if (t.target.Get() == target) return &t;
  return nullptr;
}

// Leaves the entry itself in place with empty references, which makes the next Place build a fresh
// arrow.
void OffScreenIndicator::Drop(Tracked& t) {
  if (GameObject* arrow = t.arrow.Get()) Object::Destroy(arrow);
  t.arrow = nullptr;
  t.image = nullptr;
  t.rect = nullptr;
  t.shown = false;
}

// Keeps the arrow object for reuse; clearing shown makes Place set the rotation again when the
// arrow returns.
void OffScreenIndicator::Hide(Tracked& t) {
  t.shown = false;
  if (GameObject* arrow = t.arrow.Get()) arrow->SetActive(false);
}

GameObject* OffScreenIndicator::MakeArrow(int style) {
  const IndicatorStyle& s = indicators[style];
  GameObject* arrow = GameObject::Create("Indicator" + std::to_string(style));
  arrow->transform()->SetParent(transform(), false);
  arrow->SetLayer(gameObject()->layer());
  auto* rt = arrow->AddComponent<RectTransform>();
  rt->sizeDelta = s.size;
  auto* image = arrow->AddComponent<Image>();
  image->raycastTarget = false;  // arrows never swallow a tap meant for the controls
  image->color = s.color;
  image->sprite = s.arrowSprite;
  return arrow;
}

void OffScreenIndicator::LateUpdate() {
  Camera* camera = cam.Get();
  if (!camera) camera = Camera::main();
  // Targets that were destroyed take their arrows with them.
  targets_.clear();
  // Kept entries and their targets are stored in the same order, so targets_[i] belongs to
  // tracked_[i] when Place is called below.
  tracked_.erase(std::remove_if(tracked_.begin(), tracked_.end(),
                                [this](Tracked& t) {
                                  if (const Transform* target = t.target.Get()) {
                                    targets_.push_back(target);
                                    return false;
                                  }
                                  Drop(t);
                                  return true;
                                }),
                 tracked_.end());
  if (tracked_.empty()) return;
  // Without a camera nothing can be projected, so arrows are hidden but their targets stay
  // tracked.
  if (!camera) {
    for (Tracked& t : tracked_) Hide(t);
    return;
  }
  const View view = ViewOf(camera);
  // This object's layout, walked up to the canvas only on a frame that shows an arrow.
  std::optional<RectLayout> area;
  for (size_t i = 0; i < tracked_.size(); ++i) Place(tracked_[i], targets_[i], view, area);
}

OffScreenIndicator::View OffScreenIndicator::ViewOf(const Camera* camera) {
  const Camera::ScreenMapping mapping = camera->screenMapping();
  View view;
  view.pixelRect = mapping.pixelRect;
  // Applied right to left: world to camera space, then camera to clip space.
  view.worldToClip = mapping.projection * mapping.worldToCamera;
  view.depthRow = glm::row(mapping.worldToCamera, 2);
  return view;
}

// Maps clip -1..1 onto the pixel rectangle and returns the camera depth as z. With a rectangle of
// (0, 0, 1920, 1080), clip.x / w = 0.5 gives x = 1.5 * 0.5 * 1920 = 1440.
Vec3 OffScreenIndicator::View::ToScreen(const Vec3& world) const {
  const Vec4 p(world, 1.0f);
  const Vec4 clip = worldToClip * p;
  float w = clip.w;
  // Keeps the division finite for a point in the camera's plane, and keeps the sign of w because
  // it decides the mirroring.
  if (std::fabs(w) < 1e-6f) w = w < 0.0f ? -1e-6f : 1e-6f;
  const Vec4& r = pixelRect;
  return {r.x + (clip.x / w + 1.0f) * 0.5f * r.z, r.y + (clip.y / w + 1.0f) * 0.5f * r.w, glm::dot(depthRow, p)};
}

void OffScreenIndicator::Place(Tracked& t, const Transform* target, const View& view, std::optional<RectLayout>& area) {
  const IndicatorStyle& style = indicators[std::clamp(t.style, 0, static_cast<int>(indicators.size()) - 1)];
  const Vec4 r = view.pixelRect;
  const Vec3 sp = view.ToScreen(target->position());
  const bool behind = sp.z <= 0.0f;
  // Points exactly on the border count as on screen. The flag is stored before the style is asked,
  // so it is right even when the style then hides the arrow.
  t.onScreen = !behind && sp.x >= r.x && sp.x <= r.x + r.z && sp.y >= r.y && sp.y <= r.y + r.w;

  Vec2 pos(sp.x, sp.y);
  float angle = 0.0f;
  std::shared_ptr<Sprite> sprite;
  if (t.onScreen) {
    if (!style.showOnScreen) return Hide(t);
    sprite = style.onScreenSprite;
  } else {
    if (!style.showOffScreen) return Hide(t);
    const Vec2 centre(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    Vec2 d = pos - centre;
    // A point behind the camera projects mirrored through the centre.
    if (behind) d = -d;
    // A target in line with the view axis gives no direction, so the arrow goes to the bottom edge
    // and points down.
    if (glm::length(d) < 1e-4f) d = Vec2(0.0f, -1.0f);
    // Half the screen less the margin: 1920x1080 with a margin of 40 gives 920 and 500. The floor
    // of 0 stops a tiny screen from flipping the arrow to the opposite side.
    const float hx = std::max(0.0f, r.z * 0.5f - edgeMargin), hy = std::max(0.0f, r.w * 0.5f - edgeMargin);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float sx = std::fabs(d.x) > 1e-6f ? hx / std::fabs(d.x) : kInf;
    const float sy = std::fabs(d.y) > 1e-6f ? hy / std::fabs(d.y) : kInf;
    // The smaller factor is the edge reached first. With hx = 920, hy = 500 and d = (1840, 250),
    // sx is 0.5 and sy is 2, so the arrow sits at centre + (920, 125). After the length check
    // above at least one factor is finite.
    pos = centre + d * std::min(sx, sy);
    // The sprite points up at rest, hence the 90 degrees taken off: a target to the right gives 0
    // - 90 = -90, a quarter turn clockwise.
    angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg - 90.0f;
    sprite = style.arrowSprite;
  }

  GameObject* arrow = t.arrow.Get();
  const bool wasShown = t.shown && arrow && arrow->activeSelf();
  if (!arrow) {
    arrow = MakeArrow(t.style);
    t.arrow = arrow;
    t.image = arrow->GetComponent<Image>();
    t.rect = arrow->GetComponent<RectTransform>();
  }
  if (!arrow->activeSelf()) arrow->SetActive(true);
  if (Image* image = t.image.Get()) {
    if (image->sprite != sprite) image->sprite = sprite;
    // Written on each shown frame, so a changed style colour reaches arrows that already exist.
    image->color = style.color;
  }
  if (RectTransform* rt = t.rect.Get()) {
    if (!area) area = RectTransform::LayoutOf(gameObject());
    Vec2 local;
    // When the pixel cannot be mapped into this object's plane, the arrow keeps its previous
    // position.
    if (area->ScreenToLocal(pos, local)) {
      rt->anchorMin = rt->anchorMax = Vec2(0.5f, 0.5f);
      // With both anchors at the parent's middle, the position is an offset from the rectangle's
      // centre: local (100, 80) and centre (0, 50) give (100, 30).
      rt->anchoredPosition = local - area->rect.center();
    }
  }
  // Most frames nothing turns: the Transform is left alone (and unstamped) then.
  if (!wasShown || angle != t.angle) arrow->transform()->SetLocalRotation(Quaternion::AngleAxis(angle, Vec3(0, 0, 1)));
  // The stored angle is what the next frame compares with before touching the rotation.
  t.shown = true;
  t.screenPosition = pos;
  t.angle = angle;
}

void OffScreenIndicator::Reflect(TypeBuilder<OffScreenIndicator>& t) {
  t.Field("indicators", &OffScreenIndicator::indicators)
      .Field("edgeMargin", &OffScreenIndicator::edgeMargin)
      .Field("cam", &OffScreenIndicator::cam);
}

SNIPER_COMPONENT(OffScreenIndicator)

}  // namespace sniper
