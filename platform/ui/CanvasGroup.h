#pragma once
// Controls a whole subtree: its alpha multiplies down the tree, and a group
// that is not interactable or does not block raycasts passes that on to every
// child group, unless a child group ignores its parents.
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/UIBehaviour.h"

namespace sniper {

class CanvasGroup : public UIBehaviour {
 public:
  float alpha = 1.0f;          // 0..1, multiplies the subtree's colours
  bool interactable = true;    // false: controls in the subtree ignore taps (they still block them)
  bool blocksRaycasts = true;  // false: taps pass through the subtree to what lies behind
  bool ignoreParentGroups = false;

  CanvasGroup() { ++live_; }
  ~CanvasGroup() override { --live_; }
  // Groups in existence, enabled or not. With none, no group anywhere has a
  // say, and the walks up the tree that look for groups can be left out.
  static int liveCount() { return live_; }

  static void Reflect(TypeBuilder<CanvasGroup>& t);

 private:
  static inline int live_ = 0;
};

// The combined effect of every group from the canvas down to an object.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Folds in the enabled groups on one object.
  void Apply(const GameObject* go);
  // The state at an object, from its ancestors' groups and its own.
  static GroupState At(const GameObject* go);
};

}  // namespace sniper
