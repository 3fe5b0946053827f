#pragma once
// A first-person player rig built in code (player, camera pivot, camera,
// weapon holder with its three audio sources, one weapon and its model),
// enemies made of body parts, and input fed through the input system, for
// the weapon tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/CharacterDamage.h"
#include "combat/LocationDamage.h"
#include "combat/WeaponBehavior.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/fps/AI.h"
#include "platform/fps/AmmoText.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/fps/Ironsights.h"
#include "platform/fps/SmoothMouseLook.h"
#include "platform/fps/WeaponEffects.h"
#include "platform/fps/WeaponPivot.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "player/BulletTimeManager.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

// Silent clips long enough that a voice is still alive when the test looks.
inline std::shared_ptr<AudioClip> TestClip(const std::string& name, float seconds = 2.0f) {
  return AudioClip::Create(name, static_cast<int>(48000 * seconds), 1, 48000);
}

struct Enemy {
  GameObject* root = nullptr;
  AI* ai = nullptr;
  CharacterDamage* cd = nullptr;
  LocationDamage* chest = nullptr;
};

class WeaponTest : public EngineFixture {
 protected:
  static constexpr int kPlayerLayer = 8;
  static constexpr int kBulletMask = ~(1 << kPlayerLayer);

  void SetUp() override {
    EngineFixture::SetUp();
    PlayerPrefs::DeleteAll();
    BulletTimeManager::isBulletTime = false;
    AudioListener::pause = false;
    input = engine->AddSystem<InputSystem>(true);  // the shipped bindings: every name the record polls
    PhysicsSystem::Get();
    AudioSystem::Get();
    BuildRig();
  }
  void TearDown() override {
    AudioListener::pause = false;
    Time::SetTimeScale(1.0f);
    BulletTimeManager::isBulletTime = false;
    EngineFixture::TearDown();
  }

