#pragma once
// Position, rotation and scale of a game object, local to its parent, and the
// parent/child tree. Each GameObject embeds exactly one Transform.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace sniper {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  Transform() : stamp_(++changeCounter_) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  // The Transform lives inside its GameObject at a fixed offset, so the
  // owner is found without storing a pointer (8 bytes on every object).
  GameObject* gameObject() const;

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerAngles() const;
  // Writing the value a transform already holds (an animation at rest) is no
  // change for the stamps below.
  void SetLocalPosition(const Vec3& p) {
    bool same = localPosition_ == p;
    if (same) ForgetIfOtherBits(&localPosition_, &p, sizeof p);
    localPosition_ = p;
    if (!same) Touch();
  }
  void SetLocalRotation(const Quat& q) {
    Quat n = glm::normalize(q);
    bool same = localRotation_ == n;
    if (same) ForgetIfOtherBits(&localRotation_, &n, sizeof n);
    localRotation_ = n;
    if (!same) Touch();
  }
  void SetLocalScale(const Vec3& s) {
    bool same = localScale_ == s;
    if (same) ForgetIfOtherBits(&localScale_, &s, sizeof s);
    localScale_ = s;
    if (!same) Touch();
  }
  void SetLocalEulerAngles(const Vec3& degrees);

  // The world pose is kept here: worked out on the first read after a change
  // of this transform or of one above it, with the same arithmetic as a walk
  // up the parents, so a read gives the same bits whether kept or not.
  Vec3 position() const {
    if (!(known_ & kPositionKnown)) KeepPosition();
    return worldPosition_;
  }
  Quat rotation() const {
    if (!(known_ & kRotationKnown)) KeepRotation();
    return worldRotation_;
  }
  Vec3 eulerAngles() const;
  Vec3 lossyScale() const {
    if (!(known_ & kScaleKnown)) KeepScale();
    return worldScale_;
  }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  void SetForward(const Vec3& f);

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  Vec3 TransformVector(const Vec3& v) const;

  void Translate(const Vec3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));
  void LookAt(const Transform* target, const Vec3& worldUp = Vec3(0, 1, 0));

  // Tree. Children keep their order (sibling index), which the UI draws by.
  Transform* parent() const { return parent_; }
  Transform* root();
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;  // true for itself too
  // Finds a descendant by "/"-separated names, children first; active or not.
  Transform* Find(std::string_view path) const;
  // Depth-first search of all descendants for a name.
  Transform* FindDeep(std::string_view name) const;
  void DetachChildren();

  // Iteration without allocation: for (Transform* c = t->firstChild(); c; c = c->nextSibling())
  Transform* firstChild() const { return firstChild_; }
  Transform* nextSibling() const { return nextSibling_; }

  // Change stamps, for caches of world poses: every edit of a local value or
  // of the parent takes the next number of one counter. A world pose cached
  // when the counter read N still holds while ChainStamp() <= N.
  static uint64_t ChangeCounter() { return changeCounter_; }
  uint64_t ChainStamp() const {
    uint64_t s = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_) s = s > p->stamp_ ? s : p->stamp_;
    return s;
  }
  uint64_t Stamp() const { return stamp_; }

  // ---- watching ----
  // The physics world watches the transforms of its colliders and bodies. A
  // watched transform goes on one list, once, the first time after the list
  // was last taken that its world pose may have changed (an edit of it or of
  // one above, a new parent) or that Changed() was called on it (its object's
  // layer, a collider's shape). So whoever takes the list before reading
  // learns of every change made before, and of nothing that did not change.
  void Watch();    // each watcher once
  void Unwatch();  // and once when it stops
  void Changed() {
    if (watchers_ && !listed_) List();
  }
  // Hands over the transforms listed since the last call, in the order they
  // were listed (null: destroyed since), and starts a new list.
  static void TakeChanged(std::vector<Transform*>& out);
  static bool AnyChanged() { return !changed_.empty(); }

 private:
  // Every edit of a local value or of the parent: the next stamp, and the
  // kept world poses of this transform and those below it are dropped.
  void Touch() {
    stamp_ = ++changeCounter_;
    if (keptBelow_) Forget();
  }
  void Forget();
  void List() {
    listed_ = true;
    changed_.push_back(this);
  }
  // An equal value in other bits (0 and -0): no change, but a kept world
  // value read from the old bits could differ from one read from the new.
  void ForgetIfOtherBits(const void* held, const void* given, size_t n) {
    if (keptBelow_ && std::memcmp(held, given, n) != 0) Forget();
  }
  void KeepPosition() const;
  void KeepRotation() const;
  void KeepScale() const;
  // After a pose was kept here: every transform above knows that one below keeps one.
  void MarkKept() const;
  void Unlink();
  void LinkAt(Transform* newParent, int index);

  Transform* parent_ = nullptr;
  uint64_t stamp_;  // beside parent_: ChainStamp reads the two together
  Transform* firstChild_ = nullptr;
  Transform* nextSibling_ = nullptr;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  enum : uint8_t { kPositionKnown = 1, kRotationKnown = 2, kScaleKnown = 4 };
  mutable uint8_t known_ = 0;  // which of the kept world values hold
  // This transform or one below keeps a world value (or waits to be listed):
  // a change here must walk down to it. Where it is false, nothing below does.
  mutable bool keptBelow_ = false;  // also for a watched transform not listed
  bool listed_ = false;
  uint16_t watchers_ = 0;
  mutable Vec3 worldPosition_{0, 0, 0};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1, 1, 1};
  static inline uint64_t changeCounter_ = 0;
  static inline std::vector<Transform*> changed_;
};

}  // namespace sniper
