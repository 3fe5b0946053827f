#pragma once
// The scope overlay image: when it becomes active it shows the first reticle
// sprite of its list.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Sprite;

class Scope : public Behaviour {
 public:
  std::vector<std::shared_ptr<Sprite>> scopes;  // reticle sprites; the first is shown
  Ref<GameObject> referenceObject;              // not used

  static void Reflect(TypeBuilder<Scope>& t);

  void OnEnable() override;
};

}  // namespace sniper
