/*
 * Turns the catalogue JSON into guns with prices, stats, camera poses and upgrade panels, and
 * refuses it at the first fault. Parse walks the index, fetches each listed category document
 * through a reader and gives it to ReadCategory, which reads the shared camera poses and upgrades
 * first, then builds each gun from copies of them plus its own overrides. A Checker holds the name
 * of the document being read and a reference to the caller's error string, so a failing helper
 * leaves its message there and its false travels up to a null result. A static registrar ties Read
 * to the asset system.
 */
#include "shop/WeaponCatalogue.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"

namespace sniper {

namespace {

// The first problem found, as "file: /pointer: what".
struct Checker {
  std::string file;
  // A reference to the caller's string: the index checker and each category checker write to the
  // same one, so a Checker must not outlive it.
  std::string& error;

  // Returns false so that a caller can report and give up in one statement. An empty pointer means
  // the document root and is printed as "/".
  bool Fail(const std::string& ptr, const std::string& what) {
    error = file + ": " + (ptr.empty() ? "/" : ptr) + ": " + what;
    return false;
  }
  // Only the listed keys (and "comment") may appear: a misspelt key is an
  // error rather than a value silently left at its default.
  bool Keys(const Json& j, const std::string& ptr, std::initializer_list<const char*> allowed) {
    // This test comes first because the contains and key lookups that follow in the callers assume
    // an object.
    if (!j.is_object()) return Fail(ptr, "must be an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "comment") continue;
      bool known = false;
      for (const char* a : allowed) known = known || it.key() == a;
      if (!known) return Fail(ptr + "/" + it.key(), "unknown key");
    }
    return true;
  }
  // An absent optional key succeeds and leaves out as it was, so callers pass a string that starts
  // empty. A key that is present must hold text even when it is optional: "" is an error, not a
  // way to say "none".
  bool String(const Json& j, const std::string& key, const std::string& ptr, std::string& out, bool required = true) {
    if (!j.contains(key)) return required ? Fail(ptr + "/" + key, "missing") : true;
    const Json& v = j[key];
    if (!v.is_string() || v.get<std::string>().empty()) return Fail(ptr + "/" + key, "must be a non-empty string");
    out = v.get<std::string>();
    return true;
  }
  bool Int(const Json& j, const std::string& key, const std::string& ptr, int minValue, int& out) {
    if (!j.contains(key)) return Fail(ptr + "/" + key, "missing");
    const Json& v = j[key];
    // The range is tested as long long before the value is narrowed to int, so an oversized number
    // such as 5000000000 is reported instead of wrapping.
    if (!v.is_number_integer() || v.get<long long>() < minValue || v.get<long long>() > 100000000)
      return Fail(ptr + "/" + key, Str("must be a whole number from ", minValue, " to 100000000"));
    out = v.get<int>();
    return true;
  }
  bool Float(const Json& v, const std::string& ptr, float lo, float hi, float& out) {
    // The isfinite test is needed as well as the range: both comparisons are false for NaN, which
    // would otherwise pass.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
      return Fail(ptr, Str("must be a number from ", lo, " to ", hi));
    out = v.get<float>();
    return true;
  }
  // Flags are optional: without the key, out keeps the value the caller gave it.
  bool Bool(const Json& j, const std::string& key, const std::string& ptr, bool& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) return Fail(ptr + "/" + key, "must be true or false");
    out = j[key].get<bool>();
    return true;
  }
  // Components are written as they are checked, so a bad third number leaves the first two already
  // stored. That does no harm as long as callers drop the result on false.
  bool Vec(const Json& v, const std::string& ptr, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return Fail(ptr, "must be an array of 3 numbers");
    for (int i = 0; i < 3; ++i)
      if (!Float(v[i], ptr + "/" + std::to_string(i), -100000.0f, 100000.0f, out[i])) return false;
    return true;
  }
  // A material, texture or other asset path that must name an existing file.
  bool AssetPath(const Json& j, const std::string& key, const std::string& ptr, std::string& out, bool required) {
    if (!String(j, key, ptr, out, required)) return false;
    // String has already refused an empty value, so empty here means that an optional key was
    // absent and there is nothing to resolve.
    if (out.empty()) return true;
    std::string full, why;
    if (!Assets::Resolve(out, full, why)) return Fail(ptr + "/" + key, why);
    std::string text;
    Json doc;
    // Reading the document proves that the path leads to a file that parses as JSON, not just to a
    // well-formed name. The parsed content itself is dropped.
    if (!SceneLoader::ReadJsonFile(full, doc, why)) return Fail(ptr + "/" + key, "cannot read '" + out + "'");
    return true;
  }
};

// Compares with the enumerator names, so the spelling in the files must match exactly, as in
// "Scope_4". On false, out is left untouched and must not be used.
bool TypeFromName(const std::string& name, UpgradeType& out) {
  for (int u = 0; u < kUpgradeTypeCount; ++u)
    if (UpgradeTypeName(static_cast<UpgradeType>(u)) == name) {
      out = static_cast<UpgradeType>(u);
      return true;
    }
  return false;
}

bool StatFromName(const std::string& name, Stat& out) {
  for (int s = 0; s < kStatCount; ++s)
    if (StatName(static_cast<Stat>(s)) == name) {
      out = static_cast<Stat>(s);
      return true;
    }
  return false;
}

// Reads one item of a panel. The index matters as much as the type: item 0 stands for the built-in
// part and has stricter rules, checked at the end once the fields are read.
bool ReadItem(Checker& c, const Json& j, const std::string& ptr, UpgradeType type, int index,
              WeaponCatalogue::Item& item) {
  if (!c.Keys(j, ptr, {"name", "price", "stats", "material", "glow"})) return false;
  if (!c.String(j, "name", ptr, item.name)) return false;
  if (!c.Int(j, "price", ptr, 0, item.price)) return false;
  if (j.contains("stats")) {
    const Json& stats = j["stats"];
    if (!stats.is_array()) return c.Fail(ptr + "/stats", "must be an array");
    // A statistic may appear once per item. With two "Damage" entries the second insert reports
    // false and the item is refused, so nobody has to decide whether the changes add up or replace
    // each other.
    std::set<int> seen;
    for (size_t i = 0; i < stats.size(); ++i) {
      const std::string sp = ptr + "/stats/" + std::to_string(i);
      if (!c.Keys(stats[i], sp, {"stat", "ui", "gun"})) return false;
      WeaponCatalogue::StatChange change;
      std::string name;
      if (!c.String(stats[i], "stat", sp, name)) return false;
      if (!StatFromName(name, change.stat))
        return c.Fail(sp + "/stat", "'" + name + "' is not Damage, Range, FireRate or Accuracy");
      if (!seen.insert(static_cast<int>(change.stat)).second) return c.Fail(sp + "/stat", "listed twice");
      if (!stats[i].contains("ui")) return c.Fail(sp + "/ui", "missing");
      // The bar change is a signed fraction of the bar, while the in-game change below has its
      // own, much wider range. Both must be given, since neither is derived from the other.
      if (!c.Float(stats[i]["ui"], sp + "/ui", -1.0f, 1.0f, change.ui)) return false;
      if (!stats[i].contains("gun")) return c.Fail(sp + "/gun", "missing");
      if (!c.Float(stats[i]["gun"], sp + "/gun", -10000.0f, 10000.0f, change.gun)) return false;
      item.stats.push_back(change);
    }
  }
  const bool paint = type == UpgradeType::Paint_5;
  if (!paint && (j.contains("material") || j.contains("glow")))
    return c.Fail(ptr + (j.contains("material") ? "/material" : "/glow"), "only paints have a material or a glow");
  // A material is required just for paints from index 1 on. Paint 0 passes as optional here so
  // that a material given by mistake gets the more specific message below.
  if (!c.AssetPath(j, "material", ptr, item.material, paint && index > 0)) return false;
  if (!c.Bool(j, "glow", ptr, item.glow)) return false;
  if (index == 0) {
    if (item.price != 0) return c.Fail(ptr + "/price", "item 0 is the built-in part and must cost 0");
    if (!item.stats.empty()) return c.Fail(ptr + "/stats", "item 0 is the built-in part and changes nothing");
    if (!item.material.empty()) return c.Fail(ptr + "/material", "paint 0 is the gun's own finish");
  }
  return true;
}

// Fills one item list per upgrade type. A category calls it with all set and an empty array, so
// each type must be present. A gun calls it with all false on a copy of the category's lists, so
// types it leaves out keep the shared items.
bool ReadUpgrades(Checker& c, const Json& j, const std::string& ptr, bool all,
                  std::array<std::vector<WeaponCatalogue::Item>, kUpgradeTypeCount>& out) {
  if (!j.is_object()) return c.Fail(ptr, "must be an object of upgrade types");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "comment") continue;
    UpgradeType type;
    if (!TypeFromName(it.key(), type))
      return c.Fail(ptr + "/" + it.key(), "not an upgrade type (Laser_0, Butt_1, Silencer_2, Magazine_3, Scope_4, Paint_5)");
    const std::string tp = ptr + "/" + it.key();
    if (!it->is_array() || it->empty()) return c.Fail(tp, "must be a non-empty array of items");
    if (it->size() > 16) return c.Fail(tp, "at most 16 items");
    auto& items = out[static_cast<int>(type)];
    // An override replaces the whole list and does not merge item by item: if the category has
    // five scopes and the gun lists three, the gun ends with three.
    items.clear();
    for (size_t k = 0; k < it->size(); ++k) {
      WeaponCatalogue::Item item;
      if (!ReadItem(c, (*it)[k], tp + "/" + std::to_string(k), type, static_cast<int>(k), item)) return false;
      items.push_back(std::move(item));
    }
    // The workshop shows magazine 1 for the built-in magazine: every gun
    // carries at least that part.
    if (type == UpgradeType::Magazine_3 && items.size() < 2)
      return c.Fail(tp, "needs at least 2 items (the workshop shows magazine 1 for item 0)");
  }
  if (all)
    for (int u = 0; u < kUpgradeTypeCount; ++u)
      if (out[u].empty()) return c.Fail(ptr + "/" + UpgradeTypeName(static_cast<UpgradeType>(u)), "missing");
  return true;
}

