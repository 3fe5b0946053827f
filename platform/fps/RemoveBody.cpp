/*
 * Measures the time since it was last enabled and destroys its object when bodyStayTime has
 * passed.
 */
#include "platform/fps/RemoveBody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

namespace sniper {

// Enabling it again starts the full wait anew.
void RemoveBody::OnEnable() { enabledAt_ = Time::time(); }

void RemoveBody::Update() {
  if (Time::time() - enabledAt_ < bodyStayTime || gameObject()->isPendingDestroy()) return;
  SetEnabled(false);
  Object::Destroy(gameObject());
}

void RemoveBody::Reflect(TypeBuilder<RemoveBody>& t) { t.Field("bodyStayTime", &RemoveBody::bodyStayTime); }

SNIPER_COMPONENT(RemoveBody)

}  // namespace sniper