  // The rig, with the weapon's configuration left to each test: `configure`
  // runs before anything starts.
  void BuildRig() {
    ground = MakeWall(Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
    ground->SetName("Ground");
    player = Make("Player");
    player->SetTag("Player");
    player->SetLayer(kPlayerLayer);
    player->transform()->SetPosition(Vec3(0, 1, 0));
    controller = player->AddComponent<CharacterController>();
    controller->height = 1.8f;
    controller->radius = 0.4f;
    inputControl = player->AddComponent<InputControl>();
    fps = player->AddComponent<FPSPlayer>();
    walker = player->AddComponent<FPSRigidBodyWalker>();
    sights = player->AddComponent<Ironsights>();
    effects = player->AddComponent<WeaponEffects>();

    GameObject* pivotObj = Make("CameraPivot");
    pivotObj->transform()->SetParent(player->transform(), false);
    look = pivotObj->AddComponent<SmoothMouseLook>();
    look->smoothSpeed = 1;

    camObj = Make("MainCamera");
    camObj->SetTag("MainCamera");
    camObj->transform()->SetParent(pivotObj->transform(), false);
    camera = camObj->AddComponent<Camera>();
    cameraControl = camObj->AddComponent<CameraControl>();

    // Beside the camera, not under it: the camera's kick is felt, it does not aim the gun.
    GameObject* weaponPivotObj = Make("WeaponPivot");
    weaponPivotObj->transform()->SetParent(pivotObj->transform(), false);
    weaponPivot = weaponPivotObj->AddComponent<WeaponPivot>();

    holder = Make("Weapons");
    holder->transform()->SetParent(weaponPivotObj->transform(), false);
    inventory = holder->AddComponent<PlayerWeapons>();
    inventory->SetEnabled(false);  // only its fields are used here: the tests switch weapons themselves
    for (int i = 0; i < 3; ++i) {
      auto* s = holder->AddComponent<AudioSource>();
      s->playOnAwake = false;
      sources.push_back(s);
    }
    cameraControl->playerObj = player;
    cameraControl->weaponObj = holder;

    weaponObj = Make("Gun");
    weaponObj->SetActive(false);
    weaponObj->transform()->SetParent(holder->transform(), false);
    weapon = weaponObj->AddComponent<WeaponBehavior>();
    mesh = Make("Mesh");
    mesh->transform()->SetParent(weaponObj->transform(), false);
    weapon->weaponMesh = mesh;
    weapon->bulletMask = kBulletMask;
    weapon->bulletsPerClip = weapon->bulletsToReload = weapon->bulletsLeft = 30;  // a full magazine
    weapon->fireSnd = TestClip("fire", 0.3f);
    weapon->noammoSnd = TestClip("click");
    weapon->readySnd = TestClip("ready");
    weapon->reloadSnd = TestClip("reload");
    weapon->reloadLastSnd = TestClip("reloadLast");
    weapon->useTracers = false;
    fps->WeaponBehaviorComponent = weapon;
    sights->WeaponBehaviorComponent = weapon;
    sights->gun = weaponObj->transform();
  }

  // Switches the weapon on (its set-up runs before the next frame tick) and
  // lets the first frames pass.
  void StartWeapon() {
    weaponObj->SetActive(true);
    Frames(1);
  }

  // A gun ready to fire: past the level's first seconds, drawn and settled.
  void ReadyGun() {
    StartWeapon();
    Advance(2.1);
    Draw();
    Advance(weapon->readyTime + 0.05);
  }
  // What the inventory does when it makes this weapon current.
  void Draw() {
    inventory->switching = true;
    weapon->InitializeWeapon();
    inventory->switching = false;
  }

  void Hold(const std::string& button) { input->SimulateButton(button, true); }
  void Release(const std::string& button) { input->SimulateButton(button, false); }

  // An enemy at `position` (its feet) facing the player, with a chest part.
  Enemy MakeEnemy(const std::string& name, Vec3 position, float hitPoints = 100.0f) {
    Enemy e;
    e.root = Make(name);
    e.root->SetActive(false);
    e.root->transform()->SetPosition(position);
    e.ai = e.root->AddComponent<AI>();
    e.ai->walkOnPatrol = false;
    e.ai->standWatch = true;
    e.cd = e.root->AddComponent<CharacterDamage>();
    e.cd->hitPoints = hitPoints;
    GameObject* part = Make("Chest");
    part->transform()->SetParent(e.root->transform(), false);
    part->transform()->SetLocalPosition(Vec3(0, 1.6f, 0));
    part->SetLayer(13);
    part->SetTag("Flesh");
    part->AddComponent<BoxCollider>()->size = Vec3(0.5f);
    part->AddComponent<Rigidbody>()->isKinematic = true;
    e.chest = part->AddComponent<LocationDamage>();
    e.chest->AIComponent = e.ai;
    e.root->SetActive(true);
    return e;
  }

  // A wall: a static box on the default layer.
  GameObject* MakeWall(Vec3 position, Vec3 size) {
    GameObject* w = Make("Wall");
    w->transform()->SetPosition(position);
    w->AddComponent<BoxCollider>()->size = size;
    return w;
  }

  // Shots fired so far, counted from the magazine.
  int ShotsFrom(int magazineBefore) const { return magazineBefore - weapon->bulletsLeft; }

  InputSystem* input = nullptr;
  GameObject* ground = nullptr;
  GameObject* player = nullptr;
  CharacterController* controller = nullptr;
  InputControl* inputControl = nullptr;
  FPSPlayer* fps = nullptr;
  FPSRigidBodyWalker* walker = nullptr;
  Ironsights* sights = nullptr;
  WeaponEffects* effects = nullptr;
  SmoothMouseLook* look = nullptr;
  GameObject* camObj = nullptr;
  Camera* camera = nullptr;
  CameraControl* cameraControl = nullptr;
  WeaponPivot* weaponPivot = nullptr;
  GameObject* holder = nullptr;
  PlayerWeapons* inventory = nullptr;
  std::vector<AudioSource*> sources;
  GameObject* weaponObj = nullptr;
  WeaponBehavior* weapon = nullptr;
  GameObject* mesh = nullptr;
};

}  // namespace sniper::test
