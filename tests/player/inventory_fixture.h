#pragma once
// A player rig built in code for the inventory tests: player with the input
// record and the framework pieces, camera with its control, and the weapon
// holder carrying the inventory, three audio sources and a list of plain
// weapons (slot 0 unarmed). The rig is built inactive so that a test can
// change the weapons and the save data before the inventory is created.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/WeaponBehavior.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/fps/Ironsights.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "player/BulletTimeManager.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "save/PrefsManager.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

class InventoryTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    store = std::make_unique<PreferenceStore>();
    PlayerPrefs::SetStore(store.get());
    PhysicsSystem::Get();
    InputSystem::Get();
    PlayerWeapons::instance = nullptr;
    BulletTimeManager::instance = nullptr;
  }
  void TearDown() override {
    EngineFixture::TearDown();
    PlayerPrefs::SetStore(nullptr);
    store.reset();
  }

  GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* go = Make(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }

  // weaponCount entries in weaponOrder; every gun owned, slot 0 unarmed.
  void BuildRig(int weaponCount) {
    GameObject* ground = Make("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {200, 1, 200};

    root = Make("Player");
    root->SetActive(false);
    root->SetTag("Player");
    root->transform()->SetPosition({0, 1, 0});
    root->AddComponent<CharacterController>();
    input = root->AddComponent<InputControl>();
    walker = root->AddComponent<FPSRigidBodyWalker>();
    player = root->AddComponent<FPSPlayer>();
    sights = root->AddComponent<Ironsights>();
    GameObject* pivot = Child(root, "CameraPivot");
    camObj = Child(pivot, "Main Camera");
    camObj->SetTag("MainCamera");
    camObj->AddComponent<Camera>();
    camControl = camObj->AddComponent<CameraControl>();
    camControl->playerObj = root;
    holder = Child(camObj, "Weapons");
    for (int i = 0; i < 3; ++i) holder->AddComponent<AudioSource>()->playOnAwake = false;
    inv = holder->AddComponent<PlayerWeapons>();
    camControl->weaponObj = holder;

    weapons.clear();
    for (int i = 0; i < weaponCount; ++i) {
      GameObject* w = Child(holder, "Weapon" + std::to_string(i));
      auto* wb = w->AddComponent<WeaponBehavior>();
      wb->haveWeapon = true;
      if (i == 0) {
        wb->unarmed = true;
        wb->bulletsPerClip = 0;
        wb->ammo = 0;
      } else {
        wb->bulletsPerClip = 30;
        wb->bulletsToReload = 30;
        wb->bulletsLeft = 30;
        wb->ammo = 90;
        wb->maxAmmo = 300;
      }
      inv->weaponOrder.emplace_back(w);
      weapons.push_back(wb);
    }
  }

  // Creates the inventory (and everything else on the rig) and runs the
  // first frame, in which the set-up before the first tick runs.
  void CreateRig() {
    root->SetActive(true);
    Frames(1);
  }
  // Past the first 2 s of the level, in which the inventory ignores input.
  void PastInputDelay() { Advance(PlayerWeapons::kInputDelay + 0.1 - Time::timeSinceLevelLoad()); }

  void Press(const std::string& button) {
    InputSystem::Get().SimulatePress(button);
    Frames(2);  // the poll, then whichever of input record and inventory ticks second
  }
  // A press, then long enough for the switch it starts to finish.
  void PressAndSettle(const std::string& button) {
    Press(button);
    Advance(PlayerWeapons::kSwitchDuration + 0.05);
  }

  bool Shown(int i) const { return weapons[i]->gameObject()->activeSelf(); }
  int ShownCount() const {
    int n = 0;
    for (WeaponBehavior* w : weapons) n += w->gameObject()->activeSelf();
    return n;
  }

  std::unique_ptr<PreferenceStore> store;
  GameObject* root = nullptr;
  GameObject* camObj = nullptr;
  GameObject* holder = nullptr;
  InputControl* input = nullptr;
  FPSRigidBodyWalker* walker = nullptr;
  FPSPlayer* player = nullptr;
  Ironsights* sights = nullptr;
  CameraControl* camControl = nullptr;
  PlayerWeapons* inv = nullptr;
  std::vector<WeaponBehavior*> weapons;
};

}  // namespace sniper::test
