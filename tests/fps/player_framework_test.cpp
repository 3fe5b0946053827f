// The player-side framework: damage and death of the player, zoom with the
// scope's field of view, slow motion, aiming the view at a point, the
// walker's stances, the object pool and the ammunition counter.
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/fps/AmmoText.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/FPSInput.h"
#include "platform/fps/FPSLevel.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/fps/FPSWeapon.h"
#include "platform/fps/Ironsights.h"
#include "platform/fps/SmoothMouseLook.h"
#include "platform/fps/TarnObjectPool.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace sniper {
namespace test_doubles {

// An input record the tests set by hand.
class ScriptedInput : public Behaviour, public FPSInput {
 public:
  // Stays as set until a test changes it, so a button counts as held over as many frames as the
  // test runs.
  FPSInputState state;
  // The last value the player code passed to SetScopeReady.
  bool scopeReady = false;
  FPSInputState InputState() const override { return state; }
  void SetScopeReady(bool ready) override { scopeReady = ready; }
  static void Reflect(TypeBuilder<ScriptedInput>&) {}
};
SNIPER_COMPONENT(ScriptedInput)

class ScriptedWeapon : public Behaviour, public FPSWeapon {
 public:
  FPSWeaponInfo info;
  FPSWeaponInfo WeaponInfo() const override { return info; }
  static void Reflect(TypeBuilder<ScriptedWeapon>&) {}
};
SNIPER_COMPONENT(ScriptedWeapon)

// Stands in for the level controller: the level in play while enabled.
class LevelsControllerDouble : public Behaviour, public FPSLevel {
 public:
  // A count and not a flag, so that a second report of the same death would show.
  int failed = 0;
  void LevelFaild() override { ++failed; }
  // Registration follows the enabled state, so a controller on an inactive object is not the level
  // in play. The test with two controllers depends on it.
  void OnEnable() override { FPSLevel::Register(this); }
  void OnDisable() override { FPSLevel::Unregister(this); }
  static void Reflect(TypeBuilder<LevelsControllerDouble>&) {}
};
SNIPER_COMPONENT(LevelsControllerDouble)

// Stands in for the inventory's scope overlay switch, reached by method name.
class InventoryDouble : public Behaviour {
 public:
  // Each call in order, so tests can check how often the switch was thrown as well as its last
  // position.
  std::vector<bool> calls;
  void SwitchZoom(bool on) { calls.push_back(on); }
  // The method has to be registered under this name, because the caller looks it up by name and
  // not through a type it knows.
  static void Reflect(TypeBuilder<InventoryDouble>& t) { t.Method("SwitchZoom", &InventoryDouble::SwitchZoom); }
};
SNIPER_COMPONENT(InventoryDouble)

}  // namespace test_doubles

namespace test {
namespace {

using test_doubles::InventoryDouble;
using test_doubles::LevelsControllerDouble;
using test_doubles::ScriptedInput;
using test_doubles::ScriptedWeapon;

// Builds a small scene with a floor, a player carrying input, walker and sights, and a pivot under
// the player that holds the mouse look and the camera. Input, weapon and inventory are doubles, so
// a test drives the player by writing input->state and running frames.
class PlayerFrameworkTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PhysicsSystem::Get();
    GameObject* floor = Make("Floor");
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0.
    floor->transform()->SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->size = Vec3(100, 1, 100);

    playerObj = Make("Player");
    playerObj->SetTag("Player");
    playerObj->SetLayer(8);
    // Half the height of 1.8 is 0.9, so a centre at 0.95 leaves the feet 0.05 above the floor.
    // Tests that need the walker grounded let it settle first.
    playerObj->transform()->SetPosition(Vec3(0, 0.95f, 0));
    auto* cc = playerObj->AddComponent<CharacterController>();
    cc->height = 1.8f;
    cc->radius = 0.4f;
    input = playerObj->AddComponent<ScriptedInput>();
    player = playerObj->AddComponent<FPSPlayer>();
    walker = playerObj->AddComponent<FPSRigidBodyWalker>();
    sights = playerObj->AddComponent<Ironsights>();
    pivot = Make("Pivot");
    pivot->transform()->SetParent(playerObj->transform(), false);
    look = pivot->AddComponent<SmoothMouseLook>();
    look->smoothSpeed = 1;
    GameObject* camObj = Make("Camera");
    camObj->SetTag("MainCamera");
    camObj->transform()->SetParent(pivot->transform(), false);
    camera = camObj->AddComponent<Camera>();
    camObj->AddComponent<CameraControl>();
    inventory = camObj->AddComponent<InventoryDouble>();
    // The player gets its inventory and weapon by hand here, before the first frame runs.
    player->PlayerWeaponsComponent = inventory;
    weapon = Make("Gun")->AddComponent<ScriptedWeapon>();
    // The field of view the camera must reach when the player zooms in.
    weapon->info.zoomFOV = 20;
    weapon->info.imageZoom = true;
    player->WeaponBehaviorComponent = weapon;
    // Runs one frame, so the components have had their first update before a test changes their
    // fields.
    Frames(1);
  }
  // The press and the release each need a frame of their own: the player polls the state once a
  // frame, and a press undone before the next frame would go unseen. In the default zoom mode one
  // tap zooms in and the next zooms out.
  void TapZoom() {
    input->state.zoomHold = true;
    Frames(1);
    input->state.zoomHold = false;
    Frames(1);
  }

