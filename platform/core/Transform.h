#pragma once
// Position, rotation and scale of a game object, local to its parent, and the
// parent/child tree. Each GameObject embeds exactly one Transform.
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"

namespace sniper {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  Transform() : stamp_(++changeCounter_) {}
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
    localPosition_ = p;
    if (!same) Touch();
  }
  void SetLocalRotation(const Quat& q) {
    Quat n = glm::normalize(q);
    bool same = localRotation_ == n;
    localRotation_ = n;
    if (!same) Touch();
  }
  void SetLocalScale(const Vec3& s) {
    bool same = localScale_ == s;
    localScale_ = s;
    if (!same) Touch();
  }
  void SetLocalEulerAngles(const Vec3& degrees);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const;
  Vec3 lossyScale() const;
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
  // This transform's own part of ChainStamp, for callers that keep the
  // parent's part for siblings: ChainStamp() is max(Stamp(), parent's ChainStamp()).
  uint64_t Stamp() const { return stamp_; }

 private:
  void Touch() { stamp_ = ++changeCounter_; }
  void Unlink();
  void LinkAt(Transform* newParent, int index);

  Transform* parent_ = nullptr;
  uint64_t stamp_;  // beside parent_: ChainStamp reads the two together
  Transform* firstChild_ = nullptr;
  Transform* nextSibling_ = nullptr;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  static inline uint64_t changeCounter_ = 0;
};

}  // namespace sniper