// Works like ReadUpgrades, with the set array recording which types got a pose, because an
// all-zero pose could not be told from a missing one. An overriding pose needs both position and
// rotation; half a pose is not completed from the category's.
bool ReadCamera(Checker& c, const Json& j, const std::string& ptr, bool all,
                std::array<WeaponCatalogue::CameraPose, kUpgradeTypeCount>& out, std::array<bool, 6>& set) {
  if (!j.is_object()) return c.Fail(ptr, "must be an object of upgrade types");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "comment") continue;
    UpgradeType type;
    if (!TypeFromName(it.key(), type)) return c.Fail(ptr + "/" + it.key(), "not an upgrade type");
    const std::string tp = ptr + "/" + it.key();
    if (!c.Keys(*it, tp, {"position", "rotation"})) return false;
    if (!it->contains("position")) return c.Fail(tp + "/position", "missing");
    if (!it->contains("rotation")) return c.Fail(tp + "/rotation", "missing");
    auto& pose = out[static_cast<int>(type)];
    if (!c.Vec((*it)["position"], tp + "/position", pose.position)) return false;
    if (!c.Vec((*it)["rotation"], tp + "/rotation", pose.rotation)) return false;
    set[static_cast<int>(type)] = true;
  }
  if (all)
    for (int u = 0; u < kUpgradeTypeCount; ++u)
      if (!set[u]) return c.Fail(ptr + "/" + UpgradeTypeName(static_cast<UpgradeType>(u)), "missing");
  return true;
}