  GameObject* playerObj = nullptr;
  GameObject* pivot = nullptr;
  ScriptedInput* input = nullptr;
  FPSPlayer* player = nullptr;
  FPSRigidBodyWalker* walker = nullptr;
  Ironsights* sights = nullptr;
  SmoothMouseLook* look = nullptr;
  Camera* camera = nullptr;
  InventoryDouble* inventory = nullptr;
  ScriptedWeapon* weapon = nullptr;
};

TEST_F(PlayerFrameworkTest, DamageLowersHitPointsAndDeathIsReportedOnce) {
  auto* lc = Make("Levels")->AddComponent<LevelsControllerDouble>();
  // The player starts with 100 hit points, so 70 are left.
  player->ApplyDamage(30);
  EXPECT_FLOAT_EQ(70, player->hitPoints);
  player->invulnerable = true;
  player->ApplyDamage(30);
  EXPECT_FLOAT_EQ(70, player->hitPoints);
  player->invulnerable = false;
  player->ApplyDamage(70);  // exactly what is left is lethal
  EXPECT_EQ(0, player->hitPoints);
  EXPECT_TRUE(player->dead);
  // Damage after death has no effect. The count of 1 below shows that the level is not told again.
  player->ApplyDamage(10);
  EXPECT_EQ(1, lc->failed);
}

// A gameplay scene holds a controller per game mode; only the chosen one is
// active, and it need not be the first in the scene.
TEST_F(PlayerFrameworkTest, DeathIsReportedToTheLevelInPlayNotTheFirstController) {
  GameObject* sniperLevels = Make("SniperLevels");
  auto* idle = sniperLevels->AddComponent<LevelsControllerDouble>();
  // Deactivating the object runs OnDisable, which takes this controller off the register although
  // it was made first.
  sniperLevels->SetActive(false);
  GameObject* assaultLevels = Make("AssultLevels");
  auto* inPlay = assaultLevels->AddComponent<LevelsControllerDouble>();
  Frames(1);
  player->ApplyDamage(200);
  EXPECT_EQ(0, idle->failed);
  EXPECT_EQ(1, inPlay->failed);
}

TEST_F(PlayerFrameworkTest, ATapZoomsToTheScopesFieldOfViewAndTellsTheInputAndTheInventory) {
  TapZoom();
  EXPECT_TRUE(player->zoomed);
  EXPECT_TRUE(input->scopeReady);
  // Two frames have run since the press, yet there is one call: the inventory is told when the
  // zoom changes, not every frame.
  ASSERT_EQ(1u, inventory->calls.size());
  EXPECT_TRUE(inventory->calls[0]);
  // The field of view moves over several frames, and after half a second it must sit exactly on
  // its target.
  Advance(0.5);
  EXPECT_FLOAT_EQ(20, camera->fieldOfView);
  TapZoom();
  EXPECT_FALSE(player->zoomed);
  EXPECT_FALSE(input->scopeReady);
  Advance(0.5);
  EXPECT_FLOAT_EQ(player->defaultFov, camera->fieldOfView);
  // Zoom taken away from outside (a reload) is undone the same way.
  TapZoom();
  // Writes the flag directly, as other code may. The next frame has to notice the change and tell
  // both the input and the inventory.
  player->zoomed = false;
  Frames(1);
  EXPECT_FALSE(input->scopeReady);
  EXPECT_FALSE(inventory->calls.back());
}

