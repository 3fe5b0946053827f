#pragma once
// Small builders for physics tests: objects with one collider at a pose.
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

inline BoxCollider* MakeBox(const std::string& name, const Vec3& position, const Vec3& size, int layer = 0) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(layer);
  go->transform()->SetPosition(position);
  auto* box = go->AddComponent<BoxCollider>();
  box->size = size;
  return box;
}

inline SphereCollider* MakeSphere(const std::string& name, const Vec3& position, float radius) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  auto* s = go->AddComponent<SphereCollider>();
  s->radius = radius;
  return s;
}

// A falling box: a dynamic body with a box collider.
inline Rigidbody* MakeFallingBox(const std::string& name, const Vec3& position, float size = 1.0f) {
  BoxCollider* box = MakeBox(name, position, Vec3(size));
  return box->gameObject()->AddComponent<Rigidbody>();
}

}  // namespace sniper::test
