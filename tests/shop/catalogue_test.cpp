/*
 * Checks the gun catalogue from two sides. The first test reads the shipped files from disk
 * through Read and walks categories, guns and upgrade lists, loading the prefabs they lead to. The
 * second feeds damaged documents to Parse through a reader that alters one JSON file in memory,
 * and compares the error with the expected file name, JSON pointer and reason. The shipped data
 * must be valid for the second test to mean anything, because a fault elsewhere could be reported
 * before the edited one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "shop/WeaponCatalogue.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

class CatalogueTest : public EngineFixture {};

TEST_F(CatalogueTest, ShippedCatalogueHasEveryCategoryGunAndPanel) {
  std::string error;
  auto c = WeaponCatalogue::Read(WeaponCatalogue::kDefaultPath, error);
  ASSERT_TRUE(c) << error;
  // An ASSERT, because the loop below indexes four categories and a shorter list would be read
  // past its end.
  ASSERT_EQ(c->categories.size(), 4u);
  // The workshop's arrows take the last gun of each category to be 3, 8, 3, 5.
  const size_t expected[] = {4, 9, 4, 6};
  for (int t = 0; t < 4; ++t) {
    const auto& cat = c->categories[t];
    // Sizes are the last index plus one, so a last gun of 8 means 9 guns. Adding or removing a gun
    // means changing both this table and the workshop's arrows.
    EXPECT_EQ(cat.guns.size(), expected[t]) << cat.file;
    EXPECT_EQ(cat.guns[0].price, 0) << cat.file << ": gun 0 is owned from the start";
    for (const auto& gun : cat.guns) {
      for (int u = 0; u < kUpgradeTypeCount; ++u) {
        // Stops the test on a short list, since item 0 is read on the next line. Two is the least
        // the parser accepts: the built-in part and one item to buy.
        ASSERT_GE(gun.upgrades[u].size(), 2u) << gun.id << " type " << u;
        EXPECT_EQ(gun.upgrades[u][0].price, 0) << gun.id;
        // Starts at 1 because item 0 is the free built-in part; a later item at price 0 fails
        // here.
        for (size_t k = 1; k < gun.upgrades[u].size(); ++k) EXPECT_GT(gun.upgrades[u][k].price, 0) << gun.id;
      }
      std::string why;
      // Loading the prefab, not just building its path, shows that the name derived from the gun
      // leads to something that can be read.
      EXPECT_TRUE(Assets::Load<Prefab>(WeaponCatalogue::MenuPrefab(gun), &why)) << why;
      EXPECT_TRUE(Assets::Load<Prefab>(WeaponCatalogue::ModelPrefab(gun), &why)) << why;
    }
  }
  // Item prices follow the gun's factor, in tens: 900 x 1.4 for the third sniper's x6 scope.
  EXPECT_EQ(c->categories[3].guns[2].upgrades[4][1].price, 1260);
}

struct BadEdit {
  const char* file;  // the category file edited, or the index
  // Changes the parsed document in memory, so the shipped file on disk stays as it is for the next
  // case.
  std::function<void(Json&)> edit;
  // Compared as a prefix of the real message. The missing.json case relies on this: it stops after
  // the colon, before the reason given by the file reader.
  const char* error;
};

TEST_F(CatalogueTest, BadEditsAreNamedByFileAndPointer) {
  const BadEdit cases[] = {
      {"catalogue/sniper.json", [](Json& j) { j["guns"][2]["price"] = -5; },
       "catalogue/sniper.json: /guns/2/price: must be a whole number from 0 to 100000000"},
      {"catalogue/pistol.json", [](Json& j) { j["guns"][0]["price"] = 100; },
       "catalogue/pistol.json: /guns/0/price: gun 0 of a category is owned from the start and costs 0"},
      {"catalogue/assault.json", [](Json& j) { j["guns"][1]["stats"][2] = 1.5; },
       "catalogue/assault.json: /guns/1/stats/2: must be a number from 0 to 1"},
      {"catalogue/assault.json", [](Json& j) { j["guns"][1]["stats"].erase(3); },
       "catalogue/assault.json: /guns/1/stats: must be 4 bar fills: Damage, Range, FireRate, Accuracy"},
      {"catalogue/demolition.json", [](Json& j) { j["upgrades"]["Scope_4"][0]["price"] = 10; },
       "catalogue/demolition.json: /upgrades/Scope_4/0/price: item 0 is the built-in part and must cost 0"},
      {"catalogue/sniper.json", [](Json& j) { j["upgrades"]["Paint_5"][2]["material"] = "materials/guns/none.json"; },
       "catalogue/sniper.json: /upgrades/Paint_5/2/material: cannot read 'materials/guns/none.json'"},
      {"catalogue/sniper.json", [](Json& j) { j["upgrades"]["Scope_4"][1]["stats"][0]["stat"] = "Speed"; },
       "catalogue/sniper.json: /upgrades/Scope_4/1/stats/0/stat: 'Speed' is not Damage, Range, FireRate or Accuracy"},
      {"catalogue/pistol.json", [](Json& j) { j["guns"][1]["model"]["kind"] = "banana"; },
       "catalogue/pistol.json: /guns/1/model/kind: unknown model kind 'banana'"},
      {"catalogue/assault.json", [](Json& j) { j["upgrades"]["Laser_1"] = j["upgrades"]["Laser_0"]; },
       "catalogue/assault.json: /upgrades/Laser_1: not an upgrade type (Laser_0, Butt_1, Silencer_2, Magazine_3, "
       "Scope_4, Paint_5)"},
      {"catalogue/assault.json", [](Json& j) { j["upgrades"].erase("Butt_1"); },
       "catalogue/assault.json: /upgrades/Butt_1: missing"},
      {"catalogue/sniper.json", [](Json& j) { j["guns"][3]["id"] = j["guns"][0]["id"]; },
       "catalogue/sniper.json: /guns/3/id: 'sniper_hunter' is used by another gun"},
      {"catalogue/sniper.json", [](Json& j) { j["guns"][1]["weaponIndexInGamePlay"] = 6; },
       "catalogue/sniper.json: /guns/1/weaponIndexInGamePlay: 6 is the place of another gun"},
      {"catalogue/sniper.json", [](Json& j) { j["guns"][1]["weaponNmae"] = "X"; },
       "catalogue/sniper.json: /guns/1/weaponNmae: unknown key"},
      {"catalogue/pistol.json", [](Json& j) { j["upgrades"]["Magazine_3"].erase(1); j["upgrades"]["Magazine_3"].erase(1); j["upgrades"]["Magazine_3"].erase(1); },
       "catalogue/pistol.json: /upgrades/Magazine_3: needs at least 2 items (the workshop shows magazine 1 for item 0)"},
      {"catalogue/catalogue.json", [](Json& j) { j["categories"].erase(3); },
       "catalogue/catalogue.json: /categories: must list at least 4 category files"},
      {"catalogue/catalogue.json", [](Json& j) { j["categories"][1] = "catalogue/missing.json"; },
       "catalogue/catalogue.json: /categories/1: cannot read 'catalogue/missing.json': "},
  };
  for (const BadEdit& c : cases) {
    SCOPED_TRACE(c.error);
    // Stands in for the plain file reader. Parse calls it for the category files the index lists,
    // so an edit reaches the parser without a temporary file.
    auto reader = [&](const std::string& path, Json& doc, std::string& why) {
      std::string full;
      if (!Assets::Resolve(path, full, why) || !SceneLoader::ReadJsonFile(full, doc, why)) return false;
      // Matches on the catalogue path, not the resolved one, so the names in the table must be
      // spelled as in the index.
      if (path == c.file) c.edit(doc);
      return true;
    };
    Json index;
    std::string why;
    // The index goes through the same reader, otherwise the two cases that edit catalogue.json
    // would have no effect.
    ASSERT_TRUE(reader(WeaponCatalogue::kDefaultPath, index, why)) << why;
    std::string error;
    EXPECT_FALSE(WeaponCatalogue::Parse(index, WeaponCatalogue::kDefaultPath, reader, error));
    // If the message is shorter than expected, substr returns what there is and the comparison
    // fails without throwing.
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
  }
}

}  // namespace
}  // namespace sniper::test
