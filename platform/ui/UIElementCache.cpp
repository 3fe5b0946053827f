#include "platform/ui/UIElementCache.h"

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace sniper {

namespace {

bool SameLayout(const RectLayout& a, const RectLayout& b) {
  return a.toScreen == b.toScreen && a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.width == b.rect.width &&
         a.rect.height == b.rect.height;
}

}  // namespace

void UIElementCache::Clear() {
  roots_.clear();
  nodes_.clear();
  comps_.clear();
  children_.clear();
  groups_.clear();
  masks_.clear();
  rects_.clear();
  recorded_ = false;
}

void UIElementCache::Record(const std::vector<Root>& roots) {
  Clear();
  for (const Root& r : roots) {
    roots_.push_back({r.canvas, r.canvas->id(), r.canvas->sortingOrder, r.layout});
    RecordNode(r.canvas->gameObject(), true);
  }
  releases_ = ObjectTable::ReleaseCount();
  recorded_ = true;
}

void UIElementCache::RecordNode(GameObject* go, bool isRoot) {
  // Read after the walk placed it (a rect moves its Transform to its pivot).
  // A root's own Transform plays no part: its layout is the screen's.
  const Transform* t = go->transform();
  NodeRecord n{go,     go->firstComponent(), nullptr, t->localPosition(), t->localRotation(), t->localScale(), isRoot,
               static_cast<uint32_t>(comps_.size()), 0, 0, 0, false};
  bool stops = false;  // a disabled nested canvas hides its subtree
  bool sawCanvas = false;
  const bool groups = CanvasGroup::liveCount() > 0;
  for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c)) {
    comps_.push_back({c, GameObject::NextComponent(c), c->id(), c->enabled(), c->isActiveAndEnabled()});
    if (auto* canvas = ComponentCast<Canvas>(c); canvas && !sawCanvas) {
      sawCanvas = true;
      stops = !isRoot && !canvas->enabled();
    }
    if (auto* g = groups ? ComponentCast<CanvasGroup>(c) : nullptr)
      groups_.push_back({g, g->alpha, g->interactable, g->blocksRaycasts, g->ignoreParentGroups});
    if (auto* m = ComponentCast<Mask>(c)) masks_.push_back({m, m->showMaskGraphic});
    if (auto* rt = ComponentCast<RectTransform>(c))
      rects_.push_back({rt, rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta});
  }
  n.compEnd = static_cast<uint32_t>(comps_.size());
  n.stopped = stops;
  n.childBegin = static_cast<uint32_t>(children_.size());
  if (!stops) {
    n.firstChild = go->transform()->firstChild();
    for (Transform* t = go->transform()->firstChild(); t; t = t->nextSibling()) {
      GameObject* child = t->gameObject();
      children_.push_back({t, t->nextSibling(), child->id(), child->activeInHierarchy(), child->isPendingDestroy()});
    }
  }
  n.childEnd = static_cast<uint32_t>(children_.size());
  nodes_.push_back(n);
  for (uint32_t i = n.childBegin; i < n.childEnd; ++i) {
    const ChildRecord& c = children_[i];
    if (c.active && !c.pendingDestroy) RecordNode(c.transform->gameObject(), false);
  }
}

bool UIElementCache::NodeUnchanged(const NodeRecord& n) const {
  // Reached only through a parent whose children matched, so `go` is alive.
  GameObject* go = n.go;
  const Transform* t = go->transform();
  if (!n.isRoot && (t->localPosition() != n.position || t->localRotation() != n.rotation || t->localScale() != n.scale))
    return false;
  uint32_t i = n.compBegin;
  for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c), ++i) {
    if (i == n.compEnd) return false;
    const ComponentRecord& r = comps_[i];
    if (c != r.component || !(c->id() == r.id) || c->enabled() != r.enabled || c->isActiveAndEnabled() != r.active)
      return false;
  }
  if (i != n.compEnd) return false;
  // Same components with the same flags: a disabled nested canvas still
  // hides the subtree, whatever became of it.
  if (n.stopped) return true;
  uint32_t k = n.childBegin;
  for (Transform* t = go->transform()->firstChild(); t; t = t->nextSibling(), ++k) {
    if (k == n.childEnd) return false;
    const ChildRecord& r = children_[k];
    GameObject* child = t->gameObject();
    if (t != r.transform || !(child->id() == r.id) || child->activeInHierarchy() != r.active ||
        child->isPendingDestroy() != r.pendingDestroy)
      return false;
  }
  return k == n.childEnd;
}

