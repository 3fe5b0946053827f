/*
 * Checks the workshop, where parts are tried on the gun before they are bought or equipped.
 * Opening it needs an owned gun on show; from there a tab or a direct call swaps magazines, butts,
 * scopes or paints, and the tests look at active objects, positions, materials, bars and camera.
 * Trying a part changes the model and the preview bars but must not alter what is equipped. Slides
 * and delayed effects run on game time, so Advance decides which stage of them a test sees.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshEffect.h"
#include "platform/render/Renderer.h"
#include "platform/services/Tween.h"
#include "platform/ui/Image.h"
#include "save/SaveKeys.h"
#include "shop/GunRotate.h"
#include "shop/SelectingWeapons.h"
#include "shop/UpgradeTypeEnum.h"
#include "shop/UpgradesOfAllWeapons.h"
#include "shop/WeaponType.h"
#include "shop/WeaponUpgrades.h"
#include "tests/shop/ShopFixture.h"

namespace sniper::test {
namespace {

class WorkshopTest : public ShopFixture {
 protected:
  // Opens the workshop on sniper gun g and returns that gun. Gun 0 is owned without a key, so only
  // the others are unlocked. The gun must be on show before the upgrade button is pressed, because
  // the workshop works on the current WeaponType::Instence.
  WeaponType& OpenWorkshop(int g = 0) {
    if (g != 0) SaveKeys::SetGun(3, g).Set("Unlocked");
    OpenView("SniperMode");
    view().WeaponArrow(g);
    view().ShowWeapon(3, g);
    view().OnClickUpgradeBtn();
    workshop().InsertValuesInUpgradesWithOutEnablingThem();
    return *WeaponType::Instence.Get();
  }
  // Compares materials by asset path; at(0) throws on a renderer without materials, which fails
  // the test instead of reading past the list.
  static std::string MaterialOf(Renderer* r) { return r->sharedMaterials.at(0)->path; }
};

TEST_F(WorkshopTest, MagazineTabWithTheBuiltInMagazineShowsMagazineOneStillAndFramesIt) {
  WeaponType& gun = OpenWorkshop();
  // Without this wait, a slide begun by showing the gun could still be running and be mistaken for
  // one started by the tab.
  Advance(1.0);  // the slide-ins of showing the gun have landed
  PressTab(static_cast<int>(UpgradeType::Magazine_3));
  // Item 0 is the built-in magazine, yet the tab shows model 1 for it, which is why a magazine
  // list needs at least two items.
  GameObject* shown = gun.Magzines[1];
  EXPECT_TRUE(shown->activeSelf());
  for (size_t i = 2; i < gun.Magzines.size(); ++i) EXPECT_FALSE(gun.Magzines[i]->activeSelf()) << i;
  EXPECT_FALSE(Tween::IsTweening(shown));
  // The magazine must already be at rest; together with the tween check this rules out a slide
  // that has not moved yet.
  EXPECT_NEAR(shown->transform()->localPosition().y, gun.MagzinesPos[1].y, 1e-5f);
  const SelectingWeapons::Weapon* record = view().GunRecord(3, 0);
  EXPECT_EQ(view().cameraDestinationPosition, record->cameraPositionPerUpgrade[3]);
  EXPECT_EQ(SaveKeys::SelectedUpgradeType().Get(), 3);
  // Only the magazine panel is open.
  for (int u = 0; u < kUpgradeTypeCount; ++u)
    EXPECT_EQ(record->upgrades->transform()->GetChild(u)->gameObject()->activeSelf(), u == 3) << u;
}

TEST_F(WorkshopTest, PartsSlideInFromTheirOffsetToTheirRestPlace) {
  WeaponType& gun = OpenWorkshop();
  // Butt 0 with animation: from local z -4.1, no fitting particle.
  workshop().ButtsOfWeapon(0);
  GameObject* butt = gun.Butt[0];
  // No frame has run since the call, so this reads the starting offset of the slide and not a
  // point along it.
  EXPECT_FLOAT_EQ(butt->transform()->localPosition().z, -4.1f);
  // Must be checked before ScopeOfWeapon, which schedules this same call.
  EXPECT_FALSE(workshop().IsInvoking("enableParticle"));
  // Scope 2: from z 4.1, the particle after 0.5 s.
  workshop().ScopeOfWeapon(2);
  GameObject* scope = gun.Scope[2];
  EXPECT_FLOAT_EQ(scope->transform()->localPosition().z, 4.1f);
  EXPECT_TRUE(workshop().IsInvoking("enableParticle"));
  // Exactly one scope may be visible, so showing a new one has to hide the rest.
  for (size_t i = 0; i < gun.Scope.size(); ++i) EXPECT_EQ(gun.Scope[i]->activeSelf(), i == 2) << i;
  // Just past the particle's 0.5 s delay, and long enough for both slides to have landed.
  Advance(0.55);
  EXPECT_NEAR(butt->transform()->localPosition().z, gun.ButtPos[0].z, 1e-4f);
  EXPECT_NEAR(scope->transform()->localPosition().z, gun.ScopePos[2].z, 1e-4f);
  EXPECT_TRUE(workshop().particleOnEquipUpgrade->activeSelf());
}

TEST_F(WorkshopTest, PaintSwapRecoloursTheBodyKeepsTheMetalAndGlowsOnlyWithItsEffect) {
  WeaponType& gun = OpenWorkshop();
  Renderer* body = gun.weaponRendrer.at(0);
  Renderer* metal = gun.otherWeaponPaints.at(0).renderer;
  // Read before the first paint, because paint 0 has no fixed path to compare with: it means the
  // gun's own material.
  const std::string bodyOwn = MaterialOf(body);
  workshop().PaintOfWeapon(4);
  EXPECT_EQ(MaterialOf(body), "materials/guns/paint_gold.json");
  EXPECT_EQ(MaterialOf(metal), "materials/guns/metal_dark.json");
  // The glow object belongs to the paint entry, not to the body, so changing paint has to switch
  // the old entry's effect off.
  GameObject* glow = gun.weaponPaint[4].weaponBodyEffect;
  ASSERT_TRUE(glow);
  EXPECT_TRUE(glow->activeSelf());
  // An active effect is not enough; it must also be attached to the body's renderer to be seen
  // there.
  EXPECT_TRUE(glow->GetComponent<MeshEffect>()->Covers(body));
  EXPECT_TRUE(gun.otherWeaponPaints[0].MeshEffect->activeSelf());
  // Olive has no glow, so moving to it from gold checks that both the body's and the metal's
  // effects go out.
  workshop().PaintOfWeapon(1);
  EXPECT_EQ(MaterialOf(body), "materials/guns/paint_olive.json");
  EXPECT_FALSE(glow->activeSelf());
  EXPECT_FALSE(gun.otherWeaponPaints[0].MeshEffect->activeSelf());
  workshop().PaintOfWeapon(0);
  EXPECT_EQ(MaterialOf(body), bodyOwn);
  // Showing paints writes nothing the mission reads.
  EXPECT_FALSE(SaveKeys::WeaponSkinNumber().Exists());
  // EquipWeapon is what stores these two keys; if a preview wrote them, the mission would use a
  // paint the player had merely looked at.
  EXPECT_FALSE(SaveKeys::UseWeaponMeshEffect().Exists());
}

TEST_F(WorkshopTest, ButtPaintZeroKeepsTheFirstButtMaterialWhiteAndTurnsTheOthersBlack) {
  WeaponType& gun = OpenWorkshop();
  // The materials are appended, so indices 0 to 2 are these three only while the gun starts with
  // an empty list.
  for (int i = 0; i < 3; ++i) gun.ButtMaterails.push_back(Material::Create());
  workshop().ButtPaint(0);
  EXPECT_EQ(gun.ButtMaterails[0]->GetColor("_Color"), Color::White());
  EXPECT_EQ(gun.ButtMaterails[1]->GetColor("_Color"), Color(0, 0, 0, 1));
  EXPECT_EQ(gun.ButtMaterails[2]->GetColor("_Color"), Color(0, 0, 0, 1));
  workshop().ButtPaint(2);
  // Follows the call with 0 on purpose: the two materials turned black must become white again.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(gun.ButtMaterails[i]->GetColor("_Color"), Color::White()) << i;
}

TEST_F(WorkshopTest, PreviewBarsShowTheCandidateInPlaceOfTheEquippedItemOfItsType) {
  WeaponType& gun = OpenWorkshop();
  (void)gun;
  // Equipped: scope 1 (+0.06 accuracy, +0.05 range on the bars) and laser 1 (+0.05 accuracy).
  SaveKeys::UpgradeId(3, 0, UpgradeType::Scope_4).Set(1);
  SaveKeys::UpgradeStatUI(3, 0, UpgradeType::Scope_4, Stat::Accuracy).Set(0.06f);
  SaveKeys::UpgradeStatUI(3, 0, UpgradeType::Scope_4, Stat::Range).Set(0.05f);
  SaveKeys::UpgradeId(3, 0, UpgradeType::Laser_0).Set(1);
  SaveKeys::UpgradeStatUI(3, 0, UpgradeType::Laser_0, Stat::Accuracy).Set(0.05f);
  // Pressed after the keys are stored, so the preview starts from this equipped state.
  PressTab(static_cast<int>(UpgradeType::Scope_4));
  WeaponUpgrades* candidate = Item(4, 3);  // EAGLE EYE X16: +0.14 accuracy, +0.15 range
  candidate->Select();
  const auto& rows = view().weaponStats.stateData;
  EXPECT_TRUE(rows[3].upgradeDisplayerState->gameObject()->activeSelf());
  EXPECT_FALSE(rows[3].FilledState->gameObject()->activeSelf());
  // The equipped scope's 0.06 is taken out before the candidate's 0.14 goes in: 0.6 + 0.05 + 0.14
  // = 0.79. Adding both scopes would show 0.85.
  EXPECT_FLOAT_EQ(rows[3].upgradeDisplayerState->fillAmount, 0.6f + 0.05f + 0.14f);
  // The same replacement for range: 0.6 + 0.15 = 0.75, without the equipped scope's 0.05.
  EXPECT_FLOAT_EQ(rows[1].upgradeDisplayerState->fillAmount, 0.6f + 0.15f);
  // The candidate does not change damage, so its preview bar equals the base value.
  EXPECT_FLOAT_EQ(rows[0].upgradeDisplayerState->fillAmount, 0.55f);
  // The stat bars keep the equipped state; leaving the workshop shows them again.
  workshop().backBtnFromWeaponUpgrades();
  EXPECT_TRUE(rows[3].FilledState->gameObject()->activeSelf());
  // Back to scope 1 and laser 1, 0.6 + 0.06 + 0.05 = 0.71, since the candidate was not equipped.
  EXPECT_FLOAT_EQ(rows[3].FilledState->fillAmount, 0.6f + 0.06f + 0.05f);
  EXPECT_EQ(view().cameraDestinationPosition, SelectingWeapons::kCameraHomePosition);
}

// There are six sniper guns, so 0 is the first and has no left arrow, 5 is the last and has no
// right one, and 2 has both.
TEST_F(WorkshopTest, LeavingTheWorkshopSetsTheArrowsByPlaceInTheCategory) {
  const struct {
    int gun;
    bool left, right;
  } cases[] = {{0, false, true}, {5, true, false}, {2, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gun);
    // A fresh fixture per case, so that arrows and the gun position left by one case do not decide
    // the next.
    ShopFixture::TearDown();
    ShopFixture::SetUp();
    OpenWorkshop(c.gun);
    workshop().backBtnFromWeaponUpgrades();
    EXPECT_EQ(Ui("UI/Browse/Left Arrow")->activeSelf(), c.left);
    EXPECT_EQ(Ui("UI/Browse/Right Arrow")->activeSelf(), c.right);
  }
}

TEST_F(WorkshopTest, TurntableSpinsStopsAndSettlesBack) {
  WeaponType& gun = OpenWorkshop();
  view().CloseUpgrades();
  GunRotate* r = gun.gameObject()->GetComponent<GunRotate>();
  // Copied before time advances; it is the reference for the later angle checks.
  const Quat rest = r->rot;
  Advance(1.0);
  // The absolute dot product of two unit quaternions is 1 for the same rotation, and the sign is
  // dropped because q and -q turn an object alike. Below 0.9999 therefore means that the gun has
  // turned.
  EXPECT_LT(std::abs(glm::dot(gun.transform()->rotation(), rest)), 0.9999f) << "it spins";
  r->rotationStop();
  // Stopping must put the gun back at its rest angle, not freeze it where the spin had brought it.
  EXPECT_NEAR(std::abs(glm::dot(gun.transform()->rotation(), rest)), 1.0f, 1e-5f);
  r->Drag(5.0f);  // dragging turns it while the spin is stopped
  EXPECT_LT(std::abs(glm::dot(gun.transform()->rotation(), rest)), 0.9999f);
  r->EndDrag();
  // Compared exactly, so after a drag the gun has to stand on its stored position with no drift.
  EXPECT_EQ(gun.transform()->position(), r->pos);
}

}  // namespace
}  // namespace sniper::test