// Stores kind, length, height and body. The other keys are checked for form but not kept in Model,
// so code that needs them has to read the document itself.
bool ReadModel(Checker& c, const Json& j, const std::string& ptr, WeaponCatalogue::Model& m) {
  if (!c.Keys(j, ptr, {"kind", "length", "height", "body", "carryHandle", "magazine", "wood", "hammer", "ribbed",
                       "bipod", "thumbhole", "skeleton"}))
    return false;
  if (!c.String(j, "kind", ptr, m.kind)) return false;
  bool known = false;
  for (const std::string& k : WeaponCatalogue::ModelKinds()) known = known || k == m.kind;
  if (!known) return c.Fail(ptr + "/kind", "unknown model kind '" + m.kind + "'");
  if (!j.contains("length")) return c.Fail(ptr + "/length", "missing");
  if (!c.Float(j["length"], ptr + "/length", 0.1f, 2.0f, m.length)) return false;
  if (!j.contains("height")) return c.Fail(ptr + "/height", "missing");
  if (!c.Float(j["height"], ptr + "/height", 0.05f, 0.5f, m.height)) return false;
  if (!c.AssetPath(j, "body", ptr, m.body, true)) return false;
  bool flag = false;
  // One scratch flag serves each of these keys, since only the type of the value is being tested.
  for (const char* key : {"carryHandle", "wood", "hammer", "ribbed", "bipod", "thumbhole", "skeleton"})
    if (!c.Bool(j, key, ptr, flag)) return false;
  if (j.contains("magazine")) {
    const Json& v = j["magazine"];
    if (!v.is_string() || (v != "straight" && v != "curved"))
      return c.Fail(ptr + "/magazine", "must be \"straight\" or \"curved\"");
  }
  return true;
}

