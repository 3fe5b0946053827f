// The shipped rigs draw the held gun with the weapon camera alone, at the
// lower right of the view and wholly in front of its near plane; aimed down
// the sights, the gun sits under the cross-hair and leaves it clear.
#include <algorithm>

#include "platform/core/Assets.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/render/MeshRenderer.h"
#include "tests/player/inventory_fixture.h"

namespace sniper::test {
namespace {

// Loads a rig prefab, lets it settle, and projects the corners of the gun's active parts through
// the weapon camera, so that the pose is judged by the box they span in the view. Both tests take
// the same path: store the mode, level and weapon index, lay a ground, instantiate the rig, let
// time pass, then find the camera and the gun by their paths. The choices are stored before the
// rig is made, so they are in place when its components wake. One test measures the gun at rest,
// the other after a zoom press.
constexpr int kWeaponLayer = 8;

// The index stored as the selection and the weapon's object name must belong together: the tests
// look the gun up by name and stop if it is not the active one.
struct ViewModelCase {
  const char* rig;
  const char* mode;
  int index;
  const char* weapon;
};

class ViewModelTest : public InventoryTest, public ::testing::WithParamInterface<ViewModelCase> {};

// Walks the tree depth first and appends to out without clearing it. An inactive object ends its
// branch, while a disabled renderer is only left out itself and its children are still visited.
void Renderers(Transform* t, std::vector<MeshRenderer*>& out) {
  if (!t->gameObject()->activeInHierarchy()) return;
  if (auto* r = t->gameObject()->GetComponent<MeshRenderer>(); r && r->enabled()) out.push_back(r);
  for (int i = 0; i < t->childCount(); ++i) Renderers(t->GetChild(i), out);
}

TEST_P(ViewModelTest, HeldGunShowsAtTheLowerRightOfTheWeaponCamera) {
  const ViewModelCase& c = GetParam();
  PrefsManager::setModeType(c.mode);
  PrefsManager::setCurrentLevel(3);
  PrefsManager::SetSelectedWeaponIndex(c.index);
  GameObject* ground = Make("Ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  // The box is 1 high and centred at -0.5, so its top is at height 0, and the rig, placed at 1,
  // has a floor below it.
  ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
  std::string error;
  auto prefab = Assets::Load<Prefab>(std::string("prefabs/rigs/") + c.rig, &error);
  ASSERT_TRUE(prefab) << error;
  GameObject* rig = Instantiate(prefab);
  ASSERT_TRUE(rig);
  rig->transform()->SetPosition({0, 1, 0});
  // Past the raise animation, so the gun rests in its hold.
  Frames(120);

  Transform* mainT = rig->transform()->Find("CameraPivot/Main Camera");
  Transform* weaponCamT = rig->transform()->Find("CameraPivot/Main Camera/Weapon Camera");
  ASSERT_TRUE(mainT && weaponCamT);
  auto* mainCam = mainT->gameObject()->GetComponent<Camera>();
  auto* weaponCam = weaponCamT->gameObject()->GetComponent<Camera>();
  ASSERT_TRUE(mainCam && weaponCam);
  // Layer 8 is the bit 1 << 8, or 256. The main camera must lack that bit, and the weapon camera's
  // mask must be that bit and nothing else.
  EXPECT_EQ(mainCam->cullingMask & (1 << kWeaponLayer), 0) << "the main camera draws the gun as well";
  EXPECT_EQ(weaponCam->cullingMask, 1 << kWeaponLayer) << "the weapon camera draws the world again";

  Transform* gun = rig->transform()->Find(std::string("CameraPivot/WeaponPivot/Weapons/") + c.weapon);
  ASSERT_TRUE(gun && gun->gameObject()->activeInHierarchy()) << c.weapon;
  std::vector<MeshRenderer*> parts;
  Renderers(gun, parts);
  // With no parts the box would keep its starting values, and checks such as lo.x > 0.5 and hi.y <
  // 0.5 would pass without a gun.
  ASSERT_GE(parts.size(), 3u);
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (MeshRenderer* r : parts) {
    Transform* t = r->transform();
    EXPECT_EQ(r->gameObject()->layer(), kWeaponLayer) << t->gameObject()->name();
    // The three low bits of k pick the sign on each axis, so k = 5 gives (0.5, -0.5, 0.5). Each
    // part is measured as a unit cube under its own transform.
    for (int k = 0; k < 8; ++k) {
      const Vec3 corner((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f);
      const Vec3 v = weaponCam->WorldToViewportPoint(t->TransformPoint(corner));
      // A corner behind the eye would also project to a misleading place and spoil the box, so
      // depth is checked for every corner.
      EXPECT_GT(v.z, weaponCam->nearClipPlane) << t->gameObject()->name() << " reaches the eye";
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
  }
  // The gun's screen box: right of centre, below the crosshair, not filling the view.
  EXPECT_GT(lo.x, 0.5f);
  EXPECT_LT(hi.y, 0.5f);
  // The limit also catches a gun that runs off the screen: x from 0.6 to 1.3 and y from -0.2 to
  // 0.4 gives 0.42.
  EXPECT_LT((hi.x - lo.x) * (hi.y - lo.y), 0.25f);
  EXPECT_LT(hi.z, weaponCam->farClipPlane);
}

// Aimed down the sights the gun is centred under the cross-hair: its top stays
// below the cross-hair's lower edge (the 64-pixel cross-hair of the 720-pixel
// HUD), so neither the cross-hair nor what it covers is hidden.
class AimedViewTest : public ViewModelTest {};

TEST_P(AimedViewTest, AimedGunLeavesTheCrossHairClear) {
  const ViewModelCase& c = GetParam();
  PrefsManager::setModeType(c.mode);
  PrefsManager::setCurrentLevel(3);
  PrefsManager::SetSelectedWeaponIndex(c.index);
  GameObject* ground = Make("Ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
  std::string error;
  auto prefab = Assets::Load<Prefab>(std::string("prefabs/rigs/") + c.rig, &error);
  ASSERT_TRUE(prefab) << error;
  GameObject* rig = Instantiate(prefab);
  ASSERT_TRUE(rig);
  rig->transform()->SetPosition({0, 1, 0});
  // The zoom press is made only once the weapons' input delay has run out, with half a second to
  // spare.
  Advance(PlayerWeapons::kInputDelay + 0.5);
  InputSystem::Get().SimulatePress("Zoom");
  Advance(1.0);  // the pose eases in
  auto* fps = rig->GetComponent<FPSPlayer>();
  ASSERT_TRUE(fps && fps->zoomed) << "the zoom press did not aim";

  auto* weaponCam = rig->transform()->Find("CameraPivot/Main Camera/Weapon Camera")->gameObject()->GetComponent<Camera>();
  Transform* gun = rig->transform()->Find(std::string("CameraPivot/WeaponPivot/Weapons/") + c.weapon);
  ASSERT_TRUE(weaponCam && gun && gun->gameObject()->activeInHierarchy()) << c.weapon;
  std::vector<MeshRenderer*> parts;
  Renderers(gun, parts);
  ASSERT_GE(parts.size(), 3u);
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (MeshRenderer* r : parts) {
    for (int k = 0; k < 8; ++k) {
      const Vec3 corner((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f);
      const Vec3 v = weaponCam->WorldToViewportPoint(r->transform()->TransformPoint(corner));
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
  }
  // This is about 0.044, so the two height checks below want the gun's top between 0.322 and 0.456
  // of the view, or 232 to 328 pixels up on a 720-pixel screen.
  constexpr float kCrossHairHalf = 32.0f / 720.0f;  // of the view's height
  // The box must straddle the middle. The gun at rest lies wholly to the right of 0.5, so this
  // check tells the two poses apart.
  EXPECT_LT(lo.x, 0.5f) << "not in the aimed pose";
  EXPECT_GT(hi.x, 0.5f) << "not in the aimed pose";
  EXPECT_LT(hi.y, 0.5f - kCrossHairHalf) << c.weapon << " covers the cross-hair";
  EXPECT_GT(hi.y, 0.5f - 4 * kCrossHairHalf) << c.weapon << " sits too low to aim along";
}

// AimedViewTest inherits the fixture but not the tests of ViewModelTest, so it needs its own list
// of cases; the prefix Rigs can serve both because the suite names differ.
INSTANTIATE_TEST_SUITE_P(Rigs, AimedViewTest,
                         ::testing::Values(ViewModelCase{"AssaultRig.json", "AssultMode", 0, "AssaultRifle"},
                                           ViewModelCase{"AssaultRig.json", "AssultMode", 2, "BattleRifle"},
                                           ViewModelCase{"AssaultRig.json", "AssultMode", 3, "Shotgun"}));

INSTANTIATE_TEST_SUITE_P(Rigs, ViewModelTest,
                         ::testing::Values(ViewModelCase{"SniperRig.json", "SniperMode", 0, "SniperRifle"},
                                           ViewModelCase{"AssaultRig.json", "AssultMode", 0, "AssaultRifle"},
                                           ViewModelCase{"AssaultRig.json", "AssultMode", 3, "Shotgun"}));

}  // namespace
}  // namespace sniper::test
