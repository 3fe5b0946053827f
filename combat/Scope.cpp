/*
 * Puts the first sprite of the list on the Image of the same object at each activation, and leaves
 * the image as it was when either is missing.
 */
#include "combat/Scope.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace sniper {

void Scope::Reflect(TypeBuilder<Scope>& t) {
  SNIPER_FIELDS(t, Scope, scopes, referenceObject);
}
SNIPER_COMPONENT(Scope)

void Scope::OnEnable() {
  Image* image = GetComponent<Image>();
  if (!image) {
    Log::Error(Str("Scope on '", name(), "': the object has no Image to show the reticle"));
    return;
  }
  // The empty test has to come first, because indexing an empty vector is undefined.
  if (scopes.empty() || !scopes[0]) {
    Log::Error(Str("Scope on '", name(), "': scopes has no first sprite; the reticle is unchanged"));
    return;
  }
  image->sprite = scopes[0];
}

}  // namespace sniper
