/*
 * Builds a scene in which a lethal hit on an enemy's body part is handed to bullet time, and lets
 * a test watch the clock until the game runs normally again. BuildScene comes before MakeManager,
 * MakeLevel and RayHit, since these use the camera, bullet, pool, player and rifle it stores in
 * the fixture. A typical test then makes an enemy, runs a frame, calls RayHit and RunBulletTime,
 * and reads the outcome from the stored components, the log and the recorded screen calls. The
 * bullet-time flag, the manager instance and the time scale are static state, so they are reset
 * around each test.
 */
#pragma once
// A sniper scene built in code for the bullet-time tests: the player (HUD,
// pain overlay, inventory with an indicator canvas, a rifle), the main camera
// looking down +z, the action camera with the bullet-follow preset, the
// bullet-time coordinator with its bullet and impact pool, a level
// controller, and enemies whose head sits at the camera's height.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/CharacterDamage.h"
#include "combat/LocationDamage.h"
#include "combat/WeaponBehavior.h"
#include "levels/Level.h"
#include "levels/LevelUI.h"
#include "levels/LevelsController.h"
#include "platform/ballistics/AS_ActionCamera.h"
#include "platform/ballistics/BallisticsSystem.h"
#include "platform/ballistics/BulletProperties.h"
#include "platform/ballistics/HitEffectPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/fps/AI.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/NPCAttack.h"
#include "platform/fps/WeaponEffects.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "player/AP_BulletFollowPreset.h"
#include "player/BulletTimeManager.h"
#include "player/PlayerWeapons.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

// The in-game screens, recorded.
class BulletTimeScreens : public Behaviour, public LevelUI {
 public:
  // Kept in call order, so a test can compare the whole list and see both a wrong call and a
  // repeated one. The start screen is not recorded, which leaves the list empty until something
  // else happens.
  std::vector<std::string> calls;
  void showStartLevel(const std::string&) override {}
  void GameOver(const std::string& message) override { calls.push_back("GameOver: " + message); }
  void GameComplete() override { calls.push_back("GameComplete"); }
  void OfferContinue() override { calls.push_back("OfferContinue"); }
  static void Reflect(TypeBuilder<BulletTimeScreens>& t) {}
};

// Plain pointers into the scene; they own nothing and are good only while the enemy's object
// lives.
struct Enemy {
  GameObject* root = nullptr;
  AI* ai = nullptr;
  NPCAttack* attack = nullptr;
  CharacterDamage* cd = nullptr;
  // Gives null when there is no child of that name or it carries no LocationDamage. The tests use
  // the result unchecked, so they must pass a name that MakeEnemy builds: Head, Chest or Leg.
  LocationDamage* Part(const std::string& name) const {
    Transform* t = root->transform()->Find(name);
    return t ? t->gameObject()->GetComponent<LocationDamage>() : nullptr;
  }
};

class BulletTimeTest : public EngineFixture {
 protected:
  static constexpr float kEye = 1.6f;  // camera height, metres

  void SetUp() override {
    EngineFixture::SetUp();
    // Each test gets its own store, so nothing saved by one, such as a level result, reaches the
    // next.
    store = std::make_unique<PreferenceStore>();
    PlayerPrefs::SetStore(store.get());
    PhysicsSystem::Get();
    BulletTimeManager::instance = nullptr;
    BulletTimeManager::isBulletTime = false;
    // The tests compare the restored step with exactly 0.02, so it must not depend on what ran
    // before.
    Time::SetFixedDeltaTime(0.02f);
  }
  void TearDown() override {
    BulletTimeManager::isBulletTime = false;
    Time::SetTimeScale(1.0f);
    // The base teardown runs while the store is still attached, so code it triggers can use
    // preferences. The store is then detached before it is freed; the other way round PlayerPrefs
    // would hold a dangling pointer.
    EngineFixture::TearDown();
    PlayerPrefs::SetStore(nullptr);
    store.reset();
  }

  GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* go = Make(name);
    // Passing false keeps the child's local pose, so a new child sits at its parent's origin; the
    // main camera gets its eye height this way.
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }

  // The whole scene; `levelMode` picks the level kind, `levelTime` its clock.
  void BuildScene(LevelMode levelMode = LevelMode::TimeTrial, int levelTime = 100) {
    GameObject* p = Make("Player");
    p->SetTag("Player");
    player = p->AddComponent<FPSPlayer>();
    hud = Child(p, "HUD");
    GameObject* pain = Child(p, "Pain");
    painImage = pain->AddComponent<Image>();
    // A visible red, so that a test can tell when bullet time has cleared the overlay.
    painImage->color = Color(1, 0, 0, 0.5f);
    player->canvasObj = hud;
    player->painFadeObj = pain;

    // CameraControl keeps the camera at its holder's place (first-person view).
    GameObject* eye = Make("Eye");
    eye->transform()->SetPosition({0, kEye, 0});
    GameObject* camObj = Child(eye, "MainCamera");
    camObj->SetTag("MainCamera");
    mainCam = camObj->AddComponent<Camera>();
    camObj->AddComponent<CameraControl>()->playerObj = p;
    weaponCamera = Child(camObj, "WeaponCamera");
    // The depth puts this camera last in Camera::allCameras(), which the head-shot test checks
    // once the action camera is off.
    weaponCamera->AddComponent<Camera>()->depth = 1;

    // The inventory and the rifle only lend their fields: kept inactive.
    GameObject* holder = Child(camObj, "Weapons");
    holder->SetActive(false);
    inventory = holder->AddComponent<PlayerWeapons>();
    effects = holder->AddComponent<WeaponEffects>();
    indicatorCanvas = Make("IndicatorCanvas");
    // The null beside the real object is deliberate, here and in ObjectToDisable and
    // EnemyHealthBars: code that walks these lists has to cope with an empty slot.
    inventory->IndicatorCanvas = {indicatorCanvas, nullptr};
    rifle = Child(holder, "Rifle")->AddComponent<WeaponBehavior>();
    rifle->mainCamTransform = camObj->transform();
    player->PlayerWeaponsComponent = inventory;
    player->WeaponBehaviorComponent = rifle;

    GameObject* ac = Make("ActionCamera");
    actionCam = ac->AddComponent<AS_ActionCamera>();
    // The preset shares the camera's object and is not handed the camera; on an object without one
    // its ActionCam stays null.
    preset = ac->AddComponent<AP_BulletFollowPreset>();
    actionCam->player = player;
    actionCam->ObjectToDisable = {weaponCamera, nullptr};

    GameObject* bulletObj = Make("SniperBullet");
    bullet = bulletObj->AddComponent<BulletProperties>();
    GameObject* poolObj = Make("ImpactPool");
    pool = poolObj->AddComponent<HitEffectPool>();
    pool->poolSize = 3;
    // Long enough for an impact effect to be still active when a test counts them after bullet
    // time.
    pool->lifeTime = 100.0f;
    healthBar = Make("HealthBar");
    // Comes after the bullet, the pool, the health bar and the camera, because MakeManager copies
    // those pointers into the manager.
    btm = MakeManager("BulletTime");

    MakeLevel(levelMode, levelTime);
  }

  BulletTimeManager* MakeManager(const std::string& name) {
    GameObject* go = Make(name);
    // Inactive until its fields are filled, so that the manager's start-up code does not run with
    // empty references.
    go->SetActive(false);
    auto* m = go->AddComponent<BulletTimeManager>();
    m->myBulletProperties = bullet;
    m->defaultHitPooler = pool;
    m->mainCamera = mainCam->transform();
    m->EnemyHealthBars = {healthBar, nullptr};
    go->SetActive(true);
    return m;
  }

  void MakeLevel(LevelMode levelMode, int levelTime) {
    GameObject* levelObj = Make("Level");
    Level* level = nullptr;
    if (levelMode == LevelMode::TimeTrial) {
      auto* tt = levelObj->AddComponent<LevelTimeTrial>();
      tt->levelsTime = levelTime;
      tt->timeFor3Star = -10;
      tt->timeFor2Star = -20;
      level = tt;
    } else {
      auto* ft = levelObj->AddComponent<LevelFreeTime>();
      ft->timeFor3Star = 1000;
      ft->timeFor2Star = 2000;
      level = ft;
    }
    level->levelsWave.resize(1);
    // The wave expects three enemies and the tests kill two at most, so a kill does not complete
    // the level by itself.
    level->levelsWave[0].levelsEnemy = 3;
    GameObject* root = Make("Levels");
    // Held inactive until the levels, the player and the screens are assigned, for the same reason
    // as the manager.
    root->SetActive(false);
    lc = root->AddComponent<LevelsController>();
    lc->levels = {levelObj};
    lc->ourPlayer = player->gameObject();
    screens = root->AddComponent<BulletTimeScreens>();
    lc->_UIController = screens;
    root->SetActive(true);
  }

  // An enemy whose head is level with the camera, `distance` metres down +z.
  Enemy MakeEnemy(const std::string& name, float x, float distance) {
    Enemy e;
    e.root = Make(name);
    e.root->SetActive(false);
    // The root goes to 1.6 - 1.7 = -0.1, so the head, 1.7 above it, is at 1.6, level with the
    // camera. With x = 0 a shot straight along +z meets the head.
    e.root->transform()->SetPosition({x, kEye - 1.7f, distance});
    e.ai = e.root->AddComponent<AI>();
    e.ai->walkOnPatrol = false;
    e.attack = e.root->AddComponent<NPCAttack>();
    e.cd = e.root->AddComponent<CharacterDamage>();
    struct PartSpec {
      const char* name;
      float multiplier;
      bool head;
      float y;
    };
    for (const PartSpec& s : {PartSpec{"Head", 4.0f, true, 1.7f}, PartSpec{"Chest", 1.0f, false, 1.2f},
                              PartSpec{"Leg", 0.5f, false, 0.5f}}) {
      GameObject* part = Child(e.root, s.name);
      part->transform()->SetLocalPosition({0, s.y, 0});
      part->SetLayer(13);
      // Boxes of 0.3 reach 0.15 up and down from their centres at 1.7, 1.2 and 0.5. They do not
      // overlap, so a level shot strikes one part at most.
      part->AddComponent<BoxCollider>()->size = Vec3(0.3f);
      // Kinematic, so the parts stay where the enemy's transform puts them instead of falling off.
      part->AddComponent<Rigidbody>()->isKinematic = true;
      auto* ld = part->AddComponent<LocationDamage>();
      ld->AIComponent = e.ai;
      ld->damageMultiplier = s.multiplier;
      ld->isHead = s.head;
    }
    e.root->SetActive(true);
    return e;
  }

  // The player's lethal ray hit on a body part, as the weapon hands it over.
  void RayHit(LocationDamage* part, float damage = 100.0f) {
    // No ray is cast. The part is hit whatever the camera faces or whatever stands between, so a
    // test can name one part here and aim the camera, and with it the bullet, at another.
    const Vec3 eye = mainCam->transform()->position();
    const Vec3 dir = Vector3::Normalized(part->transform()->position() - eye);
    part->ApplyDamage(part->transform(), damage, dir, eye, rifle->transform(), true, false);
  }

  // Frames until bullet time is over; the distinct time scales seen, in order.
  std::vector<float> RunBulletTime(int maxFrames = 3000) {
    // Starts with the scale already in force, so a call right after RayHit lists the first
    // slow-down too.
    std::vector<float> scales{Time::timeScale()};
    for (int i = 0; i < maxFrames; ++i) {
      Frames(1);
      // Compared with the last entry only: a scale that returns later is listed again, and one
      // that lasts less than a frame is not seen.
      if (Time::timeScale() != scales.back()) scales.push_back(Time::timeScale());
      // An exact comparison, which works because the preset sets this very value. If that stage
      // does not come, stepAtStandstill stays 0.
      if (Time::timeScale() == 0.003f) stepAtStandstill = Time::fixedDeltaTime();
      // Both must be over: the flag, and the bullet that bullet time follows. Running out of
      // frames is not reported here, so callers have to check the end state themselves.
      if (!BulletTimeManager::isBulletTime && !BallisticsSystem::Get().bulletTimeBullet()) break;
    }
    return scales;
  }

  // The one object the fixture owns; the pointers below belong to the scene and are null until
  // BuildScene sets them.
  std::unique_ptr<PreferenceStore> store;
  FPSPlayer* player = nullptr;
  GameObject* hud = nullptr;
  Image* painImage = nullptr;
  Camera* mainCam = nullptr;
  GameObject* weaponCamera = nullptr;
  PlayerWeapons* inventory = nullptr;
  WeaponEffects* effects = nullptr;
  GameObject* indicatorCanvas = nullptr;
  WeaponBehavior* rifle = nullptr;
  AS_ActionCamera* actionCam = nullptr;
  AP_BulletFollowPreset* preset = nullptr;
  BulletProperties* bullet = nullptr;
  HitEffectPool* pool = nullptr;
  GameObject* healthBar = nullptr;
  BulletTimeManager* btm = nullptr;
  LevelsController* lc = nullptr;
  BulletTimeScreens* screens = nullptr;
  float stepAtStandstill = 0;
};

}  // namespace sniper::test
