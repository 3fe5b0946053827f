#pragma once
// The off-screen indicator package: targets tracked by arrows at the screen
// edge. Place it on an object under a HUD canvas; every tracked target gets
// an arrow image (a child of this object) that, while the target is off the
// screen or behind the camera, sits on the screen edge towards it and points
// at it. A style may also mark a target while it is on screen.
//
// Positions come from the main camera's WorldToScreenPoint (or `cam` when
// set), after every Update of the frame, so targets moved in Update are
// followed in the same frame.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/RectLayout.h"

namespace sniper {

class Camera;
class Image;
class RectTransform;
class Sprite;

struct IndicatorStyle {
  std::shared_ptr<Sprite> arrowSprite;     // drawn pointing up (+y) at rest
  std::shared_ptr<Sprite> onScreenSprite;  // null: the plain colour
  Color color = Color::White();
  Vec2 size{40.0f, 40.0f};                 // canvas units
  bool showOffScreen = true;               // the edge arrow
  bool showOnScreen = false;               // a marker on the target while it is in view
  static void ReflectStruct(TypeBuilder<IndicatorStyle>& t);
};

class OffScreenIndicator : public Behaviour {
 public:
  std::vector<IndicatorStyle> indicators;  // styles, by number
  float edgeMargin = 40.0f;                // pixels kept between an arrow's centre and the screen edge
  Ref<Camera> cam;                         // null: the main camera

  // What the package shows for one target this frame.
  struct Tracked {
    Ref<Transform> target;
    int style = 0;
    Ref<GameObject> arrow;
    Ref<Image> image;
    Ref<RectTransform> rect;
    bool onScreen = false;
    bool shown = false;
    Vec2 screenPosition{0, 0};  // pixels from the bottom-left of the screen
    float angle = 0;            // degrees the arrow is turned from pointing up, counter-clockwise
  };

  // Tracks `target` with style number `style`; a target already tracked
  // takes the new style. An unknown style is logged and nothing is tracked.
  void AddIndicator(Transform* target, int style);
  void RemoveIndicator(Transform* target);
  bool HasIndicator(const Transform* target) const;
  const Tracked* Find(const Transform* target) const;
  const std::vector<Tracked>& tracked() const { return tracked_; }

  // The arrows are children of this object: they go and come with it.
  void LateUpdate() override;

  static void Reflect(TypeBuilder<OffScreenIndicator>& t);

 private:
  // The camera as every target of a frame sees it.
  struct View {
    Vec4 pixelRect{0.0f};
    Mat4 worldToClip{1.0f};
    Vec4 depthRow{0.0f};  // camera-space z of a world point: dot with (x, y, z, 1)
    Vec3 ToScreen(const Vec3& world) const;  // as Camera::WorldToScreenPoint
  };
  // The view of a camera, worked out once a frame for every indicator.
  static View ViewOf(const Camera* camera);
  // `target`: t.target, looked up once a frame. `area`: this object's
  // layout, the same for every arrow of a frame; taken by the first arrow shown.
  void Place(Tracked& t, const Transform* target, const View& view, std::optional<RectLayout>& area);
  void Hide(Tracked& t);
  void Drop(Tracked& t);
  GameObject* MakeArrow(int style);
  std::vector<Tracked> tracked_;
  std::vector<const Transform*> targets_;  // this frame's targets, by tracked_ index
};

}  // namespace sniper
