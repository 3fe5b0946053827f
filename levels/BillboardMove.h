#pragma once
// Scrolls its renderer's main texture sideways (an advertising board's reel).
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Renderer;

class BillboardMove : public Behaviour {
 public:
  float scrollSpeed = 0.5f;  // texture widths per second

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<BillboardMove>& t);

 private:
  Ref<Renderer> rend;
};

}  // namespace sniper
