/*
 * Resolves the transform on the other side of a contact, falling back to null once both references
 * are gone.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace sniper {

Transform* Collision::transform() const {
  if (Rigidbody* rb = rigidbody.Get()) return rb->transform();
  if (Collider* c = collider.Get()) return c->transform();
  return nullptr;
}

}  // namespace sniper
