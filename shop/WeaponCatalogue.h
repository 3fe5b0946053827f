#pragma once
// The shop's catalogue, read from assets/catalogue: the categories in
// category-index order, each with its guns (name, price, base statistics,
// model shape, camera poses per upgrade type) and every gun's upgrade panels
// with their priced items. Checked in full when read; an error names the file
// and the JSON pointer ("catalogue/sniper.json: /guns/2/price: ...") and
// nothing is loaded.
//
//   catalogue.json    {"categories": ["catalogue/pistol.json", ...]}
//   <category>.json   {"weaponType": "SNIPER", "camera": {<type>: pose, ...},
//                      "upgrades": {<type>: [item, ...], ...}, "guns": [gun, ...]}
//   gun               {"id", "weaponName", "price", "weaponIndexInGamePlay",
//                      "upgradePriceFactor", "stats": [damage, range, fireRate, accuracy],
//                      "model": {"kind", "length", "height", "body", ...},
//                      optional "camera" and "upgrades" replacing the category's}
//   item              {"name", "price", "stats": [{"stat", "ui", "gun"}], "material", "glow"}
//
// Types are written by enumerator name ("Scope_4"), statistics by name
// ("Accuracy"). Item 0 of every type is the built-in part: free, no changes.
// A gun's item prices are the category's prices times its upgradePriceFactor,
// rounded to tens. The same files feed tools/make_gun_models.py, which builds
// each gun's model prefabs (prefabs/guns/models/<id>, prefabs/guns/menu/<id>).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "save/UpgradeTypes.h"

namespace sniper {

class WeaponCatalogue : public Asset {
 public:
  struct StatChange {
    Stat stat = Stat::Damage;
    float ui = 0;   // change of the shop bar fill
    float gun = 0;  // change applied to the in-game weapon
  };
  struct Item {
    std::string name;
    int price = 0;  // cash
    std::vector<StatChange> stats;
    std::string material;  // paints: the body material; empty keeps the gun's own
    bool glow = false;     // paints: the body glows with it
  };
  struct CameraPose {
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};  // Euler angles, degrees
  };
  struct Model {
    std::string kind;    // one of ModelKinds()
    float length = 0;    // metres, muzzle to butt
    float height = 0;    // metres
    std::string body;    // material of the paintable body
  };
  struct Gun {
    std::string id;  // names its prefabs
    std::string weaponName;
    int price = 0;
    int weaponIndexInGamePlay = 0;  // position in the player's in-game weapon list
    float upgradePriceFactor = 1;
    std::array<float, kStatCount> stats{};  // base bar fills, Stat order
    Model model;
    std::array<std::vector<Item>, kUpgradeTypeCount> upgrades;  // UpgradeType order
    std::array<CameraPose, kUpgradeTypeCount> camera;           // gun-camera pose per upgrade type
  };
  struct Category {
    std::string file;
    std::string weaponType;  // display name
    std::vector<Gun> guns;
  };

  std::vector<Category> categories;

  // Reads the index file and every category file it lists (paths relative to
  // the assets folder). Null with `error` set when anything is wrong.
  static std::shared_ptr<WeaponCatalogue> Read(const std::string& indexPath, std::string& error);
  // The same from parsed documents: the index, and a reader for each listed
  // file (tests feed edited copies through it).
  using FileReader = std::function<bool(const std::string& path, Json& doc, std::string& error)>;
  static std::shared_ptr<WeaponCatalogue> Parse(const Json& index, const std::string& indexPath,
                                                const FileReader& readFile, std::string& error);

  const Gun* FindGun(int category, int gun) const;
  int GunCount() const;

  // Prefab of a gun's model on its own, and of the model as the menu shows it.
  static std::string ModelPrefab(const Gun& gun) { return "prefabs/guns/models/" + gun.id; }
  static std::string MenuPrefab(const Gun& gun) { return "prefabs/guns/menu/" + gun.id; }

  static const std::vector<std::string>& ModelKinds();
  static constexpr const char* kDefaultPath = "catalogue/catalogue.json";
  static constexpr int kMinCategories = 4;
  static constexpr int kSniperCategory = 3;
};

}  // namespace sniper
