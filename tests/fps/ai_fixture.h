/*
 * Builds a small physics level and turns damage dealt to NPCs into records that a test can read
 * back. SetUp installs the handler and clears the list, a test then places NPCs or a player, deals
 * damage or runs frames, and looks at hits(). The handler does nothing but record, so a hit by
 * itself takes no health from an NPC here. The list is static and outlives each fixture, which is
 * why it has to be cleared before every test.
 */
#pragma once
// A flat ground, NPCs with a body collider on layer 13, a player with a
// capsule, and a recording damage handler standing in for the game's
// damage model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/fps/AI.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/NPCAttack.h"
#include "platform/fps/NPCRegistry.h"
#include "platform/fps/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

// One call of the damage handler. The victim is a plain pointer that does not keep the NPC alive,
// so compare it but do not follow it after the NPC is destroyed.
struct RecordedHit {
  AI* victim;
  float damage;
  bool isPlayer;
  bool isExplosion;
  bool fromRay;
  std::string part;
};

class AiTest : public EngineFixture {
 public:
  // Static so that the handler, which captures nothing, and free helpers outside the fixture can
  // reach the same list.
  static std::vector<RecordedHit>& hits() {
    static std::vector<RecordedHit> h;
    return h;
  }

 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PhysicsSystem::Get();
    hits().clear();
    AI::SetDamageHandler([](AI& victim, const NpcHit& h) {
      // The part's name is copied, so it stays readable after the collider is gone. A hit without
      // a part gives an empty string.
      hits().push_back({&victim, h.damage, h.isPlayer, h.isExplosion, h.fromRay,
                        h.part ? h.part->gameObject()->name() : std::string()});
    });
    GameObject* ground = Make("Ground");
    // The box is 1 thick and centred at -0.5, which puts the walking surface at y = 0.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = Vec3(400, 1, 400);
  }
  void TearDown() override {
    AI::SetDamageHandler(nullptr);
    EngineFixture::TearDown();
  }
  // An NPC facing +z (or `yaw` degrees from it) with a body collider on layer
  // 13, a path agent and, when `armed`, a gun that never misses.
  AI* MakeNpc(const std::string& name, Vec3 at, bool armed = false, float yaw = 0.0f, int faction = 1) {
    GameObject* root = Make(name);
    // Kept inactive until the settings below are written, so the components first become active on
    // a complete NPC.
    root->SetActive(false);
    root->transform()->SetPosition(at);
    root->transform()->SetEulerAngles({0, yaw, 0});
    GameObject* body = Make(name + "Body");
    body->transform()->SetParent(root->transform(), false);
    // Half of the body's height of 1.8, so its underside is level with the root.
    body->transform()->SetLocalPosition({0, 0.9f, 0});
    body->SetLayer(13);
    body->AddComponent<BoxCollider>()->size = {0.5f, 1.8f, 0.3f};
    body->AddComponent<Rigidbody>()->isKinematic = true;
    root->AddComponent<NavAgent>();
    if (armed) {
      NPCAttack* gun = root->AddComponent<NPCAttack>();
      gun->accuracy = 1.0f;
      gun->damage = 10.0f;
      gun->fireRate = 0.5f;
    }
    AI* ai = root->AddComponent<AI>();
    ai->factionNum = faction;
    ai->walkOnPatrol = false;
    root->SetActive(true);
    return ai;
  }
  FPSPlayer* MakePlayer(Vec3 at) {
    GameObject* p = Make("Player");
    p->SetTag("Player");
    p->transform()->SetPosition(at);
    auto* capsule = p->AddComponent<CharacterController>();
    capsule->height = 1.8f;
    capsule->radius = 0.4f;
    player = p->AddComponent<FPSPlayer>();
    return player;
  }
  GameObject* Wall(Vec3 at, Vec3 size) {
    GameObject* w = Make("Wall");
    w->transform()->SetPosition(at);
    w->AddComponent<BoxCollider>()->size = size;
    return w;
  }
  // Drops the height difference, so a target above or below counts only by its distance along the
  // ground.
  static float FlatDistance(Transform* a, Vec3 b) {
    Vec3 d = a->position() - b;
    d.y = 0;
    return glm::length(d);
  }

  FPSPlayer* player = nullptr;
};

}  // namespace sniper::test