// Rounds to the nearest ten, with halves going up for these non-negative prices: 1250 at factor
// 1.5 is 1875, then 187.5 tens, rounded to 188, giving 1880. The work is done in double and capped
// before the cast, because the largest price times the largest factor is far beyond int.
int ScaledPrice(int price, float factor) {
  const double scaled = std::round(static_cast<double>(price) * factor / 10.0) * 10.0;
  return scaled > 100000000.0 ? 100000000 : static_cast<int>(scaled);
}

// Reads one category document into cat. The ids and slots sets belong to Parse and are shared by
// all categories, so a gun id or an in-game position used in one category cannot come back in
// another.
bool ReadCategory(Checker& c, const Json& doc, WeaponCatalogue::Category& cat, std::set<std::string>& ids,
                  std::set<int>& slots) {
  if (!c.Keys(doc, "", {"weaponType", "camera", "upgrades", "guns"})) return false;
  if (!c.String(doc, "weaponType", "", cat.weaponType)) return false;
  std::array<WeaponCatalogue::CameraPose, kUpgradeTypeCount> camera{};
  std::array<bool, 6> cameraSet{};
  if (!doc.contains("camera")) return c.Fail("/camera", "missing");
  // The shared poses and upgrades must be complete before the gun loop, because each gun begins as
  // a copy of them and may override just a part.
  if (!ReadCamera(c, doc["camera"], "/camera", true, camera, cameraSet)) return false;
  std::array<std::vector<WeaponCatalogue::Item>, kUpgradeTypeCount> upgrades;
  if (!doc.contains("upgrades")) return c.Fail("/upgrades", "missing");
  if (!ReadUpgrades(c, doc["upgrades"], "/upgrades", true, upgrades)) return false;
  if (!doc.contains("guns")) return c.Fail("/guns", "missing");
  const Json& guns = doc["guns"];
  if (!guns.is_array() || guns.empty()) return c.Fail("/guns", "must be a non-empty array");
  for (size_t g = 0; g < guns.size(); ++g) {
    const std::string ptr = "/guns/" + std::to_string(g);
    const Json& j = guns[g];
    WeaponCatalogue::Gun gun;
    if (!c.Keys(j, ptr, {"id", "weaponName", "price", "weaponIndexInGamePlay", "upgradePriceFactor", "stats", "model",
                         "camera", "upgrades"}))
      return false;
    if (!c.String(j, "id", ptr, gun.id)) return false;
    // The cast to unsigned char is required: isalnum is undefined for negative values, which a
    // plain char can hold for non-ASCII text.
    for (char ch : gun.id)
      if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'))
        return c.Fail(ptr + "/id", "only letters, digits and '_' (it names the gun's prefabs)");
    if (!ids.insert(gun.id).second) return c.Fail(ptr + "/id", "'" + gun.id + "' is used by another gun");
    if (!c.String(j, "weaponName", ptr, gun.weaponName)) return false;
    if (!c.Int(j, "price", ptr, 0, gun.price)) return false;
    if (g == 0 && gun.price != 0) return c.Fail(ptr + "/price", "gun 0 of a category is owned from the start and costs 0");
    if (!c.Int(j, "weaponIndexInGamePlay", ptr, 1, gun.weaponIndexInGamePlay)) return false;
    if (!slots.insert(gun.weaponIndexInGamePlay).second)
      return c.Fail(ptr + "/weaponIndexInGamePlay", Str(gun.weaponIndexInGamePlay, " is the place of another gun"));
    // Without this key the gun keeps the default factor of 1, so its upgrade prices are just
    // rounded to tens.
    if (j.contains("upgradePriceFactor") &&
        !c.Float(j["upgradePriceFactor"], ptr + "/upgradePriceFactor", 0.0f, 100.0f, gun.upgradePriceFactor))
      return false;
    if (!j.contains("stats")) return c.Fail(ptr + "/stats", "missing");
    const Json& stats = j["stats"];
    if (!stats.is_array() || stats.size() != kStatCount)
      return c.Fail(ptr + "/stats", "must be 4 bar fills: Damage, Range, FireRate, Accuracy");
    for (int s = 0; s < kStatCount; ++s)
      if (!c.Float(stats[s], ptr + "/stats/" + std::to_string(s), 0.0f, 1.0f, gun.stats[s])) return false;
    if (!j.contains("model")) return c.Fail(ptr + "/model", "missing");
    if (!ReadModel(c, j["model"], ptr + "/model", gun.model)) return false;
    gun.camera = camera;
    std::array<bool, 6> own = cameraSet;
    if (j.contains("camera") && !ReadCamera(c, j["camera"], ptr + "/camera", false, gun.camera, own)) return false;
    // This is a copy for each gun, so scaling the prices below does not touch the category's list
    // and factors do not pile up from gun to gun.
    gun.upgrades = upgrades;
    if (j.contains("upgrades") && !ReadUpgrades(c, j["upgrades"], ptr + "/upgrades", false, gun.upgrades)) return false;
    // Scaling runs after the overrides are merged, so a gun's own items are multiplied by its
    // factor too. An override priced 1000 on a gun with factor 2 costs 2000. Item 0 stays at 0.
    for (auto& items : gun.upgrades)
      for (auto& item : items) item.price = ScaledPrice(item.price, gun.upgradePriceFactor);
    cat.guns.push_back(std::move(gun));
  }
  return true;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. ReadModel refuses a kind that is not in it.
const std::vector<std::string>& WeaponCatalogue::ModelKinds() {
  static const std::vector<std::string> kinds = {"pistol",   "machine_pistol", "rifle",       "bullpup",
                                                 "smg",      "lmg",            "shotgun",     "rpg",
                                                 "bazooka",  "drum_launcher",  "twin_launcher", "bolt_sniper",
                                                 "dmr",      "antimateriel"};
  return kinds;
}

// Does no file access of its own; category documents come through readFile. Order matters in the
// index: a category's place in the list becomes its index in categories.
std::shared_ptr<WeaponCatalogue> WeaponCatalogue::Parse(const Json& index, const std::string& indexPath,
                                                        const FileReader& readFile, std::string& error) {
  Checker c{indexPath, error};
  if (!c.Keys(index, "", {"categories"})) return nullptr;
  // Fail returns bool, which does not fit this return type, so the comma operator drops it and
  // returns null after the message is written.
  if (!index.contains("categories")) return c.Fail("/categories", "missing"), nullptr;
  const Json& list = index["categories"];
  // The minimum of four guarantees that index 3, kSniperCategory, exists.
  if (!list.is_array() || list.size() < static_cast<size_t>(kMinCategories))
    return c.Fail("/categories", Str("must list at least ", kMinCategories, " category files")), nullptr;
  auto catalogue = std::make_shared<WeaponCatalogue>();
  catalogue->path = indexPath;
  std::set<std::string> ids;
  std::set<int> slots;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string()) return c.Fail("/categories/" + std::to_string(i), "must be a file path"), nullptr;
    Category cat;
    cat.file = list[i].get<std::string>();
    Json doc;
    std::string why;
    if (!readFile(cat.file, doc, why))
      return c.Fail("/categories/" + std::to_string(i), "cannot read '" + cat.file + "': " + why), nullptr;
    // A second checker with the category's file name makes errors inside that document point to it
    // and not to the index.
    Checker cc{cat.file, error};
    if (!ReadCategory(cc, doc, cat, ids, slots)) return nullptr;
    catalogue->categories.push_back(std::move(cat));
  }
  return catalogue;
}

