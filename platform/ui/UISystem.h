#pragma once
// The UI's engine service. It turns pointer input from the back-ends into
// pointer events on UI objects (the routing rules are in PointerEventData.h),
// keeps the controls' looks up to date, and builds the draw list.
//
// Order: root canvases by sortingOrder (then by when they were enabled);
// inside a canvas, parents before children and earlier siblings before later
// ones. The draw list runs in that order, back to front; a tap hits the
// front-most graphic that is a raycast target, inside its masks, and not in
// a CanvasGroup that lets taps through. Inactive objects, disabled
// components and objects being destroyed are neither drawn nor hit.
//
// World-space canvases are laid out in the same pass and drawn apart (see
// UIDrawList::worldCanvases). Taps never hit them: the game's world canvases
// (health bars over soldiers) only show, and a tap on the 3D view belongs to
// the touch pad under it.
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIElementCache.h"

namespace sniper {

class Canvas;
class EventSystem;
class Graphic;
class Selectable;

class UISystem : public EngineSystem {
 public:
  // The UI system of the current engine, added on first use.
  static UISystem& Get();
  // Null when the current engine has none (or there is no engine).
  static UISystem* Find();

  const char* SystemName() const override { return "UI"; }
  static constexpr SystemSlot kSlot = SystemSlot::UI;
  SystemSlot Slot() const override { return kSlot; }
  void PollInput() override;
  void Draw() override;

  // Back-ends queue raw input; it is processed in the next PollInput.
  void QueuePointer(const PointerInput& input);
  // Sees every queued pointer input (recording); an empty function removes it.
  void SetPointerTap(std::function<void(const PointerInput&)> tap) { pointerTap_ = std::move(tap); }
  // Processes one input at once. True when it ended in a click that a
  // handler acted on.
  bool ProcessPointer(const PointerInput& input);

  // A tap at the centre of the object, down then up, through the same
  // routing as real input (whatever lies on top there gets the tap). True
  // when the tap landed on the object (or its children) and a handler acted
  // on the click; otherwise a warning names what the tap hit.
  bool Click(GameObject* target);
  bool Click(std::string_view path);

  // The front-most hit at a screen point, or null.
  GameObject* Raycast(Vec2 screen);
  // Every hit at a screen point, front-most first.
  std::vector<GameObject*> RaycastAll(Vec2 screen);
  bool IsPointerOverUI(int pointerId) const;
  // The current data of a pointer (mouse buttons: -1 left, -2 right, -3 middle).
  const PointerEventData* pointer(int pointerId) const;

  EventSystem* currentEventSystem();
  int dragThreshold();

  // The visible graphics of this moment, back to front.
  const UIDrawList& BuildDrawList();
  const UIDrawList& drawList() const { return drawList_; }

  // The next walk of the UI tree starts afresh instead of trusting the
  // elements collected last (for tests that check the cache against it).
  void ForgetCollectedElements() { elementCache_.Clear(); }

  // Controls show their state on their graphics (normally called each frame).
  void RefreshControls(bool instant = false);

  // Registration by the components.
  void AddCanvas(Canvas* c);
  void AddSelectable(Selectable* s);
  void AddEventSystem(EventSystem* e);
  void AddFade(Graphic* g);
  uint64_t NextSerial() { return ++serial_; }

  static constexpr int kHeadlessPointerId = 1000;  // taps made by Click
  static constexpr float kDoubleClickTime = 0.3f;  // seconds between presses of a double tap

 private:
  std::function<void(const PointerInput&)> pointerTap_;
  struct Element {
    Graphic* graphic;
    RectLayout layout;
    GroupState group;
    bool clipped;
    Rect clip;
    bool hidden;  // a mask that does not show its own graphic
    int sortingOrder;
    int world;    // index in worldRoots_, or -1 on an overlay canvas
  };
  struct PointerState {
    PointerEventData data;
    bool pressed = false;
    bool known = false;
    Ref<GameObject> lastPress;
    std::vector<Ref<GameObject>> hovered;  // hovered object and its ancestors, deepest first
  };
  struct BubbleResult {
    GameObject* stoppedAt = nullptr;
    bool used = false;
  };

  // Lays the trees out into elements_; world-space canvases only when asked
  // (they are only drawn, so only the draw list needs them).
  void CollectElements(bool withWorld);
  void Visit(GameObject* go, const RectLayout& layout, GroupState group, bool clipped, Rect clip, int order,
             bool isRoot);
  // Fills sortedRoots_ with the root canvases in drawing order.
  void SortRootCanvases(bool withWorld);

  BubbleResult Bubble(GameObject* from, PointerEventKind kind, PointerEventData& e);
  bool DeliverTo(GameObject* go, PointerEventKind kind, PointerEventData& e, bool& claimed);
  void InitializePotentialDrag(GameObject* from, PointerEventData& e);
  void UpdateHover(PointerState& st, GameObject* hit);
  void Press(PointerState& st, GameObject* hit);
  void Drag(PointerState& st);
  bool Release(PointerState& st, GameObject* hit);
  void Track(int key, InputButton button, Vec2 position, GameObject* hit);

  // Registered components, by reference, with the pointers last looked up:
  // those stay good while no object has been freed since.
  template <typename T>
  struct LiveList {
    std::vector<Ref<T>> refs;
    std::vector<T*> ptrs;
    uint64_t releases = 0;  // ObjectTable::ReleaseCount() when ptrs was last known good
    // Drops the gone and the inactive (as DropGone); ptrs matches refs after.
    void Sweep();
  };

  std::vector<PointerInput> queue_;
  std::map<int, PointerState> pointers_;
  LiveList<Canvas> canvases_;
  LiveList<Selectable> selectables_;
  std::vector<Ref<EventSystem>> eventSystems_;
  std::vector<Ref<Graphic>> fades_;
  std::vector<Element> elements_;
  std::vector<Canvas*> worldRoots_;  // world-space root canvases of the last layout pass
  int visitWorld_ = -1;              // the world canvas being visited, or -1
  UIElementCache elementCache_;                 // tells when elements_ still holds
  std::vector<UIElementCache::Root> cacheRoots_;
  std::vector<Ref<Selectable>> refreshList_;
  std::vector<Selectable*> refreshPtrs_;
  std::vector<Canvas*> sortedRoots_;  // kept between frames for its buffer
  UIDrawList drawList_;
  uint64_t serial_ = 0;
  int clickDepth_ = 0;
};

}  // namespace sniper