TEST_F(PlayerFrameworkTest, InHoldModeTheScopeStaysInWhileZoomIsHeldAndNotWhileReloading) {
  sights->zoomMode = ZoomMode::hold;
  input->state.zoomHold = true;
  Frames(2);
  EXPECT_TRUE(player->zoomed);
  // The button stays held throughout. Reloading only suspends the zoom, and it comes back on the
  // next frame without a new press.
  sights->reloading = true;
  Frames(1);
  EXPECT_FALSE(player->zoomed);
  sights->reloading = false;
  Frames(1);
  EXPECT_TRUE(player->zoomed);
}

TEST_F(PlayerFrameworkTest, SlowMotionRunsForItsRealTimeAndLeavesOtherSlowDownsAlone) {
  player->StartBulletTime(0.5f);
  EXPECT_FLOAT_EQ(player->sloMoTimeScale, Time::timeScale());
  engine->RunFrames(24);  // 0.4 s of real time
  EXPECT_FLOAT_EQ(player->sloMoTimeScale, Time::timeScale());
  // 24 + 12 = 36 frames at 60 a second make 0.6 s, just past the 0.5 s.
  engine->RunFrames(12);
  EXPECT_FLOAT_EQ(1, Time::timeScale());
  EXPECT_FALSE(player->bulletTimeActive);

  // Time is already slowed by someone else here. Bullet time must neither replace that scale when
  // asked to start nor reset it to 1 a second later.
  Time::SetTimeScale(0.1f);  // the action camera's own stage
  player->StartBulletTime(0.5f);
  engine->RunFrames(60);
  EXPECT_FLOAT_EQ(0.1f, Time::timeScale());
  // The time scale is global, so it is put back before the test ends.
  Time::SetTimeScale(1);
}

TEST_F(PlayerFrameworkTest, AimAtTurnsTheViewOntoThePointAndItStaysThere) {
  // With the body turned by 70 degrees, AimAt has to allow for the parent's rotation. Taking the
  // world direction as a local one would miss every point.
  playerObj->transform()->SetRotation(Quaternion::Euler(0, 70, 0));  // a turned spawn point
  struct Case {
    Vec3 point;
  };
  // The points lie ahead and to the right, behind and to the left, and below the eye, so both yaw
  // and pitch have to take either sign.
  for (Case c : {Case{{5, 3, 20}}, Case{{-10, 0, -4}}, Case{{0, -2, 6}}}) {
    look->AimAt(c.point);
    // The first pass checks the view right after AimAt, before any frame. The second checks that
    // the look's own update does not pull it back.
    for (int frame = 0; frame < 2; ++frame) {
      Transform* cam = camera->transform();
      const Vec3 want = Vector3::Normalized(c.point - cam->position());
      // The dot product of two unit vectors is the cosine of the angle between them, so 0.9999
      // allows about 0.8 degrees.
      EXPECT_GT(glm::dot(cam->forward(), want), 0.9999f) << "frame " << frame;
      Frames(1);
    }
  }
}

TEST_F(PlayerFrameworkTest, ViewRecoilTurnsTheViewUpAndRecovers) {
  look->recoilY = 5;
  Frames(1);
  // Most of the 5 must reach the view within one frame.
  EXPECT_GT(look->inputY, 3);
  Advance(2);
  // The absolute value is used so that recoil swinging past zero would be caught too.
  EXPECT_LT(std::fabs(look->recoilY), 0.01f);
}

TEST_F(PlayerFrameworkTest, TheWalkerWalksSprintsAndCrouches) {
  Advance(0.5);  // settle on the floor
  ASSERT_TRUE(walker->grounded);
  input->state.moveY = 1;
  const Vec3 start = playerObj->transform()->position();
  Advance(1);
  // One second of walking should cover walkSpeed units along z, the way the unturned player faces.
  // The 0.3 leaves room for getting up to speed.
  EXPECT_NEAR(playerObj->transform()->position().z - start.z, walker->walkSpeed, 0.3f);
  EXPECT_TRUE(walker->moving);
  input->state.sprintHold = true;
  Frames(1);
  EXPECT_TRUE(walker->sprintActive);
  // Sprint is still held, so it is the fire button alone that ends it.
  input->state.fireHold = true;  // firing while sprinting cancels the sprint
  Frames(1);
  EXPECT_FALSE(walker->sprintActive);
  EXPECT_TRUE(walker->cancelSprint);
  // Clears every input at once, or walking, sprinting and firing would carry over into the crouch.
  input->state = {};
  input->state.crouchHold = true;
  Frames(1);
  input->state.crouchHold = false;
  Advance(0.5);
  // The button was let go half a second ago, so crouching is a toggle and not a hold.
  EXPECT_TRUE(walker->crouched);
  EXPECT_FLOAT_EQ(walker->crouchHeight, playerObj->GetComponent<CharacterController>()->height);
  // The camera height eases towards its target, hence a tolerance here, while the controller's
  // height is compared as equal.
  EXPECT_NEAR(walker->midPos, walker->crouchCamHeight, 0.02f);
}

