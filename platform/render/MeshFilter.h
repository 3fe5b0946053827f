#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/render/Mesh.h"

namespace sniper {

class MeshFilter : public Behaviour {
 public:
  std::shared_ptr<Mesh> mesh;  // "builtin:cube", "meshes/x.obj", or made in code

  static void Reflect(TypeBuilder<MeshFilter>& t);
};

}  // namespace sniper
