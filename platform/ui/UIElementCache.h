#pragma once
// Tells the UI system whether the element list its last tree walk collected
// still holds, so a frame in which nothing in the UI changed skips the walk
// (and its layout maths). It remembers everything that walk reads:
//   * the root canvases in order, with their sorting orders and root layouts;
//   * for each walked object, its components (identity, enabled, active) and
//     its children in order (identity, active, being destroyed);
//   * the local position, rotation and scale of each walked object below a
//     root (the layout maths reads nothing else of a Transform);
//   * the fields of the rect transforms, canvas groups and masks met.
// Game code writes those fields directly, so nothing can tell the cache of
// a change: it compares instead, which costs a fraction of the walk.
//
// While no object has been released since the records were last known good,
// every object they point at is alive, and the comparison reads them all at
// once, link by link (each recorded next component and next sibling), rather
// than following the lists: the reads do not wait on one another. Once an
// object has gone, the lists are followed from their heads, so only objects
// still linked into the tree are read.
//
// Kept in step with UISystem::Visit: whatever that reads must be watched here.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RectLayout.h"

namespace sniper {

class Behaviour;
class Canvas;
class CanvasGroup;
class GameObject;
class Mask;
class RectTransform;
class Transform;

class UIElementCache {
 public:
  struct Root {
    Canvas* canvas;
    RectLayout layout;
  };

  // True when a walk from these roots would collect what the recorded one did.
  bool Unchanged(const std::vector<Root>& roots);
  // Remembers the tree as the walk from these roots has just left it.
  void Record(const std::vector<Root>& roots);
  void Clear();
  bool recorded() const { return recorded_; }

 private:
  struct RootRecord {
    Canvas* canvas;
    ObjectId id;
    int sortingOrder;
    RectLayout layout;
  };
  struct NodeRecord {
    GameObject* go;
    Behaviour* firstComponent;
    Transform* firstChild;  // null when stopped
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    bool isRoot;
    uint32_t compBegin, compEnd;    // into comps_
    uint32_t childBegin, childEnd;  // into children_
    bool stopped;                   // a disabled nested canvas: children not walked
  };
  struct ComponentRecord {
    Behaviour* component;
    Behaviour* next;  // the next component on its object, or null
    ObjectId id;
    bool enabled;
    bool active;
  };
  struct ChildRecord {
    Transform* transform;
    Transform* next;  // the next sibling, or null
    ObjectId id;  // of its GameObject
    bool active;
    bool pendingDestroy;
  };
  struct GroupRecord {
    CanvasGroup* group;
    float alpha;
    bool interactable, blocksRaycasts, ignoreParentGroups;
  };
  struct MaskRecord {
    Mask* mask;
    bool showMaskGraphic;
  };
  struct RectRecord {
    RectTransform* rect;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };

  void RecordNode(GameObject* go, bool isRoot);
  bool NodeUnchanged(const NodeRecord& n) const;
  // The two ways of comparing the tree itself (roots, groups, masks and
  // rects aside): reading every record at once, or following the lists.
  bool LinksUnchanged() const;
  bool ListsUnchanged() const;
  bool FieldsUnchanged() const;

  std::vector<RootRecord> roots_;
  std::vector<NodeRecord> nodes_;  // walk order: a parent before its children
  std::vector<ComponentRecord> comps_;
  std::vector<ChildRecord> children_;
  std::vector<GroupRecord> groups_;
  std::vector<MaskRecord> masks_;
  std::vector<RectRecord> rects_;
  uint64_t releases_ = 0;  // ObjectTable::ReleaseCount() when the records were last known good
  bool recorded_ = false;
};

}  // namespace sniper