bool UIElementCache::LinksUnchanged() const {
  // Nothing recorded has been freed, so every record may be read, and in
  // any order; a pointer still names the object it was taken from. A list
  // whose head and every link match holds the recorded objects in the
  // recorded order. (Bitwise ands: no branch waits on a load.)
  bool same = true;
  for (const NodeRecord& n : nodes_) {
    const GameObject* go = n.go;
    const Transform* t = go->transform();
    same &= go->firstComponent() == n.firstComponent;
    const bool position = t->localPosition() == n.position;
    const bool rotation = t->localRotation() == n.rotation;
    const bool scale = t->localScale() == n.scale;
    same &= n.isRoot | (position & rotation & scale);
    same &= n.stopped | (t->firstChild() == n.firstChild);
  }
  for (const ComponentRecord& r : comps_) {
    Behaviour* c = r.component;
    const bool next = GameObject::NextComponent(c) == r.next;
    const bool enabled = c->enabled() == r.enabled;
    const bool active = c->isActiveAndEnabled() == r.active;
    same &= next & enabled & active;
  }
  for (const ChildRecord& r : children_) {
    const Transform* t = r.transform;
    const GameObject* child = t->gameObject();
    const bool next = t->nextSibling() == r.next;
    const bool active = child->activeInHierarchy() == r.active;
    const bool pendingDestroy = child->isPendingDestroy() == r.pendingDestroy;
    same &= next & active & pendingDestroy;
  }
  return same;
}

bool UIElementCache::ListsUnchanged() const {
  // The objects compared below are scattered over the heap and mostly out of
  // the cache by now; asking for them all at once lets the misses overlap.
  // (A prefetch never faults, so a record of something since freed is harmless.)
  for (const ComponentRecord& c : comps_) __builtin_prefetch(c.component);
  for (const ChildRecord& c : children_) {
    __builtin_prefetch(c.transform);
    __builtin_prefetch(c.transform->gameObject());
  }
  for (const RectRecord& r : rects_) __builtin_prefetch(&r.rect->anchorMin);
  // Parents first: every object reached is still linked into the tree.
  for (const NodeRecord& n : nodes_)
    if (!NodeUnchanged(n)) return false;
  return true;
}

bool UIElementCache::FieldsUnchanged() const {
  bool same = true;
  for (const GroupRecord& g : groups_)
    same &= (g.group->alpha == g.alpha) & (g.group->interactable == g.interactable) &
            (g.group->blocksRaycasts == g.blocksRaycasts) & (g.group->ignoreParentGroups == g.ignoreParentGroups);
  for (const MaskRecord& m : masks_) same &= m.mask->showMaskGraphic == m.showMaskGraphic;
  for (const RectRecord& r : rects_) {
    const RectTransform* rt = r.rect;
    const bool anchorMin = rt->anchorMin == r.anchorMin;
    const bool anchorMax = rt->anchorMax == r.anchorMax;
    const bool pivot = rt->pivot == r.pivot;
    const bool position = rt->anchoredPosition == r.anchoredPosition;
    const bool size = rt->sizeDelta == r.sizeDelta;
    same &= anchorMin & anchorMax & pivot & position & size;
  }
  return same;
}

bool UIElementCache::Unchanged(const std::vector<Root>& roots) {
  if (!recorded_ || roots.size() != roots_.size()) return false;
  for (size_t i = 0; i < roots.size(); ++i) {
    const RootRecord& r = roots_[i];
    Canvas* c = roots[i].canvas;
    if (c != r.canvas || !(c->id() == r.id) || c->sortingOrder != r.sortingOrder || !SameLayout(roots[i].layout, r.layout))
      return false;
  }
  const uint64_t releases = ObjectTable::ReleaseCount();
  if (releases == releases_) return LinksUnchanged() && FieldsUnchanged();
  if (!ListsUnchanged() || !FieldsUnchanged()) return false;
  // Every recorded object was reached alive just now.
  releases_ = releases;
  return true;
}

}  // namespace sniper