TEST_F(PlayerFrameworkTest, ThePoolHandsOutIdleCopiesFirstThenTheOldest) {
  GameObject* tracer = Make("TracerTemplate");
  (void)tracer;
  auto prefab = std::make_shared<Prefab>();
  prefab->root = Json{{"name", "Mark"}};
  GameObject* poolObj = Make("Pool");
  // The pool stays inactive until its registry is filled, so it wakes with the entry in place.
  poolObj->SetActive(false);
  auto* pool = poolObj->AddComponent<TarnObjectPool>();
  // Two copies of the prefab, each handed out for 0.5 s.
  pool->objRegistry.push_back(PoolEntry{prefab, 2, 0.5f});
  poolObj->SetActive(true);
  GameObject* a = TarnObjectPool::SpawnPooledObj(0, Vec3(1, 0, 0), Quaternion::Identity());
  GameObject* b = TarnObjectPool::SpawnPooledObj(0, Vec3(2, 0, 0), Quaternion::Identity());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(2, pool->InUse(0));
  GameObject* c = TarnObjectPool::SpawnPooledObj(0, Vec3(3, 0, 0), Quaternion::Identity());
  EXPECT_EQ(a, c);  // all busy: the oldest is reused, moved to the new place
  EXPECT_FLOAT_EQ(3, c->transform()->position().x);
  Advance(0.6);
  EXPECT_EQ(0, pool->InUse(0));  // their lifetime is up
  // A copy destroyed with what it was stuck to is made again.
  Object::Destroy(b);
  // Destroy does not remove the object on the spot, so a frame runs before the pool is asked
  // again.
  Frames(1);
  GameObject* d = TarnObjectPool::SpawnPooledObj(0, Vec3(4, 0, 0), Quaternion::Identity());
  GameObject* e = TarnObjectPool::SpawnPooledObj(0, Vec3(5, 0, 0), Quaternion::Identity());
  // One of the two copies is gone, so the pool must build a replacement to hand out both without
  // reusing a busy one.
  EXPECT_TRUE(d && e);
  EXPECT_EQ(2, pool->InUse(0));
  // The registry holds only entry 0. An index outside it gives nullptr.
  EXPECT_EQ(nullptr, TarnObjectPool::SpawnPooledObj(7, Vec3(0), Quaternion::Identity()));
  Advance(0.6);
  EXPECT_EQ(0, pool->InUse(0)) << "the copy made again is recycled too";
  // One destroyed while handed out is skipped when its time is up; the other still returns.
  GameObject* f = TarnObjectPool::SpawnPooledObj(0, Vec3(6, 0, 0), Quaternion::Identity());
  GameObject* g = TarnObjectPool::SpawnPooledObj(0, Vec3(7, 0, 0), Quaternion::Identity());
  ASSERT_TRUE(f && g);
  // Removed at once, while the pool still counts it as handed out. When the time is up the pool
  // must step over it and still take back g.
  Object::DestroyImmediate(f);
  Advance(0.6);
  EXPECT_FALSE(g->activeSelf());
  EXPECT_EQ(0, pool->InUse(0));
}

TEST_F(PlayerFrameworkTest, TheAmmoCounterShowsMagazineAndReserveOrTheReserveAlone) {
  GameObject* hud = Make("Ammo");
  auto* text = hud->AddComponent<Text>();
  auto* counter = hud->AddComponent<AmmoText>();
  // ammoGui is the magazine and ammoGui2 the reserve.
  counter->ammoGui = 7;
  counter->ammoGui2 = 21;
  Frames(1);
  EXPECT_EQ("7 / 21", text->text);
  // Turning showMags off drops the magazine and the separator, leaving the reserve.
  counter->showMags = false;
  Frames(1);
  EXPECT_EQ("21", text->text);
}

}  // namespace
}  // namespace test
}  // namespace sniper
