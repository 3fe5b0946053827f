// Auto-shoot: the physics-tick ray along the weapon's aim fires at flesh and
// water within the gun's reach; the switch and its first-visit defaults.
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "player/AutoShoot.h"
#include "player/ToggleAutoshoot.h"
#include "save/SaveKeys.h"
#include "tests/combat/weapon_fixture.h"

namespace sniper::test {
namespace {

class AutoShootTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    ToggleAutoshoot::_autoshootButton = nullptr;
    weapon->range = 30;
    inventory->CurrentWeaponBehaviorComponent = weapon;
    ReadyGun();
  }

  // A box on the aim line, its near face `distance` metres from the camera.
  void PlaceTarget(const std::string& tag, float distance) {
    GameObject* go = Make("Target");
    go->SetTag(tag);
    go->SetLayer(tag == "Water" ? WeaponBehavior::kWaterLayer : WeaponBehavior::kBodyPartLayer);
    const Vec3 cam = camObj->transform()->position();
    go->transform()->SetPosition(cam + weapon->weaponLookDirection * (distance + 0.25f));
    go->AddComponent<BoxCollider>()->size = Vec3(0.5f);
  }
  AutoShoot* AddAutoShoot() {
    auto* a = player->AddComponent<AutoShoot>();
    a->playerWeaponComponent = inventory;
    a->rayMask = kBulletMask;
    return a;
  }
};

TEST_F(AutoShootTest, FiresAtFleshAndWaterWithinReachOnly) {
  struct Case {
    const char* tag;
    float distance;   // metres to the target's face
    float heightMod;  // the walker's extra height, added to the reach
    bool fires;
  };
  const Case cases[] = {
      {"Flesh", 20, 0, true},  {"Water", 20, 0, true},   {"Untagged", 20, 0, false},
      {"Flesh", 29.5f, 0, true}, {"Flesh", 30.5f, 0, false}, {"Flesh", 30.5f, 2, true},
  };
  AutoShoot* auto_ = AddAutoShoot();
  for (const Case& c : cases) {
    walker->playerHeightMod = c.heightMod;
    PlaceTarget(c.tag, c.distance);
    const int before = weapon->bulletsLeft;
    Advance(0.3);
    EXPECT_EQ(ShotsFrom(before) > 0, c.fires) << c.tag << " at " << c.distance << " + " << c.heightMod;
    EXPECT_EQ(auto_->reachDistance, 30.0f);
    for (GameObject* go : GameObject::FindGameObjectsWithTag(c.tag))
      if (go->name() == "Target") Object::DestroyImmediate(go);
    weapon->bulletsLeft = 30;
    Advance(0.3);
  }
}

TEST_F(AutoShootTest, SwitchedOffItDoesNotFireAndTheWeaponKeepsItsOwnRate) {
  AddAutoShoot();
  PlaceTarget("Flesh", 10);
  SaveKeys::AutoShoot().Set(0);
  int before = weapon->bulletsLeft;
  Advance(0.5);
  EXPECT_EQ(ShotsFrom(before), 0);

  SaveKeys::AutoShoot().Set(1);
  weapon->fireRate = 0.25f;
  before = weapon->bulletsLeft;
  Advance(1.0);
  // 50 casts a second, but one shot per fireRate.
  EXPECT_GE(ShotsFrom(before), 3);
  EXPECT_LE(ShotsFrom(before), 5);
}

class ToggleTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PlayerPrefs::DeleteAll();
    ToggleAutoshoot::_autoshootButton = nullptr;
    on = std::make_shared<Sprite>();
    off = std::make_shared<Sprite>();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    PlayerPrefs::DeleteAll();
  }
  // The switch of one level screen, created as its scene loads.
  ToggleAutoshoot* Visit(bool sniperScreen) {
    GameObject* go = Make("AutoShootSwitch");
    go->SetActive(false);
    image = go->AddComponent<Image>();
    auto* t = go->AddComponent<ToggleAutoshoot>();
    t->btnAutoshoot = image;
    t->On = on;
    t->off = off;
    t->IsSniperMode = sniperScreen;
    go->SetActive(true);
    return t;
  }
  std::shared_ptr<Sprite> on, off;
  Image* image = nullptr;
};

TEST_F(ToggleTest, AFreshInstallStartsSniperOffAndTheFirstAssaultVisitTurnsItBackOn) {
  Visit(true);
  EXPECT_FALSE(ToggleAutoshoot::AutoShoot());
  EXPECT_EQ(image->sprite, off);
  EXPECT_TRUE(SaveKeys::FirstTimeSniper().Exists());

  Visit(false);
  EXPECT_TRUE(ToggleAutoshoot::AutoShoot());
  EXPECT_EQ(image->sprite, on);
  EXPECT_TRUE(SaveKeys::FirstTimeAssault().Exists());

  // Both defaults applied: a later sniper visit keeps the player's choice.
  Visit(true);
  EXPECT_TRUE(ToggleAutoshoot::AutoShoot());
}

TEST_F(ToggleTest, AMarkerIsStoredOnlyWhenTheDefaultWasApplied) {
  // An assault visit with the setting already on: nothing applied, no marker.
  Visit(false);
  EXPECT_FALSE(SaveKeys::FirstTimeAssault().Exists());
  // The player switches it off; the next assault visit is still a "first" one.
  ToggleAutoshoot* t = Visit(false);
  t->ToggleAutoShoot();
  EXPECT_EQ(SaveKeys::AutoShoot().Get(), 0);
  EXPECT_EQ(image->sprite, off);
  Visit(false);
  EXPECT_TRUE(ToggleAutoshoot::AutoShoot());
  EXPECT_TRUE(SaveKeys::FirstTimeAssault().Exists());
  // Once the marker is stored, switching off in assault stays off.
  ToggleAutoshoot::SetAutoShoot(false);
  EXPECT_EQ(image->sprite, off);  // the live switch follows the setting
  Visit(false);
  EXPECT_FALSE(ToggleAutoshoot::AutoShoot());
  EXPECT_EQ(image->sprite, off);
}

}  // namespace
}  // namespace sniper::test