std::shared_ptr<WeaponCatalogue> WeaponCatalogue::Read(const std::string& indexPath, std::string& error) {
  // The index and the category files share this reader, so both are resolved as asset paths in the
  // same way.
  auto reader = [](const std::string& path, Json& doc, std::string& why) {
    std::string full;
    if (!Assets::Resolve(path, full, why)) return false;
    return SceneLoader::ReadJsonFile(full, doc, why);
  };
  Json index;
  std::string why;
  if (!reader(indexPath, index, why)) {
    // No Checker exists yet at this point, so the message is put together by hand in the same
    // "file: /pointer: what" form.
    error = indexPath + ": /: " + why;
    return nullptr;
  }
  return Parse(index, indexPath, reader, error);
}

// Returns null for a negative or too large index. The pointer leads into the catalogue's own
// vector, so it is valid only while the catalogue lives and its lists are unchanged.
const WeaponCatalogue::Gun* WeaponCatalogue::FindGun(int category, int gun) const {
  if (category < 0 || category >= static_cast<int>(categories.size())) return nullptr;
  const auto& guns = categories[category].guns;
  if (gun < 0 || gun >= static_cast<int>(guns.size())) return nullptr;
  return &guns[gun];
}

int WeaponCatalogue::GunCount() const {
  int n = 0;
  for (const Category& c : categories) n += static_cast<int>(c.guns.size());
  return n;
}

namespace {
// The constructor of the static object below does the registration during static initialisation,
// so no explicit call is needed. Failures reach the asset system as a null pointer with error
// filled by Read.
struct CatalogueLoaderRegistrar {
  CatalogueLoaderRegistrar() {
    Assets::RegisterLoader(typeid(WeaponCatalogue), "WeaponCatalogue",
                           [](const std::string&, const std::string& assetPath, std::string& error)
                               -> std::shared_ptr<Asset> { return WeaponCatalogue::Read(assetPath, error); });
  }
};
CatalogueLoaderRegistrar s_catalogueLoader;
}  // namespace

}  // namespace sniper
