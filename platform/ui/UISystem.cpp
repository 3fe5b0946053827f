/*
 * Keeps the list of live UI graphics and routes pointer input to them. Controls, canvases and
 * fading graphics register themselves, and dead or disabled entries are swept out as the lists are
 * used. One tree walk from the sorted root canvases fills a flat list in drawing order, which the
 * draw list reads forwards and hit tests read backwards; the walk is skipped while the element
 * cache says nothing changed. Queued pointer input is hit-tested against that list, then becomes
 * hover, press, drag and click events that climb from the object hit towards its root. Hooks can
 * destroy or disable objects, so routes are held as references and resolved again at each step.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"

namespace sniper {

namespace {

// A linear scan that keeps the order of joining, which currentEventSystem relies on. An entry
// whose object has gone resolves to null and so never matches a live item.
template <typename T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
  for (auto& r : list)
    if (r.Get() == item) return;
  list.emplace_back(item);
}

template <typename T>
void DropGone(std::vector<Ref<T>>& list) {
  std::erase_if(list, [](const Ref<T>& r) {
    T* t = r.Get();
    return !t || !t->isActiveAndEnabled();
  });
}

const char* HookName(PointerEventKind kind) {
  switch (kind) {
    case PointerEventKind::Down: return "OnPointerDown";
    case PointerEventKind::Up: return "OnPointerUp";
    case PointerEventKind::Click: return "OnPointerClick";
    case PointerEventKind::Enter: return "OnPointerEnter";
    case PointerEventKind::Exit: return "OnPointerExit";
    case PointerEventKind::BeginDrag: return "OnBeginDrag";
    case PointerEventKind::Drag: return "OnDrag";
    case PointerEventKind::EndDrag: return "OnEndDrag";
  }
  return "pointer event";
}

// Both the name given to the guard and the method called come from `kind`, so a new event kind
// needs a case here and in HookName.
void CallHook(Behaviour* c, PointerEventKind kind, const PointerEventData& e) {
  Scheduler::Guard(c, HookName(kind), [&] {
    switch (kind) {
      case PointerEventKind::Down: c->OnPointerDown(e); break;
      case PointerEventKind::Up: c->OnPointerUp(e); break;
      case PointerEventKind::Click: c->OnPointerClick(e); break;
      case PointerEventKind::Enter: c->OnPointerEnter(e); break;
      case PointerEventKind::Exit: c->OnPointerExit(e); break;
      case PointerEventKind::BeginDrag: c->OnBeginDrag(e); break;
      case PointerEventKind::Drag: c->OnDrag(e); break;
      case PointerEventKind::EndDrag: c->OnEndDrag(e); break;
    }
  });
}

// The route is fixed before any hook runs: the object first, its root last. Reparenting during
// delivery does not change it, and an object destroyed on the way resolves to null. A null object
// gives an empty chain.
std::vector<Ref<GameObject>> ChainOf(GameObject* go) {
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) chain.emplace_back(t->gameObject());
  return chain;
}

// False if either object is null. A plain tap passes the same object twice, so Release and Click
// need IsChildOf to accept a transform as its own child.
bool Inside(GameObject* go, GameObject* ancestor) {
  return go && ancestor && go->transform()->IsChildOf(ancestor->transform());
}

}  // namespace

// Creates the system on first use, whereas Find returns null when there is no engine or no UI
// system yet.
UISystem& UISystem::Get() {
  Engine& engine = Engine::Get();
  if (auto* s = engine.GetSystem<UISystem>()) return *s;
  return *engine.AddSystem<UISystem>();
}

UISystem* UISystem::Find() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<UISystem>() : nullptr;
}

// ---- registration ----------------------------------------------------------

void UISystem::AddCanvas(Canvas* c) { AddOnce(canvases_.refs, c); }
void UISystem::AddSelectable(Selectable* s) { AddOnce(selectables_.refs, s); }

template <typename T>
void UISystem::LiveList<T>::Sweep() {
  // Compacts both lists in place, keeping their order. With refs A, B, C and ptrs A, B, the sizes
  // differ, so every reference is resolved; if B is disabled, C moves to slot 1 in both lists and
  // both end with size 2. `kept` never passes `i`, so no unread entry is overwritten.
  const uint64_t now = ObjectTable::ReleaseCount();
  // Entries only ever join at the end, so equal sizes mean ptrs still
  // matches refs; and with nothing freed, every pointer is still its object.
  const bool good = ptrs.size() == refs.size() && releases == now;
  size_t kept = 0;
  for (size_t i = 0; i < refs.size(); ++i) {
    T* p = good ? ptrs[i] : refs[i].Get();
    if (!p || !p->isActiveAndEnabled()) continue;
    refs[kept] = refs[i];
    if (kept < ptrs.size()) ptrs[kept] = p;
    else ptrs.push_back(p);
    ++kept;
  }
  refs.resize(kept);
  ptrs.resize(kept);
  releases = now;
}
void UISystem::AddEventSystem(EventSystem* e) { AddOnce(eventSystems_, e); }
void UISystem::AddFade(Graphic* g) { AddOnce(fades_, g); }

// The event system that joined first among those still enabled is the current one; when it is
// disabled, the next takes over.
EventSystem* UISystem::currentEventSystem() {
  DropGone(eventSystems_);
  return eventSystems_.empty() ? nullptr : eventSystems_.front().Get();
}

int UISystem::dragThreshold() {
  EventSystem* es = currentEventSystem();
  // A negative setting counts as 0, which Drag treats as any movement at all.
  return es ? std::max(0, es->pixelDragThreshold) : EventSystem::kDefaultDragThreshold;
}

// ---- frame -----------------------------------------------------------------

void UISystem::PollInput() {
  RefreshControls();
  std::vector<PointerInput> batch;
  // Input queued by a handler during this loop lands in the emptied queue and waits for the next
  // poll, so the loop always ends.
  batch.swap(queue_);
  for (const PointerInput& in : batch) ProcessPointer(in);
}

void UISystem::Draw() {
  RefreshControls();
  // A layout pass every frame keeps UI Transforms in step with their rects,
  // with or without a back-end drawing. World-space canvases are left to the
  // draw list: nothing else reads them, and every soldier carries one.
  CollectElements(false);
  float dt = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
  // A fade leaves the list when its graphic has gone or AdvanceFade returns false. Both clocks are
  // passed, so the graphic can follow scaled or unscaled time.
  std::erase_if(fades_, [&](const Ref<Graphic>& r) {
    Graphic* g = r.Get();
    return !g || !g->AdvanceFade(dt, unscaled);
  });
}

void UISystem::RefreshControls(bool instant) {
  selectables_.Sweep();
  // A copy: a refresh may enable or disable controls. Its buffers are kept
  // between frames (a nested refresh finds them taken and makes its own).
  std::vector<Ref<Selectable>> refs;
  std::vector<Selectable*> ptrs;
  refs.swap(refreshList_);
  ptrs.swap(refreshPtrs_);
  refs.assign(selectables_.refs.begin(), selectables_.refs.end());
  ptrs.assign(selectables_.ptrs.begin(), selectables_.ptrs.end());
  const uint64_t releases = ObjectTable::ReleaseCount();
  for (size_t i = 0; i < refs.size(); ++i) {
    // A refresh that freed something sends the rest through their references.
    Selectable* s = ObjectTable::ReleaseCount() == releases ? ptrs[i] : refs[i].Get();
    // Checked again although the list was just swept: an earlier refresh in this loop may have
    // disabled this control.
    if (s && s->isActiveAndEnabled()) s->Refresh(instant);
  }
  // Clearing drops the references but keeps the capacity, so the buffers handed back save an
  // allocation next frame.
  refs.clear();
  ptrs.clear();
  refreshList_.swap(refs);
  refreshPtrs_.swap(ptrs);
}

// ---- tree walk ---------------------------------------------------------------

void UISystem::SortRootCanvases(bool withWorld) {
  std::vector<Canvas*>& roots = sortedRoots_;
  roots.clear();
  canvases_.Sweep();
  for (Canvas* c : canvases_.ptrs) {
    // Before the walk up the tree: a soldier's bar sits deep in his hierarchy.
    if (!withWorld && c->isWorldSpace()) continue;
    if (c->isRootCanvas() && !c->gameObject()->isPendingDestroy()) roots.push_back(c);
  }
  // A stable insertion sort: a handful of roots, nearly always in order
  // already, and no buffer to allocate as a stable_sort would.
  auto before = [](const Canvas* a, const Canvas* b) {
    // Lower orders come first and so are drawn underneath; on a tie, the canvas with the lower
    // enable serial does.
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSerial() < b->enableSerial();
  };
  // Orders 0, 5, 3: the 3 passes the 5, stops at the 0, and gives 0, 3, 5. The strict comparison
  // never moves equal entries past each other.
  for (size_t i = 1; i < roots.size(); ++i) {
    Canvas* c = roots[i];
    size_t j = i;
    for (; j > 0 && before(c, roots[j - 1]); --j) roots[j] = roots[j - 1];
    roots[j] = c;
  }
}

void UISystem::CollectElements(bool withWorld) {
  cacheRoots_.clear();
  SortRootCanvases(withWorld);
  // Root layouts are worked out on every pass, even when the walk is then skipped, because the
  // cache compares them too.
  for (Canvas* c : sortedRoots_) cacheRoots_.push_back({c, c->RootLayout()});
  // Nothing the walk reads has changed: the list it made (and the world
  // canvases it met) still holds. A pass with the world canvases and one
  // without see different roots, so they never share a list.
  if (elementCache_.Unchanged(cacheRoots_)) return;
  elements_.clear();
  worldRoots_.clear();
  for (const UIElementCache::Root& r : cacheRoots_) {
    // -1 marks a screen canvas; otherwise it is the canvas's index in worldRoots_, stamped on each
    // element the walk adds.
    visitWorld_ = -1;
    if (r.canvas->isWorldSpace()) {
      visitWorld_ = static_cast<int>(worldRoots_.size());
      worldRoots_.push_back(r.canvas);
    }
    Visit(r.canvas->gameObject(), r.layout, GroupState{}, false, Rect{}, r.canvas->sortingOrder, true);
  }
  visitWorld_ = -1;
  // Must follow the walk, since laying out the rects also moves their Transforms; recording
  // earlier would store positions that no longer match.
  elementCache_.Record(cacheRoots_);
}

// Whatever this reads must also be watched by UIElementCache.
void UISystem::Visit(GameObject* go, const RectLayout& layout, GroupState group, bool clipped, Rect clip, int order,
                     bool isRoot) {
  // A disabled nested canvas hides its whole subtree. Roots skip the test because SortRootCanvases
  // has already chosen them.
  if (!isRoot)
    if (Canvas* nested = go->GetComponent<Canvas>(); nested && !nested->enabled()) return;
  // `group` is this call's own copy, so changes reach the children but never a sibling.
  group.Apply(go);

  bool masks = false, hideOwn = false;
  if (auto* m = go->GetComponent<RectMask2D>(); m && m->isActiveAndEnabled()) masks = true;
  if (auto* m = go->GetComponent<Mask>(); m && m->isActiveAndEnabled()) {
    masks = true;
    // Only drawing honours this flag; RaycastAll ignores it, so a mask with a hidden graphic can
    // still be hit.
    hideOwn = !m->showMaskGraphic;
  }
  // Added before the children, so a parent is drawn beneath them. The mask's own clip is not
  // applied yet: a masking object's graphic is cut only by the masks above it.
  for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c)) {
    auto* g = ComponentCast<Graphic>(c);
    if (g && g->isActiveAndEnabled()) elements_.push_back({g, layout, group, clipped, clip, hideOwn, order, visitWorld_});
  }
  if (masks) {
    Rect bounds = layout.ScreenBounds();
    // Nested masks can only narrow the area: a clip spanning x 0 to 100 and bounds spanning 50 to
    // 150 leave 50 to 100.
    clip = clipped ? clip.Intersect(bounds) : bounds;
    clipped = true;
  }
  for (Transform* t = go->transform()->firstChild(); t; t = t->nextSibling()) {
    GameObject* child = t->gameObject();
    if (!child->activeInHierarchy() || child->isPendingDestroy()) continue;
    RectTransform* rt = child->GetComponent<RectTransform>();
    // A child without a RectTransform still passes a layout down, so rects beneath it are placed.
    RectLayout childLayout = rt ? rt->LayoutIn(layout) : RectTransform::PassThroughLayout(child, layout);
    Visit(child, childLayout, group, clipped, clip, order, false);
  }
}

// The list belongs to the system and is refilled on each call, so the returned reference shows the
// new contents after the next build.
const UIDrawList& UISystem::BuildDrawList() {
  RefreshControls();
  CollectElements(true);
  drawList_.screenWidth = Screen::width();
  drawList_.screenHeight = Screen::height();
  drawList_.items.clear();
  drawList_.worldCanvases.clear();
  // Filled in worldRoots_ order, empty canvases included, because `el.world` is used below as an
  // index into this list.
  for (Canvas* c : worldRoots_) {
    UIWorldCanvasDraw& w = drawList_.worldCanvases.emplace_back();
    w.canvas = c->gameObject();
    w.toWorld = c->canvasToWorld();
    w.sortingOrder = c->sortingOrder;
  }
  for (const Element& el : elements_) {
    const Graphic* g = el.graphic;
    if (el.hidden) continue;
    // Colours are read from the graphic here, not stored by the walk, so a colour change or a fade
    // shows without a new walk. A colour alpha of 0.5 in a group of 0.5 draws at 0.25.
    Color c = TintColor(g->color, g->rendererColor());
    c.a *= el.group.alpha;
    if (c.a <= 0.0f) continue;
    UIDrawItem item;
    if (!g->PopulateDrawItem(el.layout, item)) continue;
    el.layout.ScreenCorners(item.corners);
    item.screenRect = el.layout.ScreenBounds();
    // Drops only what lies wholly outside the clip; an item partly inside is kept, with clipRect
    // telling the back-end where to cut.
    if (el.clipped && !item.screenRect.Overlaps(el.clip)) continue;
    item.clipped = el.clipped;
    item.clipRect = el.clip;
    item.color = c;
    item.object = g->gameObject();
    item.canvasSortingOrder = el.sortingOrder;
    auto& list = el.world >= 0 ? drawList_.worldCanvases[el.world].items : drawList_.items;
    list.push_back(std::move(item));
  }
  return drawList_;
}

std::vector<GameObject*> UISystem::RaycastAll(Vec2 p) {
  CollectElements(false);  // taps go through world-space canvases
  std::vector<GameObject*> hits;
  // Backwards through drawing order, so the topmost graphic is the first hit and the one Raycast
  // returns.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    const Element& el = *it;
    // Alpha plays no part here: a fully transparent graphic can still take a tap if both flags
    // allow it.
    if (!el.graphic->raycastTarget || !el.group.blocksRaycasts) continue;
    if (el.clipped && !el.clip.Contains(p)) continue;
    Vec2 local;
    // The clip test is in screen space, this one in the rect's own space, so a rotated rect is
    // tested by its true shape and not by its screen bounds.
    if (!el.layout.ScreenToLocal(p, local) || !el.layout.rect.Contains(local)) continue;
    if (!el.graphic->HitsLocalPoint(local, el.layout.rect)) continue;
    hits.push_back(el.graphic->gameObject());
  }
  return hits;
}

GameObject* UISystem::Raycast(Vec2 p) {
  std::vector<GameObject*> hits = RaycastAll(p);
  return hits.empty() ? nullptr : hits.front();
}

// ---- event routing -----------------------------------------------------------

bool UISystem::DeliverTo(GameObject* go, PointerEventKind kind, PointerEventData& e, bool& claimed) {
  // References, since one component's hook may destroy the next. `claimed` is only ever set to
  // true, so the caller must start it at false.
  std::vector<Ref<Behaviour>> comps;
  for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c)) comps.emplace_back(c);
  bool used = false;
  for (auto& r : comps) {
    Behaviour* c = r.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // A claim depends on what the component says it handles, not on what its hook does, and it is
    // noted even if the hook leaves the event unused.
    if (auto* ui = ComponentCast<UIBehaviour>(c); ui && ui->ClaimsPointerEvent(kind)) claimed = true;
    // Cleared for each component so that none sees another's answer; the combined result is
    // written back after the loop.
    e.used = false;
    CallHook(c, kind, e);
    used = used || e.used;
  }
  e.used = used;
  return used;
}

// Climbs until an object uses or claims the event. For a tap on a label inside a button, the label
// lets it pass and the button claims it, so stoppedAt is the button. If nobody takes it, the
// default result is returned.
UISystem::BubbleResult UISystem::Bubble(GameObject* from, PointerEventKind kind, PointerEventData& e) {
  for (auto& r : ChainOf(from)) {
    GameObject* go = r.Get();
    if (!go || !go->activeInHierarchy()) continue;
    bool claimed = false;
    bool used = DeliverTo(go, kind, e, claimed);
    if (used || claimed) return {go, used};
  }
  return {};
}

// Goes to the nearest object with an active component that claims BeginDrag, and there only to the
// components that claim it. It runs before Down and the first move, so a hook can clear
// useDragThreshold in time.
void UISystem::InitializePotentialDrag(GameObject* from, PointerEventData& e) {
  for (auto& r : ChainOf(from)) {
    GameObject* go = r.Get();
    if (!go) continue;
    bool found = false;
    for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c)) {
      auto* ui = ComponentCast<UIBehaviour>(c);
      if (!ui || !ui->isActiveAndEnabled() || !ui->ClaimsPointerEvent(PointerEventKind::BeginDrag)) continue;
      found = true;
      Scheduler::Guard(ui, "OnInitializePotentialDrag", [&] { ui->OnInitializePotentialDrag(e); });
    }
    if (found) return;
  }
}

void UISystem::UpdateHover(PointerState& st, GameObject* hit) {
  std::vector<Ref<GameObject>> now = ChainOf(hit);
  // Compared by id, so an object that has been destroyed can still be told apart from the others.
  auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& r) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& x) { return x.id() == r.id(); });
  };
  // Only the difference between the chains is sent. Moving from a label to the button around it
  // sends Exit to the label and nothing to the button, which was in both chains.
  std::vector<Ref<GameObject>> exits, enters;
  for (auto& r : st.hovered)
    if (!contains(now, r)) exits.push_back(r);
  for (auto& r : now)
    if (!contains(st.hovered, r)) enters.push_back(r);
  st.hovered = std::move(now);
  st.data.pointerEnter = hit;
  bool claimed = false;
  for (auto& r : exits)
    if (GameObject* go = r.Get()) DeliverTo(go, PointerEventKind::Exit, st.data, claimed);
  for (auto& r : enters)
    if (GameObject* go = r.Get(); go && go->activeInHierarchy()) DeliverTo(go, PointerEventKind::Enter, st.data, claimed);
}

void UISystem::Press(PointerState& st, GameObject* hit) {
  PointerEventData& e = st.data;
  st.pressed = true;
  e.pressPosition = e.position;
  e.delta = {0.0f, 0.0f};
  e.eligibleForClick = true;
  e.dragging = false;
  e.useDragThreshold = true;
  e.rawPointerPress = hit;
  e.pointerPress = nullptr;
  e.pointerDrag = nullptr;
  // A press on empty space still marks the pointer as pressed, but with no object recorded its
  // later moves and release reach nobody.
  if (!hit) return;
  InitializePotentialDrag(hit, e);
  BubbleResult r = Bubble(hit, PointerEventKind::Down, e);
  e.pointerPress = r.stoppedAt;
  // The object that took Down counts for repeated clicks, so two taps on different children of one
  // button still make a double click.
  GameObject* pressed = r.stoppedAt ? r.stoppedAt : hit;
  float now = Time::realtimeSinceStartup();
  // clickTime holds the time of the previous press, not of its release. Three quick presses on one
  // object count 1, 2, 3; a pause or another object starts again at 1.
  if (st.lastPress.Get() == pressed && now - e.clickTime < kDoubleClickTime) ++e.clickCount;
  else e.clickCount = 1;
  e.clickTime = now;
  st.lastPress = pressed;
}

void UISystem::Drag(PointerState& st) {
  PointerEventData& e = st.data;
  GameObject* raw = e.rawPointerPress.Get();
  float threshold = static_cast<float>(dragThreshold());
  Vec2 moved = e.position - e.pressPosition;
  // Squares are compared to avoid a root: with a threshold of 10, a move of (6, 8) gives 100
  // against 100 and counts. The second test keeps a threshold of 0 from starting a drag without
  // movement.
  bool beyond = glm::dot(moved, moved) >= threshold * threshold && moved != Vec2(0.0f);
  // Final for this press: moving back to the starting point does not restore the click.
  if (beyond) e.eligibleForClick = false;
  // With the threshold switched off, a drag starts at the first movement, yet a click stays
  // possible until the pointer has gone beyond the threshold or another object takes the drag.
  if (!e.dragging && raw && (beyond || (!e.useDragThreshold && moved != Vec2(0.0f)))) {
    e.dragging = true;
    BubbleResult r = Bubble(raw, PointerEventKind::BeginDrag, e);
    e.pointerDrag = r.stoppedAt;
    GameObject* press = e.pointerPress.Get();
    if (press && r.stoppedAt && press != r.stoppedAt) {
      // The drag went to someone else (a list scrolling under a button): the press is over.
      bool claimed = false;
      DeliverTo(press, PointerEventKind::Up, e, claimed);
      e.pointerPress = nullptr;
      e.eligibleForClick = false;
    }
  }
  if (!e.dragging) return;
  // The object that took BeginDrag gets every later move directly, even when the pointer has left
  // it; if none did, each move climbs afresh from the object first pressed.
  if (GameObject* d = e.pointerDrag.Get()) {
    bool claimed = false;
    DeliverTo(d, PointerEventKind::Drag, e, claimed);
  } else if (raw) {
    Bubble(raw, PointerEventKind::Drag, e);
  }
}

// Sends Up, then Click, then EndDrag, and returns whether the click was used. The press fields are
// cleared last because the hooks receive them in the event.
bool UISystem::Release(PointerState& st, GameObject* hit) {
  PointerEventData& e = st.data;
  st.pressed = false;
  GameObject* raw = e.rawPointerPress.Get();
  GameObject* press = e.pointerPress.Get();
  bool claimed = false;
  if (press) DeliverTo(press, PointerEventKind::Up, e, claimed);
  else if (raw) Bubble(raw, PointerEventKind::Up, e);

  bool clickUsed = false;
  GameObject* clickTarget = press ? press : raw;
  // The pointer must come up over the pressed object or something inside it; sliding from a
  // button's label to its icon still clicks.
  if (e.eligibleForClick && clickTarget && Inside(hit, clickTarget)) {
    GameObject* from = e.rawPointerPress.Get() ? e.rawPointerPress.Get() : clickTarget;
    clickUsed = Bubble(from, PointerEventKind::Click, e).used;
  }
  if (e.dragging) {
    if (GameObject* d = e.pointerDrag.Get()) DeliverTo(d, PointerEventKind::EndDrag, e, claimed);
    else if (GameObject* r = e.rawPointerPress.Get()) Bubble(r, PointerEventKind::EndDrag, e);
  }
  // Click count, click time and last pressed object are left alone, since the next Press needs
  // them to recognise a double click.
  e.dragging = false;
  e.eligibleForClick = false;
  e.rawPointerPress = nullptr;
  e.pointerPress = nullptr;
  e.pointerDrag = nullptr;
  return clickUsed;
}

void UISystem::Track(int key, InputButton button, Vec2 position, GameObject* hit) {
  PointerState& st = pointers_[key];
  // The first sighting takes the new position as the old one, so the delta is zero and not a jump
  // from the origin.
  if (!st.known) {
    st.data.position = position;
    st.known = true;
  }
  st.data.pointerId = key;
  st.data.button = button;
  st.data.delta = position - st.data.position;
  st.data.position = position;
  st.data.pointerCurrentRaycast = hit;
}

bool UISystem::ProcessPointer(const PointerInput& in) {
  GameObject* hit = Raycast(in.position);
  const bool mouse = in.pointerId < 0;
  // Mouse buttons take the keys from kMousePointerId downwards, in InputButton order, and a touch
  // keeps its own id. A negative id is what marks the mouse.
  const int key = mouse ? PointerInput::kMousePointerId - static_cast<int>(in.button) : in.pointerId;
  if (mouse) {
    // The mouse is one pointer with a record per button; the left one hovers.
    for (int b = 0; b < 3; ++b) {
      int k = PointerInput::kMousePointerId - b;
      // The left button's record always exists, since it carries the hover; the others appear once
      // their button is used, and then follow every move to keep their deltas right.
      if (b == 0 || k == key || pointers_.count(k)) Track(k, static_cast<InputButton>(b), in.position, hit);
    }
  } else {
    if (in.action == PointerInput::Action::Move && !pointers_.count(key)) return false;  // a touch not down
    Track(key, in.button, in.position, hit);
  }
  PointerState& st = pointers_[key];
  PointerState& hover = mouse ? pointers_[PointerInput::kMousePointerId] : st;

  bool clicked = false;
  switch (in.action) {
    case PointerInput::Action::Down:
      if (st.pressed) clicked = Release(st, hit);  // a lost release: end the old press first
      // Hover is updated before the press, so an object gets Enter before Down even when a touch
      // lands on it without a move first.
      UpdateHover(hover, hit);
      Press(st, hit);
      break;
    case PointerInput::Action::Move:
      UpdateHover(hover, hit);
      if (mouse) {
        // Buttons held together drag separately, each from its own press position and to its own
        // target.
        for (int b = 0; b < 3; ++b)
          if (auto it = pointers_.find(PointerInput::kMousePointerId - b); it != pointers_.end() && it->second.pressed)
            Drag(it->second);
      } else if (st.pressed) {
        Drag(st);
      }
      break;
    case PointerInput::Action::Up:
      if (st.pressed) clicked = Release(st, hit);
      if (mouse) {
        UpdateHover(hover, hit);
      } else {
        UpdateHover(st, nullptr);  // a lifted finger hovers over nothing
        // After this, a Move with the same id is ignored until the next Down, and IsPointerOverUI
        // answers false for it.
        pointers_.erase(key);
      }
      break;
  }
  return clicked;
}

void UISystem::QueuePointer(const PointerInput& input) {
  // The tap sees the input as it is queued, before any UI reacts; events are sent only at the next
  // PollInput.
  if (pointerTap_) pointerTap_(input);
  queue_.push_back(input);
}

bool UISystem::IsPointerOverUI(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // Answers from the last input processed, not from a new hit test; an unknown pointer is over
  // nothing.
  return it != pointers_.end() && it->second.data.pointerCurrentRaycast.Get() != nullptr;
}

const PointerEventData* UISystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // Points into the live record, so do not keep it: a touch's record is erased when the finger
  // lifts.
  return it == pointers_.end() ? nullptr : &it->second.data;
}

// ---- headless taps -------------------------------------------------------------

bool UISystem::Click(GameObject* target) {
  if (!target || target->isPendingDestroy() || !target->activeInHierarchy()) {
    Log::Warning(target ? "UI click on '" + target->Path() + "': the object is not active"
                        : std::string("UI click: no object"));
    return false;
  }
  RectLayout l = RectTransform::LayoutOf(target);
  Vec2 centre = l.ToScreen(l.rect.center());
  // Copied now because the tap may destroy the target, and the last warning still needs its name.
  std::string path = target->Path();
  GameObject* hit = Raycast(centre);
  // Decided before the tap. A covered target does not stop it: the press and release still go to
  // whatever lies at that point, but the result is then false.
  bool reaches = Inside(hit, target);
  if (!reaches)
    Log::Warning(Str("UI click on '", path, "' at (", centre.x, ", ", centre.y, "): the tap lands on ",
                     hit ? "'" + hit->Path() + "'" : std::string("nothing")));

  // Nested clicks (a click handler that clicks) each get their own finger.
  int id = kHeadlessPointerId + clickDepth_++;
  // Down and Up share one position, so no drag can start between them and the click stays
  // eligible.
  ProcessPointer({id, centre, PointerInput::Action::Down, InputButton::Left});
  bool clicked = ProcessPointer({id, centre, PointerInput::Action::Up, InputButton::Left});
  --clickDepth_;
  if (reaches && !clicked) Log::Warning("UI click on '" + path + "': nothing acted on the tap");
  return reaches && clicked;
}

bool UISystem::Click(std::string_view path) {
  GameObject* go = GameObject::Find(path);
  if (!go) {
    Log::Warning("UI click: no object at '" + std::string(path) + "'");
    return false;
  }
  return Click(go);
}

}  // namespace sniper
