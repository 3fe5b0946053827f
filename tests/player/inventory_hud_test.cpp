// The scope overlay of the current mode, the HUD canvases, the grenade
// selection, the view toggle and the weapon's looping audio under a pause.
#include "platform/audio/AudioClip.h"
#include "platform/fps/WeaponEffects.h"
#include "tests/player/inventory_fixture.h"

namespace sniper::test {
namespace {

// Checks what the inventory does to the things around a weapon: scope overlays and canvases on
// zoom, grenade display and off-hand throws, looping sound while time stands still, and the angles
// after a view toggle. The zoom cases switch on and then off again, so they cover both the change
// and its undoing. The grenade tests press buttons after the input delay and advance time until
// the earlier weapon is back in hand. Where another component would set a flag, the test writes it
// directly.
struct ZoomCase {
  const char* mode;
  bool sniperOverlay;
  bool assaultOverlay;
  bool bulletTime;  // a bullet-time coordinator with its indicators on exists
};

class InventoryZoomTest : public InventoryTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(InventoryZoomTest, SwitchZoomShowsTheOverlayOfTheStoredMode) {
  const ZoomCase& c = GetParam();
  PrefsManager::setModeType(c.mode);
  BuildRig(2);
  GameObject* sniperOverlay = Make("Sniper Scope");
  GameObject* assaultOverlay = Make("Assault Scope");
  GameObject* weaponCam = Make("Weapon Camera");
  GameObject* canvas = Make("Indicators");
  sniperOverlay->SetActive(false);
  assaultOverlay->SetActive(false);
  inv->ZoomImageSniperMode = sniperOverlay;
  inv->ZoomImageAssultMode = assaultOverlay;
  inv->WeaponCamera = weaponCam;
  // The null entry is a gap in the canvas list that SwitchZoom has to pass over.
  inv->IndicatorCanvas = {canvas, nullptr};
  WeaponEffects* effects = holder->AddComponent<WeaponEffects>();
  // SetUp clears BulletTimeManager::instance, so without this line there is no coordinator and the
  // canvas and effects stay on during the zoom.
  if (c.bulletTime) Make("Bullet Time")->AddComponent<BulletTimeManager>();
  CreateRig();

  inv->SwitchZoom(true);
  EXPECT_EQ(sniperOverlay->activeSelf(), c.sniperOverlay);
  EXPECT_EQ(assaultOverlay->activeSelf(), c.assaultOverlay);
  EXPECT_FALSE(weaponCam->activeSelf());
  EXPECT_EQ(canvas->activeSelf(), !c.bulletTime) << "the canvases follow only with the coordinator";
  EXPECT_EQ(effects->isActive, !c.bulletTime);

