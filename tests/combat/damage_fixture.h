#pragma once
// Characters, a level controller with set counters, a stand-in player and
// the bullet-time entry point, built in code for the damage tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/CharacterDamage.h"
#include "combat/LocationDamage.h"
#include "combat/WeaponBehavior.h"
#include "levels/Level.h"
#include "levels/LevelsController.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/fps/AI.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/NPCRegistry.h"
#include "platform/fps/RemoveBody.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "player/BulletTimeManager.h"
#include "save/PrefsManager.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

struct Npc {
  GameObject* root = nullptr;
  AI* ai = nullptr;
  CharacterDamage* cd = nullptr;

  LocationDamage* Part(const std::string& name) const {
    Transform* t = root->transform()->Find(name);
    return t ? t->gameObject()->GetComponent<LocationDamage>() : nullptr;
  }
};

struct PartSpec {
  std::string name;
  float multiplier;
  bool isHead;
  Vec3 position;  // local, metres
};

class DamageTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PlayerPrefs::DeleteAll();
    BulletTimeManager::isBulletTime = false;
    PhysicsSystem::Get();
  }
  void TearDown() override {
    BulletTimeManager::isBulletTime = false;
    EngineFixture::TearDown();
  }

  // A level of `waves` waves; the tests set the counters themselves.
  LevelsController* MakeLevel(int waves) {
    GameObject* levelObj = Make("Level");
    auto* level = levelObj->AddComponent<LevelTimeTrial>();
    level->levelsTime = 100;
    level->levelsWave.resize(static_cast<size_t>(waves));
    for (auto& w : level->levelsWave) w.levelsEnemy = 1;
    GameObject* root = Make("Levels");
    root->SetActive(false);
    lc = root->AddComponent<LevelsController>();
    lc->levels = {levelObj};
    crossHair = Make("CrossHair");
    lc->CrossHair = crossHair;
    root->SetActive(true);
    return lc;
  }
  // The state in which the NPC about to be shot is the last enemy.
  void SetLastEnemy() {
    lc->levelsWave = lc->WaveCount() - 1;
    lc->wavesEnemy = 1;
  }

  BulletTimeManager* MakeBulletTime() { return Make("BulletTime")->AddComponent<BulletTimeManager>(); }

  // The player: FPSPlayer on the root, the weapon on an inactive child so
  // that only its fields matter.
  FPSPlayer* MakePlayer(Vec3 position, float meleeSwingDelay = 0.0f) {
    GameObject* p = Make("Player");
    p->SetTag("Player");
    p->transform()->SetPosition(position);
    player = p->AddComponent<FPSPlayer>();
    GameObject* w = Make("Weapon");
    w->SetActive(false);
    w->transform()->SetParent(p->transform());
    weapon = w->AddComponent<WeaponBehavior>();
    weapon->meleeSwingDelay = meleeSwingDelay;
    player->WeaponBehaviorComponent = weapon;
    return player;
  }

  // A character at `position` facing +z: root with AI and CharacterDamage, a
  // body part per spec (collider and kinematic body on layer 13). Built
  // inactive and switched on, as a scene load does.
  Npc MakeNpc(const std::string& name, Vec3 position, const std::vector<PartSpec>& parts, float hitPoints = 100.0f,
              bool friendly = false, const std::function<void(Npc&)>& beforeActivation = nullptr) {
    Npc n;
    n.root = Make(name);
    n.root->SetActive(false);
    n.root->transform()->SetPosition(position);
    n.ai = n.root->AddComponent<AI>();
    n.ai->walkOnPatrol = false;
    n.cd = n.root->AddComponent<CharacterDamage>();
    n.cd->hitPoints = hitPoints;
    n.cd->isFriendly = friendly;
    for (const PartSpec& s : parts) {
      GameObject* part = Make(s.name);
      part->transform()->SetParent(n.root->transform(), false);
      part->transform()->SetLocalPosition(s.position);
      part->SetLayer(13);
      auto* box = part->AddComponent<BoxCollider>();
      box->size = Vec3(0.3f);
      auto* body = part->AddComponent<Rigidbody>();
      body->isKinematic = true;
      auto* ld = part->AddComponent<LocationDamage>();
      ld->AIComponent = n.ai;
      ld->damageMultiplier = s.multiplier;
      ld->isHead = s.isHead;
    }
    if (player) n.ai->playerObj = player->gameObject();
    if (beforeActivation) beforeActivation(n);
    n.root->SetActive(true);
    return n;
  }
  // Head (x4), chest (x1) and a leg (x0.5): a ragdoll of three bodies.
  Npc MakeEnemy(const std::string& name = "Enemy", float hitPoints = 100.0f, Vec3 position = {0, 0, 10}) {
    return MakeNpc(name, position,
                   {{"Head", 4.0f, true, {0, 1.7f, 0}},
                    {"Chest", 1.0f, false, {0, 1.2f, 0}},
                    {"Leg", 0.5f, false, {0, 0.5f, 0}}},
                   hitPoints);
  }

  // A player's ray hit on a body part, as the weapon hands it over.
  void Shoot(LocationDamage* part, float damage, Vec3 from = {0, 1.6f, 0}) {
    Vec3 dir = Vector3::Normalized(part->transform()->position() - from);
    part->ApplyDamage(part->transform(), damage, dir, from, shooter(), true, false);
  }
  // The action-camera bullet's kill.
  void BulletTimeKill(LocationDamage* part, Vec3 from = {0, 1.6f, 0}) {
    Vec3 dir = Vector3::Normalized(part->transform()->position() - from);
    part->ApplyDamage(999.0f, dir, from, shooter(), true, false);
  }
  Transform* shooter() {
    if (!shooter_) shooter_ = Make("Shooter");
    return shooter_->transform();
  }

  LevelsController* lc = nullptr;
  GameObject* crossHair = nullptr;
  FPSPlayer* player = nullptr;
  WeaponBehavior* weapon = nullptr;
  GameObject* shooter_ = nullptr;
};

}  // namespace sniper::test
