// The stored loadout on the equipped gun: upgrades, paint and glow, scope
// items, and the fixed magazines of some sniper levels.
#include <limits>

#include "combat/EnableScopeBehaviour.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Material.h"
#include "platform/render/MeshEffect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "tests/player/inventory_fixture.h"

namespace sniper::test {
namespace {

// Puts a loadout into the save data, builds a rig and checks what reaches the equipped gun:
// statistics, parts, silencer, paint, glow, zoom and magazine. The constants tie the two sides
// together, since upgrades are saved under type and gun number while the rig finds the weapon by
// its slot. Equip and StoreItem fill the store, AddSlot hangs part objects on the inactive rig,
// and CreateRig applies the loadout, so all of it must be ready by then. Some checks wait one more
// frame, because the gun's own set-up touches the same values.
constexpr int kType = 3;  // the equipped gun is sniper gun 3_1
constexpr int kGun = 1;
constexpr int kSlot = 2;  // its place in the rig's weaponOrder

class InventoryUpgradeTest : public InventoryTest {
 protected:
  // Type and id pick the saved upgrades, and the index picks the object in weaponOrder. All three
  // have to mean the same gun, or the upgrades of one would end up on another.
  void Equip() {
    PrefsManager::SetSelectedWeaponType(kType);
    PrefsManager::SetSelectedWeaponId(kGun);
    PrefsManager::SetSelectedWeaponIndex(kSlot);
  }
  // The item number doubles as the index into the slot's part list. A slot for which nothing was
  // stored uses part 0, the built-in one.
  static void StoreItem(UpgradeType u, int item, std::vector<Stats> stats = {}) {
    PrefsManager::SetSelectedUpgradeTypeOfSelectedWeapon(kType, kGun, u, item, stats, false);
  }
  // An upgrade slot on the gun with one part object per name.
  std::vector<GameObject*> AddSlot(WeaponBehavior* gun, UpgradeType u, const std::vector<std::string>& parts,
                                   const std::vector<bool>& activeInTemplate) {
    UpgradesOfWeaponfromPrefs slot;
    slot.name = UpgradeTypeName(u);
    slot.upgradeType = u;
    std::vector<GameObject*> out;
    // The two lists are read side by side, so activeInTemplate needs at least as many entries as
    // parts.
    for (size_t i = 0; i < parts.size(); ++i) {
      GameObject* part = Child(gun->gameObject(), parts[i]);
      part->SetActive(activeInTemplate[i]);
      slot.item.emplace_back(part);
      out.push_back(part);
    }
    // The slot's place in upgrades follows the order of the AddSlot calls; the first becomes
    // upgrades[0], the name used in the log. The returned pointers refer to the part objects, so
    // copying the slot here does not affect them.
    gun->upgrades.push_back(slot);
    return out;
  }
  // Valid only after BuildRig with at least three weapons, since the slot is index 2 and the
  // access is unchecked.
  WeaponBehavior* Gun() const { return weapons[kSlot]; }
};

// One saved statistic; valueForGun is the amount added to the gun's template value.
struct StatEntry {
  UpgradeType slot;
  Stat stat;
  float valueForGun;
};

// The saved entries, followed by the values the equipped gun must hold once they are applied.
struct StatCase {
  std::vector<StatEntry> entries;
  int damage;
  float range;
  int bulletsPerClip;
  int bulletsToReload;
  int bulletsLeft;
};

class InventoryStatTest : public InventoryUpgradeTest, public ::testing::WithParamInterface<StatCase> {};

// The template gun: damage 10, range 100, 30 of 30 in the magazine, whole-magazine reloads.
TEST_P(InventoryStatTest, StoredStatisticsChangeOnlyTheEquippedGun) {
  const StatCase& c = GetParam();
  Equip();
  // The gun gets no part objects in this test, so the statistics have to apply even when the model
  // has no matching slot.
  for (const StatEntry& e : c.entries) StoreItem(e.slot, 1, {Stats{e.stat, 0.1f, e.valueForGun}});
  // Four entries put a weapon at index 3 beside the equipped one, to show that its neighbour is
  // left alone.
  BuildRig(4);
  CreateRig();
  Frames(1);  // the gun's own set-up has run and clamped its magazine

  EXPECT_EQ(Gun()->damage, c.damage);
  EXPECT_FLOAT_EQ(Gun()->range, c.range);
  EXPECT_EQ(Gun()->bulletsPerClip, c.bulletsPerClip);
  EXPECT_EQ(Gun()->bulletsToReload, c.bulletsToReload);
  EXPECT_EQ(Gun()->bulletsLeft, c.bulletsLeft);
  WeaponBehavior* other = weapons[3];
  EXPECT_EQ(other->damage, 10) << "a weapon that was not selected keeps its template values";
  EXPECT_EQ(other->bulletsPerClip, 30);
}

// The change is truncated before it is added: 4.9 becomes 4 and gives 14, while -2.5 becomes -2
// and gives 8, where truncating the sum 7.5 would give 7. Changes from several slots add up, so 10
// + 3 + 2 is 15. A magazine change of -40 would take 30 to -10, and the size stops at 1 with
// nothing loaded.
INSTANTIATE_TEST_SUITE_P(
    Stats, InventoryStatTest,
    ::testing::Values(
        StatCase{{{UpgradeType::Scope_4, Stat::Damage, 4.9f}}, 14, 100, 30, 30, 30},  // truncated towards zero
        StatCase{{{UpgradeType::Scope_4, Stat::Damage, -2.5f}}, 8, 100, 30, 30, 30},
        StatCase{{{UpgradeType::Butt_1, Stat::Range, 12.7f}}, 10, 112, 30, 30, 30},
        // The magazine statistic enlarges the magazine and keeps whole-magazine reloads.
        StatCase{{{UpgradeType::Magazine_3, Stat::FireRate, 10}}, 10, 100, 40, 40, 40},
        StatCase{{{UpgradeType::Laser_0, Stat::Accuracy, 0.9f}}, 10, 100, 30, 30, 30},
        StatCase{{{UpgradeType::Silencer_2, Stat::Damage, 3},
                  {UpgradeType::Scope_4, Stat::Damage, 2},
                  {UpgradeType::Paint_5, Stat::Range, -20}},
                 15, 80, 30, 30, 30},
        // A hand-edited store: a change beyond the int range stops at its limit.
        StatCase{{{UpgradeType::Scope_4, Stat::Damage, 3e9f}}, std::numeric_limits<int>::max(), 100, 30, 30, 30},
        // A shrinking magazine never leaves a gun that cannot fire.
        StatCase{{{UpgradeType::Magazine_3, Stat::FireRate, -40}}, 10, 100, 1, 0, 0}));

TEST_F(InventoryUpgradeTest, EachStatisticIsLogged) {
  Equip();
  StoreItem(UpgradeType::Scope_4, 1, {Stats{Stat::Damage, 0.2f, 4.9f}});
  BuildRig(3);
  CreateRig();
  // The log names the amount actually added, 4, and not the stored 4.9.
  EXPECT_TRUE(log->Contains("DamageValueToAddIs4"));
  EXPECT_TRUE(log->Contains("skinNumber = 0"));
}

TEST_F(InventoryUpgradeTest, OnlyTheEquippedPartIsSwitchedOn) {
  Equip();
  StoreItem(UpgradeType::Scope_4, 2);
  BuildRig(3);
  // Parts 0 and 3 start switched on, which shows that fitting part 2 does not switch the others
  // off.
  std::vector<GameObject*> scopes =
      AddSlot(Gun(), UpgradeType::Scope_4, {"iron", "red dot", "long scope", "rail"}, {true, false, false, true});
  std::vector<GameObject*> butts = AddSlot(Gun(), UpgradeType::Butt_1, {"stock", "padded"}, {false, false});
  CreateRig();
  EXPECT_TRUE(scopes[2]->activeSelf());
  EXPECT_TRUE(scopes[0]->activeSelf()) << "other items keep the template's state";
  EXPECT_FALSE(scopes[1]->activeSelf());
  EXPECT_TRUE(scopes[3]->activeSelf());
  EXPECT_TRUE(butts[0]->activeSelf()) << "nothing equipped: the built-in part";
  EXPECT_FALSE(butts[1]->activeSelf());
}

TEST_F(InventoryUpgradeTest, StoredItemTheModelLacksFitsTheBuiltInPart) {
  Equip();
  StoreItem(UpgradeType::Scope_4, 7);
  BuildRig(3);
  // Both parts start off, so part 0 can be on afterwards only through the fallback.
  std::vector<GameObject*> scopes = AddSlot(Gun(), UpgradeType::Scope_4, {"iron", "red dot"}, {false, false});
  CreateRig();
  EXPECT_TRUE(scopes[0]->activeSelf());
  EXPECT_FALSE(scopes[1]->activeSelf());
  EXPECT_TRUE(log->ContainsSubstring("equipped Scope_4 item 7 is outside upgrades[0].item (2 entries)"));
}

// Expected results for one part name: whether shots are silent, whether the silenced clip replaces
// the original, and whether the muzzle flash object stays on.
struct SilencerCase {
  const char* part;
  bool silent;
  bool silencedSound;
  bool flashShown;
};

class InventorySilencerTest : public InventoryUpgradeTest, public ::testing::WithParamInterface<SilencerCase> {};

TEST_P(InventorySilencerTest, SilencerPart) {
  const SilencerCase& c = GetParam();
  Equip();
  StoreItem(UpgradeType::Silencer_2, 1);
  BuildRig(3);
  auto silenced = AudioClip::Create("silenced", 64, 1, 22050);
  auto original = AudioClip::Create("original", 64, 1, 22050);
  Gun()->SilencedFire = silenced;
  Gun()->orignalFire = original;
  GameObject* flash = Child(Gun()->gameObject(), "flash");
  Gun()->muzzleFlash = flash->transform();
  // The name of the fitted part decides the effect; it is the one input that differs between the
  // cases.
  AddSlot(Gun(), UpgradeType::Silencer_2, {"bare", c.part}, {true, false});
  CreateRig();
  Frames(1);
  EXPECT_EQ(Gun()->silentShots, c.silent);
  EXPECT_EQ(Gun()->initialSilentShots, c.silent) << "the gun's set-up keeps every shot silent";
  EXPECT_EQ(Gun()->fireSnd, c.silencedSound ? silenced : original);
  EXPECT_EQ(flash->activeSelf(), c.flashShown);
}

// A silencer changes all three results, the suppressor none of them, and the muzzler hides the
// flash but leaves the sound and the silent flag alone.
INSTANTIATE_TEST_SUITE_P(Parts, InventorySilencerTest,
                         ::testing::Values(SilencerCase{"gun silencer", true, true, false},
                                           SilencerCase{"suppressor", false, false, true},
                                           SilencerCase{"muzzler", false, false, false}));

// Skin 0 keeps the gun's own paint and a higher number is an index into SkinMaterials. A glow of 0
// means off.
struct PaintCase {
  int skin;
  int glow;
};

class InventoryPaintTest : public InventoryUpgradeTest, public ::testing::WithParamInterface<PaintCase> {
 protected:
  MeshRenderer* MakeRenderer(GameObject* parent, const std::string& name, std::shared_ptr<Material> m) {
    auto* r = Child(parent, name)->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({std::move(m)});
    return r;
  }
  GameObject* Glow(GameObject* over, const std::string& name, bool active) {
    // The effect sits on a child object, so the glow can be switched without hiding the renderer
    // it lights.
    GameObject* g = Child(over, name);
    g->AddComponent<MeshEffect>()->target = over;
    g->SetActive(active);
    return g;
  }
  static std::shared_ptr<Material> Named(const std::string& name) {
    auto m = Material::Create();
    m->name = name;
    return m;
  }
  // The asset's name, without the mark of a renderer's own instance.
  static std::string NameOf(Renderer* r) {
    std::string n = r->sharedMaterials[0]->name;
    const std::string mark = " (Instance)";
    // The length test comes first because the sizes are unsigned and the subtraction would wrap
    // for a short name. For example, "paint (Instance)" has 16 characters and the mark 11, which
    // leaves "paint".
    if (n.size() > mark.size() && n.compare(n.size() - mark.size(), mark.size(), mark) == 0) n.resize(n.size() - mark.size());
    return n;
  }
  // The body shows the glow of its effect.
  static bool Glows(Renderer* r, GameObject* glow) {
    return r->sharedMaterials[0]->GetColor(MeshEffect::kEmissionProperty) ==
           glow->GetComponent<MeshEffect>()->EmissionColor();
  }
};

TEST_P(InventoryPaintTest, PaintAndGlow) {
  const PaintCase& c = GetParam();
  Equip();
  PrefsManager::SetWeaponSkinNumber(c.skin);
  PrefsManager::SetUseWeaponMeshEffect(c.glow);
  BuildRig(3);
  GameObject* gunObj = Gun()->gameObject();
  auto plain = Named("plain");
  auto paint = Named("paint");
  auto partMat = Named("part paint");
  auto bulletPlain = Named("bullet plain");
  auto bulletMat = Named("bullet default");
  MeshRenderer* body = MakeRenderer(gunObj, "body", plain);
  MeshRenderer* part = MakeRenderer(gunObj, "part", plain);
  MeshRenderer* bullet = MakeRenderer(gunObj, "bullet", bulletPlain);
  // The body glow starts off and the other two start on, so the cases show glows being switched in
  // both directions.
  GameObject* bodyGlow = Glow(body->gameObject(), "body glow", false);
  GameObject* partGlow = Glow(part->gameObject(), "part glow", true);
  GameObject* bulletGlow = Glow(bullet->gameObject(), "bullet glow", true);
  Gun()->SkinRenderers = {body};
  // Entry 0 is the gun's own paint, so skin 1 selects the second material.
  Gun()->SkinMaterials = {plain, paint};
  Gun()->MeshEffects = {bodyGlow, nullptr};
  // This list has no entry for the gun's own paint: with skin 1 the part takes entry 0 while the
  // body takes entry 1.
  Gun()->otherWeaponPaints = {OtherWeaponPaint{part, {partMat}, partGlow}};
  Gun()->ActionBullet = BulletComponents{bullet, bulletGlow};
  inv->bulletMatDefault = {bulletMat};
  CreateRig();

  const bool painted = c.skin != 0;
  // Exactly one material each; a glowing renderer shows its own instance of it.
  ASSERT_EQ(body->sharedMaterials.size(), 1u);
  ASSERT_EQ(part->sharedMaterials.size(), 1u);
  ASSERT_EQ(bullet->sharedMaterials.size(), 1u);
  EXPECT_EQ(NameOf(body), painted ? "paint" : "plain");
  EXPECT_EQ(NameOf(part), painted ? "part paint" : "plain");
  EXPECT_EQ(NameOf(bullet), painted ? "bullet default" : "bullet plain");
  EXPECT_EQ(log->Contains("other renderers exist, changing them"), painted);
  EXPECT_EQ(bodyGlow->activeSelf(), c.glow != 0);
  // A paint switches the other glows off; the glow flag brings them all back.
  EXPECT_EQ(partGlow->activeSelf(), !painted || c.glow != 0);
  // With neither paint nor glow the object keeps its starting state, on. Paint alone switches it
  // off, and with the glow flag set it ends up on whatever the skin.
  EXPECT_EQ(bulletGlow->activeSelf(), !painted || c.glow != 0);
  EXPECT_EQ(log->Contains("Use Mesh Effects = true"), c.glow != 0);
  // This depends on order: the effect has to pick up the body's material after the paint has been
  // changed, or the glow would stay with the old one.
  EXPECT_EQ(Glows(body, bodyGlow), c.glow != 0) << "the glow lights the paint now on the body";
  EXPECT_EQ(paint->GetColor(MeshEffect::kEmissionProperty), Material::Create()->GetColor(MeshEffect::kEmissionProperty))
      << "the shared paint stays as it is";

  // Switching the glow off gives the material its own emission back.
  bodyGlow->SetActive(false);
  EXPECT_FALSE(Glows(body, bodyGlow));
}

// The four cases are all the combinations of painted or not with glowing or not.
INSTANTIATE_TEST_SUITE_P(Skins, InventoryPaintTest,
                         ::testing::Values(PaintCase{0, 0}, PaintCase{1, 0}, PaintCase{1, 1}, PaintCase{0, 1}));

// A new paint under a glow that is already on: only a mesh refresh moves the
// glow onto it; particles are never lit.
TEST_F(InventoryTest, GlowFollowsRepaintOnlyAfterAMeshRefresh) {
  GameObject* part = Make("part");
  auto* mesh = part->AddComponent<MeshRenderer>();
  auto* sparks = Child(part, "sparks")->AddComponent<ParticleSystemRenderer>();
  auto first = Material::Create();
  auto second = Material::Create();
  mesh->SetSharedMaterials({first});
  sparks->SetSharedMaterials({Material::Create()});
  GameObject* glowObj = Child(part, "glow");
  // No target is set here, and the effect still covers the mesh renderer on its parent object.
  auto* glow = glowObj->AddComponent<MeshEffect>();
  EXPECT_TRUE(glow->Covers(mesh));
  EXPECT_FALSE(glow->Covers(sparks));
  const Color lit = glow->EmissionColor();
  const Color unlit = second->GetColor(MeshEffect::kEmissionProperty);

  mesh->SetSharedMaterials({second});
  // Refreshing the colour reaches only materials the effect has already picked up, so the new one
  // stays unlit until the mesh refresh below.
  glow->RefreshColor();
  EXPECT_EQ(mesh->sharedMaterials[0]->GetColor(MeshEffect::kEmissionProperty), unlit);
  glow->RefreshMeshWithoutParticles();
  EXPECT_EQ(mesh->sharedMaterials[0]->GetColor(MeshEffect::kEmissionProperty), lit);
  EXPECT_EQ(sparks->sharedMaterials[0]->GetColor(MeshEffect::kEmissionProperty), unlit);

  glow->glowColor = Color::Red();
  glow->RefreshColor();
  // By now the effect holds the new material, so a colour refresh is enough. The expected colour
  // is read again because the saved one belongs to the old glowColor.
  EXPECT_EQ(mesh->sharedMaterials[0]->GetColor(MeshEffect::kEmissionProperty), glow->EmissionColor());
  glowObj->SetActive(false);
  EXPECT_EQ(mesh->sharedMaterials[0]->GetColor(MeshEffect::kEmissionProperty), unlit);
  EXPECT_EQ(second->GetColor(MeshEffect::kEmissionProperty), unlit) << "the shared asset never glows";
}

TEST_F(InventoryUpgradeTest, SkinOutsideTheMaterialsKeepsTheGunsOwnPaint) {
  Equip();
  // SkinMaterials gets a single entry below, so 0 is the only valid number and 5 must leave the
  // body's material untouched.
  PrefsManager::SetWeaponSkinNumber(5);
  BuildRig(3);
  auto plain = Material::Create();
  auto* body = Child(Gun()->gameObject(), "body")->AddComponent<MeshRenderer>();
  body->SetSharedMaterials({plain});
  Gun()->SkinRenderers = {body};
  Gun()->SkinMaterials = {plain};
  CreateRig();
  EXPECT_EQ(body->sharedMaterials[0], plain);
  EXPECT_TRUE(log->ContainsSubstring("stored WeaponSkinNumber 5 names no material of SkinMaterials (1 entries)"));
}

struct ScopeCase {
  int item;
  float zoomFOV;
  bool imageZoom;
};

class InventoryScopeTest : public InventoryUpgradeTest, public ::testing::WithParamInterface<ScopeCase> {};

TEST_P(InventoryScopeTest, ScopeItemSetsTheZoomWhenItBecomesActive) {
  const ScopeCase& c = GetParam();
  Equip();
  StoreItem(UpgradeType::Scope_4, c.item);
  BuildRig(3);
  std::vector<GameObject*> scopes = AddSlot(Gun(), UpgradeType::Scope_4, {"iron", "x8"}, {true, false});
  // The component sits on part 1, which is off in the template, so it acts only if the loadout
  // switches that part on. Its fields are filled in before CreateRig for the same reason.
  auto* zoom = scopes[1]->AddComponent<EnableScopeBehaviour>();
  zoom->ZoomFOV = 12;
  zoom->weaponBehavior = Gun();
  CreateRig();
  EXPECT_FLOAT_EQ(Gun()->zoomFOV, c.zoomFOV);
  EXPECT_EQ(Gun()->imageZoom, c.imageZoom);
}

// Item 1 activates the part and brings its field of view of 12 with image zoom. Item 0 leaves the
// part off, and the gun keeps 55 and no image zoom.
INSTANTIATE_TEST_SUITE_P(Items, InventoryScopeTest,
                         ::testing::Values(ScopeCase{1, 12, true}, ScopeCase{0, 55, false}));

// The shots value is read only when fixed is true; the 0 in the other cases is a filler.
struct FixedMagazineCase {
  const char* mode;
  int level;
  bool fixed;
  int shots;
};

class InventoryFixedMagazineTest : public InventoryUpgradeTest,
                                   public ::testing::WithParamInterface<FixedMagazineCase> {};

TEST_P(InventoryFixedMagazineTest, SomeSniperLevelsGiveAFixedMagazine) {
  const FixedMagazineCase& c = GetParam();
  Equip();
  PrefsManager::setModeType(c.mode);
  PrefsManager::setCurrentLevel(c.level);
  // The upgrade is stored in all the cases, so a fixed magazine has to override it, while other
  // levels must show 30 + 10 = 40.
  StoreItem(UpgradeType::Magazine_3, 1, {Stats{Stat::FireRate, 0.2f, 10}});
  BuildRig(3);
  CreateRig();
  Frames(1);  // the gun's set-up must not undo it
  EXPECT_TRUE(log->Contains(std::string(c.mode) + std::to_string(c.level)));
  if (c.fixed) {
    EXPECT_EQ(Gun()->bulletsLeft, c.shots);
    EXPECT_EQ(Gun()->bulletsPerClip, c.shots);
    EXPECT_EQ(Gun()->ammo, 0);
    EXPECT_EQ(Gun()->maxAmmo, 0);
    EXPECT_EQ(Gun()->bulletsToReload, 0);
  } else {
    EXPECT_EQ(Gun()->bulletsLeft, 40) << "the gun's own (upgraded) magazine";
    EXPECT_EQ(Gun()->bulletsPerClip, 40);
    EXPECT_EQ(Gun()->ammo, 90);
  }
}

// Both mode and level count: level 14 fixes 15 shots in sniper mode but nothing in assault mode,
// and within sniper mode level 11 fixes 2 shots while level 13 keeps the gun's own magazine.
INSTANTIATE_TEST_SUITE_P(Levels, InventoryFixedMagazineTest,
                         ::testing::Values(FixedMagazineCase{"SniperMode", 14, true, 15},
                                           FixedMagazineCase{"AssultMode", 14, false, 0},
                                           FixedMagazineCase{"SniperMode", 11, true, 2},
                                           FixedMagazineCase{"SniperMode", 13, false, 0}));

}  // namespace
}  // namespace sniper::test
