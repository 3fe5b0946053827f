#pragma once
// Small scene pieces for the level-actor tests: enemies with an AI and a
// damage component, a player gun that is or is not silenced, an in-game
// screen that records its game-over message, and trigger contacts made by
// real physics (a kinematic box teleported into a trigger volume).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/CharacterDamage.h"
#include "combat/WeaponBehavior.h"
#include "levels/UIController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/fps/AI.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

class ActorsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PlayerPrefs::DeleteAll();
    PhysicsSystem::Get();
    UIController::instence = nullptr;
  }
  void TearDown() override {
    Time::SetTimeScale(1.0f);
    EngineFixture::TearDown();
    PlayerPrefs::DeleteAll();
  }

  // An enemy standing on its post, built inactive so a test can add its
  // level actor before anything starts; Activate() brings it up.
  struct Npc {
    GameObject* go = nullptr;
    AI* ai = nullptr;
    CharacterDamage* cd = nullptr;
  };
  Npc MakeNpc(const std::string& name, float hitPoints = 100.0f) {
    Npc n;
    n.go = Make(name);
    n.go->SetActive(false);
    n.ai = n.go->AddComponent<AI>();
    n.ai->walkOnPatrol = true;
    n.cd = n.go->AddComponent<CharacterDamage>();
    n.cd->hitPoints = hitPoints;
    return n;
  }
  // The player's gun as an enemy's AI records it.
  WeaponBehavior* MakeGun(bool silenced) {
    GameObject* go = Make(silenced ? "SilencedGun" : "LoudGun");
    go->SetActive(false);  // only its record is read
    auto* w = go->AddComponent<WeaponBehavior>();
    w->silentShots = silenced;
    return w;
  }
  static void Hit(const Npc& n, float damage) {
    n.cd->ApplyDamage(damage, Vec3(0, 0, 1), Vec3(0, 0, -10), nullptr, true, false);
  }

  // The in-game screen: GameOver shows its message on this label.
  Text* MakeScreen() {
    GameObject* label = Make("GameOverMessage");
    Text* text = label->AddComponent<Text>();
    GameObject* ui = Make("UI");
    ui->SetActive(false);
    auto* c = ui->AddComponent<UIController>();
    c->gameOverMessage = text;
    ui->SetActive(true);
    return text;
  }

  // A static trigger volume and a kinematic box that can be put into it.
  BoxCollider* MakeTrigger(const std::string& name, Vec3 at) {
    GameObject* go = Make(name);
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = Vec3(2.0f);
    box->isTrigger = true;
    return box;
  }
  GameObject* MakeMover(const std::string& name, const std::string& tag, Vec3 at = Vec3(0, 50, 0)) {
    GameObject* go = Make(name);
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>()->size = Vec3(0.5f);
    auto* body = go->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    return go;
  }
  void Enter(GameObject* mover, BoxCollider* trigger) {
    mover->transform()->SetPosition(trigger->transform()->position());
    Advance(0.05);  // a physics step and its contact events
  }

  // An animator whose controller knows the states the actors play.
  Animator* MakeAnimator(GameObject* go) {
    auto ctrl = std::make_shared<AnimatorController>();
    for (const char* name : {"Idle", "run", "die"}) {
      AnimatorState s;
      s.name = name;
      s.loop = true;
      ctrl->states.push_back(s);
    }
    ctrl->transitionsFrom.resize(ctrl->states.size());
    auto* anim = go->AddComponent<Animator>();
    anim->runtimeAnimatorController = ctrl;
    return anim;
  }
  static bool Playing(Animator* anim, const char* state) { return anim->GetCurrentAnimatorStateInfo(0).IsName(state); }
};

}  // namespace sniper::test
