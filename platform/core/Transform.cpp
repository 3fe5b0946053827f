/*
 * Holds a tree of local poses and derives world poses from it on demand, keeping each result until
 * an edit here or above drops it. World-space setters convert through the parent and store local
 * values. An edit takes a new stamp and, where keptBelow_ is set, walks down through Forget, which
 * clears kept values and lists watched transforms until TakeChanged collects them. Children form a
 * singly linked list in sibling order, while the order of roots is left to GameObject.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "platform/core/GameObject.h"

namespace sniper {

// Steps back by the embedding offset, so the result is valid only for a Transform that is a member
// of a GameObject.
GameObject* Transform::gameObject() const {
  auto* self = reinterpret_cast<const char*>(this);
  return reinterpret_cast<GameObject*>(const_cast<char*>(self - GameObject::TransformOffset()));
}

Vec3 Transform::localEulerAngles() const { return Quaternion::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& d) {
  localRotation_ = Quaternion::Euler(d);
  Touch();
}

// Can stop at the first marked transform because a marked one has all its ancestors marked too.
// Forget relies on the same rule to skip unmarked branches.
void Transform::MarkKept() const {
  for (const Transform* t = this; t && !t->keptBelow_; t = t->parent_) t->keptBelow_ = true;
}

Transform::~Transform() {
  // The slot is nulled, not erased, so the other entries keep their order. listed_ guarantees that
  // the search finds one.
  if (listed_) *std::find(changed_.begin(), changed_.end(), this) = nullptr;
}

void Transform::Watch() {
  SNIPER_ASSERT(watchers_ < 0xFFFF, "too many watchers of one transform");
  ++watchers_;
  // Marks the path so that an edit above reaches this transform. One already listed is marked when
  // TakeChanged takes it off.
  if (!listed_) MarkKept();
}

void Transform::Unwatch() {
  SNIPER_ASSERT(watchers_ > 0, "a transform unwatched more often than watched");
  --watchers_;
}

void Transform::TakeChanged(std::vector<Transform*>& out) {
  // Swapping lets the two vectors reuse each other's storage; whatever the caller had left in out
  // is discarded.
  out.swap(changed_);
  changed_.clear();
  for (Transform* t : out) {
    if (!t) continue;
    t->listed_ = false;
    if (t->watchers_) t->MarkKept();  // the next change lists it again
  }
}

void Transform::Forget() {
  keptBelow_ = false;
  known_ = 0;
  if (watchers_ && !listed_) List();
  for (Transform* c = firstChild_; c; c = c->nextSibling_)
    if (c->keptBelow_) c->Forget();
}

void Transform::KeepPosition() const {
  worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
  known_ |= kPositionKnown;
  // Without the mark, an edit above would skip this branch and position() would go on returning
  // the old value.
  MarkKept();
}

void Transform::KeepRotation() const {
  Quat q = localRotation_;
  // Parents multiply from the left, so the local rotation applies first and the root's last.
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  worldRotation_ = q;
  known_ |= kRotationKnown;
  MarkKept();
}

void Transform::KeepScale() const {
  Vec3 s = localScale_;
  // A plain product per axis that ignores rotation: scale (2,1,1) under (1,3,1) gives (2,3,1)
  // however the two are turned.
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  worldScale_ = s;
  known_ |= kScaleKnown;
  MarkKept();
}

Vec3 Transform::eulerAngles() const { return Quaternion::EulerAngles(rotation()); }

void Transform::SetPosition(const Vec3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(const Quat& q) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

void Transform::SetEulerAngles(const Vec3& d) { SetRotation(Quaternion::Euler(d)); }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::SetForward(const Vec3& f) { SetRotation(Quaternion::LookRotation(f)); }

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& p) const {
  Vec3 r = localPosition_ + localRotation_ * (localScale_ * p);
  return parent_ ? parent_->TransformPoint(r) : r;
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  // Undoes the root first, then each level down. With a root at x 10 and a child at x 2 scaled by
  // 2, world 16 becomes 6, then 4, then 2.
  Vec3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vec3 v = glm::inverse(localRotation_) * (local - localPosition_);
  // An axis scaled to zero has lost its coordinate, so it yields 0 instead of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vec3 Transform::TransformVector(const Vec3& v) const {
  Vec3 r = localRotation_ * (localScale_ * v);
  return parent_ ? parent_->TransformVector(r) : r;
}

void Transform::Translate(const Vec3& d, Space relativeTo) {
  if (relativeTo == Space::World) {
    SetPosition(position() + d);
  } else {
    // Only rotation is applied, so the distance moved is in world units whatever the scale.
    SetPosition(position() + TransformDirection(d));
  }
}

void Transform::Rotate(const Vec3& e, Space relativeTo) {
  Quat q = Quaternion::Euler(e);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the transform's own axes; the world case multiplies on
    // the left. Normalizing stops rounding errors from building up over many turns.
    localRotation_ = glm::normalize(localRotation_ * q);
    Touch();
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
  Quat q = Quaternion::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * q);
    Touch();
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = Quaternion::AngleAxis(degrees, axis);
  Vec3 pos = position();
  // Half a turn about y around (1,0,0) takes (3,0,0) to (-1,0,0).
  SetPosition(point + q * (pos - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 dir = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::LookAt(const Transform* target, const Vec3& up) {
  if (target) LookAt(target->position(), up);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Takes no stamp itself: SetParent calls Touch afterwards, and the sibling moves relink under the
// same parent, which leaves the world pose unchanged.
void Transform::Unlink() {
  if (!parent_) return;
  Transform** link = &parent_->firstChild_;
  while (*link && *link != this) link = &(*link)->nextSibling_;
  if (*link == this) *link = nextSibling_;
  nextSibling_ = nullptr;
  parent_ = nullptr;
}

// Expects an unlinked transform. A negative index, or one past the end, appends; index 1 among A,
// B, C gives A, X, B, C.
void Transform::LinkAt(Transform* newParent, int index) {
  parent_ = newParent;
  if (!newParent) return;
  Transform** link = &newParent->firstChild_;
  for (int i = 0; *link && (index < 0 || i < index); ++i) link = &(*link)->nextSibling_;
  nextSibling_ = *link;
  *link = this;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  SNIPER_ASSERT(!newParent || !newParent->IsChildOf(this), "a transform cannot become a child of its own child");
  Vec3 wp;
  Quat wr;
  Vec3 ws;
  if (worldPositionStays) {
    // Must be read before Unlink, since these values are worked out through the old parent.
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  bool wasRoot = parent_ == nullptr;
  Unlink();
  LinkAt(newParent, -1);
  Touch();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
    // World scale 6 under a parent scaled by 2 gives local 3; where the parent's axis is 0, the
    // world value itself is stored.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    if (keptBelow_) Forget();  // read since the parent changed (a scale kept there is stale)
  }
  // Called last, so the handler sees the final parent and pose.
  gameObject()->OnParentChanged(wasRoot);
}

int Transform::childCount() const {
  int n = 0;
  for (Transform* c = firstChild_; c; c = c->nextSibling_) ++n;
  return n;
}

Transform* Transform::GetChild(int index) const {
  Transform* c = firstChild_;
  for (int i = 0; c && i < index; ++i) c = c->nextSibling_;
  // A negative index never enters the loop and leaves c at the first child, hence the separate
  // test.
  SNIPER_ASSERT(c != nullptr && index >= 0, "child index out of range");
  return c;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return gameObject()->RootIndex();
  int i = 0;
  for (Transform* c = parent_->firstChild_; c && c != this; c = c->nextSibling_) ++i;
  return i;
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    gameObject()->SetRootIndex(index);
    return;
  }
  Transform* p = parent_;
  Unlink();
  // The index counts the siblings without this one: moving A to 1 in A, B, C gives B, A, C.
  LinkAt(p, index < 0 ? 0 : index);
}

void Transform::SetAsLastSibling() {
  if (!parent_) {
    gameObject()->SetRootIndex(1 << 30);
    return;
  }
  Transform* p = parent_;
  Unlink();
  LinkAt(p, -1);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

// Takes the first child with a matching name at each level and never backtracks: with two children
// named Arm, Arm/Hand fails if only the second has a Hand. An empty path returns this transform,
// and going above the root returns null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      cur = cur->parent_;
      continue;
    }
    const Transform* found = nullptr;
    for (Transform* c = cur->firstChild_; c; c = c->nextSibling_) {
      if (c->gameObject()->name() == part) {
        found = c;
        break;
      }
    }
    cur = found;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::FindDeep(std::string_view name) const {
  // All direct children are compared before any is searched deeper, so a near match wins over one
  // below an earlier sibling.
  for (Transform* c = firstChild_; c; c = c->nextSibling_) {
    if (c->gameObject()->name() == name) return c;
  }
  for (Transform* c = firstChild_; c; c = c->nextSibling_) {
    if (Transform* t = c->FindDeep(name)) return t;
  }
  return nullptr;
}

// Each SetParent call unlinks the first child, which is what moves the loop on and ends it.
void Transform::DetachChildren() {
  while (firstChild_) firstChild_->SetParent(nullptr, true);
}

}  // namespace sniper