  inv->SwitchZoom(false);
  EXPECT_FALSE(sniperOverlay->activeSelf());
  EXPECT_FALSE(assaultOverlay->activeSelf());
  EXPECT_TRUE(weaponCam->activeSelf());
  EXPECT_TRUE(canvas->activeSelf());
  EXPECT_TRUE(effects->isActive);
}

// An empty mode shows neither overlay, though the weapon camera still goes off. The last case
// repeats the first without a coordinator.
INSTANTIATE_TEST_SUITE_P(Modes, InventoryZoomTest,
                         ::testing::Values(ZoomCase{"SniperMode", true, false, true},
                                           ZoomCase{"AssultMode", false, true, true},
                                           ZoomCase{"", false, false, true},
                                           ZoomCase{"SniperMode", true, false, false}));

TEST_F(InventoryTest, SelectedGrenadeIsShownThenThePreviousWeaponReturns) {
  PrefsManager::SetSelectedWeaponIndex(1);
  BuildRig(5);
  weapons[3]->ammo = 0;  // an empty grenade is skipped
  weapons[4]->ammo = 2;
  // Positions here differ from those in weaponOrder: entry 0 is weapon 3 and entry 1 is weapon 4.
  // Skipping the empty one therefore gives currentGrenade 1 and grenadeWeapon 4.
  inv->grenadeOrder = {weapons[3]->gameObject(), weapons[4]->gameObject()};
  CreateRig();
  PastInputDelay();

  Press("Select Next Grenade");
  EXPECT_EQ(inv->currentGrenade, 1);
  EXPECT_EQ(inv->grenadeWeapon, 4);
  EXPECT_TRUE(inv->displayingGrenade);
  Advance(0.25);
  EXPECT_EQ(inv->currentWeapon, 4);
  Advance(1.0);
  EXPECT_EQ(inv->currentWeapon, 1) << "back to the weapon held before";
  Advance(PlayerWeapons::kGrenadeDisplayTime);
  EXPECT_FALSE(inv->displayingGrenade);
}

TEST_F(InventoryTest, OffhandThrowReturnsOnceTheGrenadeIsThrown) {
  PrefsManager::SetSelectedWeaponIndex(2);
  BuildRig(4);
  weapons[3]->ammo = 3;
  weapons[3]->cycleSelect = false;  // reached only as an off-hand throw
  inv->grenadeOrder = {weapons[3]->gameObject()};
  CreateRig();
  PastInputDelay();

  // The button is held for two frames because the input record and the inventory may tick in
  // either order after the poll.
  InputSystem::Get().SimulateButton("Throw Grenade", true);
  Frames(2);
  InputSystem::Get().SimulateButton("Throw Grenade", false);
  EXPECT_TRUE(inv->pullGrenadeState);
  EXPECT_TRUE(inv->offhandThrowActive);
  EXPECT_EQ(inv->prevWepToGrenIndex, 2);
  Advance(0.3);
  EXPECT_EQ(inv->currentWeapon, 3);

  // What the grenade's weapon does: the released button ends the pull, then
  // the grenade leaves the hand.
  inv->pullGrenadeState = false;
  // The next frame clears offhandThrowActive and starts the switch back to prevWepToGrenIndex,
  // here weapon 2.
  inv->grenadeThrownState = true;
  Frames(1);
  EXPECT_FALSE(inv->pullGrenadeState);
  EXPECT_FALSE(inv->offhandThrowActive);
  Advance(0.3);
  EXPECT_EQ(inv->currentWeapon, 2);
}

TEST_F(InventoryTest, LoopingWeaponAudioPausesWithTheGame) {
  BuildRig(2);
  CreateRig();
  AudioSource* loop = inv->aSources.at(1);
  // The clip lasts one second, 44100 samples at 44100 Hz; looping keeps it from running out during
  // the test.
  loop->clip = AudioClip::Create("auto fire", 44100, 1, 44100);
  loop->loop = true;
  loop->Play();
  ASSERT_TRUE(loop->isPlaying());

  Time::SetTimeScale(0);
  Frames(2);
  EXPECT_TRUE(inv->audioPaused);
  EXPECT_TRUE(loop->isPaused());
  Time::SetTimeScale(1);
  Frames(1);
  EXPECT_FALSE(inv->audioPaused);
  EXPECT_TRUE(loop->isPlaying());
}

TEST_F(InventoryTest, ViewToggleRestsTheWeaponAndCameraAngles) {
  PrefsManager::SetSelectedWeaponIndex(1);
  BuildRig(2);
  CreateRig();
  weapons[1]->gunAnglesTarget = {4, -3, 2};
  camControl->CameraAnglesAnim = {1, 2, 3};
  // The flag is a request for one toggle: the inventory clears it in the frame that serves it.
  inv->cameraToggleState = true;
  Frames(1);
  EXPECT_FALSE(inv->cameraToggleState);
  EXPECT_EQ(weapons[1]->gunAnglesTarget, Vector3::zero);
  EXPECT_EQ(camControl->CameraAnglesAnim, Vector3::zero);
}

}  // namespace
}  // namespace sniper::test
