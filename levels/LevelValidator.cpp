/*
 * Loads gameplay scenes and judges whether their levels can be completed, then prints a table and
 * returns an exit code. A scene that loads goes through CheckLoadedScene, CheckList, CheckLevel
 * and CheckActors; one that does not goes to ReportLoadFailure, which works from the raw JSON.
 * Findings gather in results_, where an error marks a row unwinnable and a warning does not. held_
 * gathers the level slots that exist, so CheckCoverage has to run after the scenes are checked and
 * before the table is printed.
 */
#include "levels/LevelValidator.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "levels/FixedMagazines.h"
#include "levels/Level.h"
#include "levels/LevelIndex.h"
#include "levels/LevelsController.h"
#include "levels/ModeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Collider.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"

namespace sniper {

namespace {

constexpr const char* kCharacterType = "CharacterDamage";
constexpr const char* kBodyPartType = "LocationDamage";
// The concrete level kinds, as scene files name them (Level itself is abstract).
constexpr std::string_view kLevelKinds[] = {"LevelTimeTrial", "LevelFreeTime"};

// Object paths as scene files write them: from the scene's roots, no leading '/'.
std::string PathOf(const GameObject* go) {
  // "/A/B" becomes "A/B", the form CollectNodes builds from JSON, so rows from a loaded scene and
  // from a broken one name objects alike.
  std::string p = go->Path();
  return p.empty() || p[0] != '/' ? p : p.substr(1);
}

std::string Quoted(const GameObject* go) { return "'" + PathOf(go) + "'"; }

// The walk starts at the object itself, so an object counts as under itself. A null ancestor gives
// false, which lets callers pass a level set or wave parent that is not set.
bool IsUnder(GameObject* go, GameObject* ancestor) {
  if (!ancestor) return false;
  for (Transform* t = go->transform(); t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

// A bool field of a component, read by name; false when the type has none.
bool BoolField(Behaviour* c, const char* name) {
  const TypeInfo* info = c->typeInfo();
  const FieldInfo* field = info ? info->FindField(name) : nullptr;
  // The type is compared before the cast below, because access hands back an untyped address that
  // is then read as a bool.
  if (!field || field->type != BoolFieldType()) return false;
  return *static_cast<bool*>(field->access(info->self ? info->self(c) : c));
}

// Components registered under (or derived from) a type name in a subtree,
// inactive objects included: waves and whole level sets stay inactive until
// the level controller or the mode manager opens them.
std::vector<Behaviour*> ComponentsIn(GameObject* root, const char* typeName) {
  std::vector<Behaviour*> out;
  for (Behaviour* c : root->GetComponentsInChildren<Behaviour>(true)) {
    const TypeInfo* info = c->typeInfo();
    if (info && info->IsA(typeName)) out.push_back(c);
  }
  return out;
}

struct Character {
  Behaviour* damage = nullptr;
  bool friendly = false;  // must be spared
  bool counts = false;    // its death lowers the wave's enemy counter
  bool hasHead = false;   // a body part can score a head-shot kill
};

std::vector<Character> CharactersIn(GameObject* root) {
  std::vector<Character> out;
  for (Behaviour* d : ComponentsIn(root, kCharacterType)) {
    Character c;
    c.damage = d;
    c.friendly = BoolField(d, "isFriendly");
    // BoolField gives false for a field the type lacks, so a character without isFriendly is an
    // enemy and one without isdeadCount counts. An enemy with isdeadCount set can still be killed
    // but does not lower the wave counter.
    c.counts = !c.friendly && !BoolField(d, "isdeadCount");
    for (Behaviour* part : ComponentsIn(d->gameObject(), kBodyPartType))
      c.hasHead |= BoolField(part, "isHead");
    out.push_back(c);
  }
  return out;
}

// Gives -1 for a level without a fixed magazine. CheckLevel tests for 0 or more, so a listed
// magazine of 0 shots would still be checked.
int FixedMagazineOf(int levelIndex) {
  for (const auto& [index, shots] : FixedMagazines::kSniper)
    if (index == levelIndex) return shots;
  return -1;
}

void Problem(LevelCheck& check, ProblemSeverity severity, std::string text) {
  check.problems.push_back(LevelProblem{severity, std::move(text)});
}
void Error(LevelCheck& check, std::string text) { Problem(check, ProblemSeverity::Error, std::move(text)); }
void Warning(LevelCheck& check, std::string text) { Problem(check, ProblemSeverity::Warning, std::move(text)); }

// ---- level actors, read through reflection -------------------------------------

// An object named by a reference as reflection writes it ("/A/B", from the
// scene's roots), inactive ones included.
GameObject* ObjectAt(const Json& ref) {
  if (!ref.is_string()) return nullptr;
  std::string p = ref.get<std::string>();
  if (!p.empty() && p[0] == '/') p.erase(0, 1);
  if (p.empty()) return nullptr;
  // Splits off the root's name: "/A/B/C" gives root "A" and rest "B/C". Several roots may share a
  // name, so when the rest is not found under one of them the loop below goes on to the next.
  const size_t slash = p.find('/');
  const std::string root = p.substr(0, slash);
  const std::string rest = slash == std::string::npos ? "" : p.substr(slash + 1);
  for (GameObject* r : Engine::Get().roots()) {
    if (r->isPendingDestroy() || r->name() != root) continue;
    Transform* t = rest.empty() ? r->transform() : r->transform()->Find(rest);
    if (t) return t->gameObject();
  }
  return nullptr;
}

// The objects a reference field or a list of them names; missing ones are skipped.
std::vector<GameObject*> ObjectsIn(Behaviour* c, const char* field) {
  std::vector<GameObject*> out;
  Json v;
  // A field that cannot be read gives an empty list, the same as one that names nothing, so
  // callers need a single test.
  if (!ReadField(c, field, v)) return out;
  if (v.is_array()) {
    for (const Json& e : v)
      if (GameObject* go = ObjectAt(e)) out.push_back(go);
  } else if (GameObject* go = ObjectAt(v)) {
    out.push_back(go);
  }
  return out;
}

std::string StringField(Behaviour* c, const char* field) {
  Json v;
  return ReadField(c, field, v) && v.is_string() ? v.get<std::string>() : std::string();
}

// The character an object belongs to: the nearest damage component at or above it.
Behaviour* CharacterOf(GameObject* go) {
  // Climbs from the object towards the root, so a weapon or body part leads to the character that
  // holds it. A null object gives nullptr.
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    for (Behaviour* c = t->gameObject()->firstComponent(); c; c = GameObject::NextComponent(c)) {
      const TypeInfo* info = c->typeInfo();
      if (info && info->IsA(kCharacterType)) return c;
    }
  }
  return nullptr;
}

// Has to stay in step with Character::counts, because CheckActors takes pairs found by this rule
// off a total built by that one. An object without a character arrives as null and does not count.
bool Counts(Behaviour* damage) { return damage && !BoolField(damage, "isFriendly") && !BoolField(damage, "isdeadCount"); }

std::vector<Bounds> TriggerBounds(GameObject* go) {
  std::vector<Bounds> out;
  // Looks at the object's own colliders; triggers on its children are not included.
  for (Collider* c : go->GetComponents<Collider>())
    if (c->isTrigger) out.push_back(c->bounds());
  return out;
}

bool Touches(Collider* c, const std::vector<Bounds>& boxes) {
  const Bounds b = c->bounds();
  // Compares bounding boxes, not the exact shapes, so colliders whose boxes overlap count as
  // touching. An empty list touches nothing.
  return std::any_of(boxes.begin(), boxes.end(), [&](const Bounds& o) { return b.Intersects(o); });
}


// ---- the scene file itself, for a scene that does not load ----------------

struct DocNode {
  std::string path;
  // Points into the parsed document, which has to outlive the list of nodes.
  const Json* node;
};

std::string NodeName(const Json& node) {
  if (auto it = node.find("name"); it != node.end() && it->is_string()) return it->get<std::string>();
  if (auto it = node.find("prefab"); it != node.end() && it->is_string()) {
    const std::string p = it->get<std::string>();
    // A node without a name takes the last piece of its prefab path: "props/Crate" gives "Crate".
    // Without a slash find_last_of returns npos, and adding 1 wraps to 0, so the whole string is
    // kept.
    return p.substr(p.find_last_of('/') + 1);
  }
  return "GameObject";
}

void CollectNodes(const Json& list, const std::string& parentPath, std::vector<DocNode>& out) {
  if (!list.is_array()) return;
  for (const Json& node : list) {
    if (!node.is_object()) continue;
    const std::string path = parentPath.empty() ? NodeName(node) : parentPath + "/" + NodeName(node);
    // A parent is listed before its children and siblings keep the file's order.
    out.push_back({path, &node});
    if (auto it = node.find("children"); it != node.end()) CollectNodes(*it, path, out);
  }
}

// Matches the type name exactly, unlike ComponentsIn, which also accepts derived types. That is
// why IsLevelNode has to go through the concrete kinds: a new kind of level must be added to
// kLevelKinds.
const Json* ComponentOf(const Json& node, std::string_view type) {
  auto comps = node.find("components");
  if (comps == node.end() || !comps->is_array()) return nullptr;
  for (const Json& c : *comps)
    if (c.is_object() && c.value("type", std::string()) == type) return &c;
  return nullptr;
}

bool IsLevelNode(const Json& node) {
  return std::any_of(std::begin(kLevelKinds), std::end(kLevelKinds),
                     [&](std::string_view kind) { return ComponentOf(node, kind) != nullptr; });
}

std::string FieldString(const Json& component, const char* field) {
  auto fields = component.find("fields");
  if (fields == component.end() || !fields->is_object()) return "";
  auto it = fields->find(field);
  if (it == fields->end() || !it->is_string()) return "";
  std::string s = it->get<std::string>();
  // Drops the leading slash so that the result can be compared with DocNode paths.
  return !s.empty() && s[0] == '/' ? s.substr(1) : s;
}

bool PathUnder(const std::string& path, const std::string& ancestor) {
  // The added slash keeps "Set" from matching "Set2/A". An empty ancestor matches nothing, so a
  // level set missing from the file claims no controller.
  return !ancestor.empty() && (path == ancestor || path.rfind(ancestor + "/", 0) == 0);
}

// Where the level lists of a scene file are, read from its JSON.
struct DocLists {
  struct Entry {
    std::string list;
    int index;
    std::string levelPath;
  };
  std::vector<Entry> entries;

  explicit DocLists(const Json& doc) {
    std::vector<DocNode> nodes;
    if (auto it = doc.find("objects"); it != doc.end()) CollectNodes(*it, "", nodes);
    std::string sniperSet, assaultSet;
    // The two set paths must be known before a controller can be assigned to a list, hence two
    // passes over the nodes. The first ModeManager decides, as in CheckLoadedScene.
    for (const DocNode& n : nodes) {
      if (const Json* mm = ComponentOf(*n.node, "ModeManager")) {
        sniperSet = FieldString(*mm, "SniperLevels");
        assaultSet = FieldString(*mm, "AssultLevels");
        break;
      }
    }
    for (const DocNode& n : nodes) {
      const Json* lc = ComponentOf(*n.node, "LevelsController");
      if (!lc) continue;
      // A controller outside both sets gets its own path as the list name, the same fallback
      // CheckLoadedScene uses.
      const std::string list = PathUnder(n.path, sniperSet)    ? LevelValidator::kSniperList
                               : PathUnder(n.path, assaultSet) ? LevelValidator::kAssaultList
                                                               : n.path;
      const Json fields = lc->value("fields", Json::object());
      const Json levels = fields.is_object() ? fields.value("levels", Json::array()) : Json::array();
      if (!levels.is_array()) continue;
      for (size_t i = 0; i < levels.size(); ++i) {
        if (!levels[i].is_string()) continue;
        std::string p = levels[i].get<std::string>();
        if (!p.empty() && p[0] == '/') p.erase(0, 1);
        // The index is the slot's position in the array, so a skipped entry that is not a string
        // leaves a gap instead of shifting the levels after it.
        entries.push_back({list, static_cast<int>(i), p});
      }
    }
  }
};

// The path of the level object whose node holds a JSON pointer, or "".
std::string LevelNodeAt(const Json& doc, const std::string& pointer) {
  std::vector<std::string> tokens;
  std::stringstream ss(pointer);
  for (std::string t; std::getline(ss, t, '/');) {
    // JSON Pointer writes "/" as "~1" and "~" as "~0". "~1" has to be decoded first: "~01" stands
    // for "~1", and the other order would turn it into "/".
    for (size_t at; (at = t.find("~1")) != std::string::npos;) t.replace(at, 2, "/");
    for (size_t at; (at = t.find("~0")) != std::string::npos;) t.replace(at, 2, "~");
    tokens.push_back(t);
  }
  const Json* node = &doc;
  std::string path, found;
  // tokens[0] is the empty piece before the leading '/'.
  for (size_t i = 1; i + 1 < tokens.size(); i += 2) {
    // Walks key and number pairs: "/objects/2/children/0/components/1" steps into object 2, then
    // its child 0, and stops at "components". "objects" is accepted just at the document's top.
    if ((tokens[i] != "objects" || node != &doc) && tokens[i] != "children") break;
    auto list = node->find(tokens[i]);
    if (list == node->end() || !list->is_array()) break;
    char* end = nullptr;
    const unsigned long k = std::strtoul(tokens[i + 1].c_str(), &end, 10);
    // Rejects an empty token, trailing characters and a position past the end before the list is
    // indexed.
    if (tokens[i + 1].empty() || *end != '\0' || k >= list->size() || !(*list)[k].is_object()) break;
    node = &(*list)[k];
    path = path.empty() ? NodeName(*node) : path + "/" + NodeName(*node);
    // Overwritten on the way down, so the innermost level node wins; a problem deeper inside it is
    // still put down to that level.
    if (IsLevelNode(*node)) found = path;
  }
  return found;
}

void SplitLines(const std::string& text, std::vector<std::string>& out) {
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);)
    if (!line.empty()) out.push_back(line);
}

// Swaps the preference store for the duration of a validation run.
class StoreSwap {
 public:
  // The current store is remembered before the scratch one replaces it, and the destructor puts it
  // back on every way out of the scope. The scratch store must outlive this object.
  explicit StoreSwap(PreferenceStore& scratch) : saved_(&PlayerPrefs::Store()) { PlayerPrefs::SetStore(&scratch); }
  ~StoreSwap() { PlayerPrefs::SetStore(saved_); }
  StoreSwap(const StoreSwap&) = delete;
  StoreSwap& operator=(const StoreSwap&) = delete;

 private:
  PreferenceStore* saved_;
};

void UnloadScene(int handle) {
  Engine& engine = Engine::Get();
  // Listeners are told first, while the scene's objects still exist.
  engine.NotifySceneUnloading(handle);
  // The roots are collected before the first one is destroyed, so the engine's root list is not
  // being walked while objects go away.
  std::vector<GameObject*> doomed;
  for (GameObject* root : engine.roots())
    if (root->sceneHandle() == handle) doomed.push_back(root);
  for (GameObject* root : doomed) Object::DestroyImmediate(root);
}

}  // namespace

// ---- results ----------------------------------------------------------------

bool LevelCheck::winnable() const {
  // A check without problems is winnable, and so is one that has warnings alone.
  return std::none_of(problems.begin(), problems.end(),
                      [](const LevelProblem& p) { return p.severity == ProblemSeverity::Error; });
}

bool LevelCheck::hasWarnings() const {
  return std::any_of(problems.begin(), problems.end(),
                     [](const LevelProblem& p) { return p.severity == ProblemSeverity::Warning; });
}


bool LevelValidator::AllWinnable() const {
  // True for an empty result list as well.
  return std::all_of(results_.begin(), results_.end(), [](const LevelCheck& c) { return c.winnable(); });
}

LevelCheck& LevelValidator::Add(const std::string& scene, const std::string& list, int index,
                                const std::string& object) {
  // Callers finish with the returned row before they add the next one, so nothing relies on the
  // reference staying valid while results_ grows. Keep it that way when adding checks.
  results_.push_back(LevelCheck{scene, list, index, object, {}});
  return results_.back();
}

void LevelValidator::Hold(const std::string& scene, const std::string& list, int index) {
  held_.insert({scene, list, index});
}

// ---- loading ------------------------------------------------------------------

void LevelValidator::CheckScene(const std::string& sceneName) {
  Engine& engine = Engine::Get();
  // Recorded before the early return below, so the index slots of a scene that cannot be loaded
  // still reach CheckCoverage.
  checkedScenes_.push_back(sceneName);
  if (index_ && !index_->Find(sceneName)) {
    Warning(Add(sceneName, "-", -1, "-"),
            std::string("the scene is not in ") + LevelIndex::kFile + ", so no level index opens it");
  }
  // Being absent from the level index is a warning and the check goes on, but being absent from
  // the build list ends it here, because the load below goes by scene name.
  if (engine.scenes().BuildIndexOf(sceneName) < 0) {
    Error(Add(sceneName, "-", -1, "-"), "the scene is not in " + engine.assetsDir() + "/scenes/build.json");
    return;
  }
  LoadAndCheck(engine.assetsDir() + "/scenes/" + sceneName + ".json", sceneName, true);
}

void LevelValidator::CheckSceneFile(const std::string& file, const std::string& sceneName) {
  // Does not enter checkedScenes_, so CheckCoverage does not ask this scene for the levels of its
  // index range.
  LoadAndCheck(file, sceneName, false);
}

void LevelValidator::LoadAndCheck(const std::string& file, const std::string& sceneName, bool fromBuildList) {
  SceneManager& scenes = Engine::Get().scenes();
  std::string error;
  // The file path matters on both branches: a load by name does not use it, but ReportLoadFailure
  // reads that file again after a failure.
  const bool loaded = fromBuildList ? scenes.LoadSceneNow(sceneName, &error)
                                    : scenes.LoadSceneFile(file, sceneName, &error);
  if (!loaded) {
    ReportLoadFailure(file, sceneName, error);
    return;
  }
  // Taken right after the load, so the checks and the unloading both keep to the roots of this
  // scene.
  const int handle = scenes.GetActiveScene().handle;
  CheckLoadedScene(handle, sceneName);
  UnloadScene(handle);
}

// The loader names the file and the JSON pointer of each problem; a problem
// inside a level's node is that level's.
void LevelValidator::ReportLoadFailure(const std::string& file, const std::string& sceneName,
                                       const std::string& error) {
  std::vector<std::string> lines;
  SplitLines(error, lines);
  // Gives a failure without a message one line, so the report still has a reason to print.
  if (lines.empty()) lines.push_back("the scene does not load");
  Json doc;
  std::string readError;
  // Without readable JSON no line can be traced to a level, so every line becomes a row for the
  // scene.
  if (!SceneLoader::ReadJsonFile(file, doc, readError)) {
    for (const std::string& line : lines) Error(Add(sceneName, "-", -1, "-"), "does not load: " + line);
    return;
  }
  const DocLists lists(doc);
  Error(Add(sceneName, "-", -1, "-"), "the scene does not load, so its levels were not checked");
  for (const std::string& line : lines) {
    std::string levelPath;
    const std::string prefix = file + ": ";
    if (line.rfind(prefix, 0) == 0) {
      const std::string rest = line.substr(prefix.size());
      levelPath = LevelNodeAt(doc, rest.substr(0, rest.find(": ")));
    }
    const DocLists::Entry* entry = nullptr;
    // An object listed in more than one slot is reported under the last of them.
    for (const DocLists::Entry& e : lists.entries)
      if (!levelPath.empty() && e.levelPath == levelPath) entry = &e;
    LevelCheck& check = entry ? Add(sceneName, entry->list, entry->index, levelPath)
                              : Add(sceneName, "-", -1, levelPath.empty() ? "-" : levelPath);
    Error(check, "does not load: " + line);
  }
  // The levels the file declares exist, broken or not: the coverage check
  // must not also call them missing.
  for (const DocLists::Entry& e : lists.entries) Hold(sceneName, e.list, e.index);
}

// ---- checks -----------------------------------------------------------------

void LevelValidator::CheckLoadedScene(int sceneHandle, const std::string& sceneName) {
  // Without this type CharactersIn finds nobody and waves look empty. The checks still run, and
  // this row explains the errors that follow.
  if (!TypeRegistry::Find(kCharacterType)) {
    Error(Add(sceneName, "-", -1, "-"),
          std::string("the character type ") + kCharacterType + " is not in this build, so no enemy can be counted");
  }
  std::vector<ModeManager*> managers;
  std::vector<LevelsController*> controllers;
  for (GameObject* root : Engine::Get().roots()) {
    // The engine's roots can belong to other scenes, so each is matched by scene handle.
    if (root->sceneHandle() != sceneHandle || root->isPendingDestroy()) continue;
    for (ModeManager* m : root->GetComponentsInChildren<ModeManager>(true)) managers.push_back(m);
    for (LevelsController* c : root->GetComponentsInChildren<LevelsController>(true)) controllers.push_back(c);
  }

  // With several managers the first one found decides the level sets.
  ModeManager* mode = managers.empty() ? nullptr : managers.front();
  GameObject* sniperSet = mode ? mode->SniperLevels.Get() : nullptr;
  GameObject* assaultSet = mode ? mode->AssultLevels.Get() : nullptr;
  if (!mode) {
    Error(Add(sceneName, "-", -1, "-"), "no ModeManager, so neither mode's level set is ever activated");
  } else {
    if (!sniperSet) Error(Add(sceneName, kSniperList, -1, "-"), "ModeManager.SniperLevels is not set");
    if (!assaultSet) Error(Add(sceneName, kAssaultList, -1, "-"), "ModeManager.AssultLevels is not set");
  }

  bool sniperFound = false, assaultFound = false;
  for (LevelsController* c : controllers) {
    // The name for a controller outside both sets. Its levels are checked, but they do not fill
    // the sniper or assault slots in CheckCoverage, and the fixed magazine check passes them by.
    std::string list = PathOf(c->gameObject());
    if (IsUnder(c->gameObject(), sniperSet)) {
      list = kSniperList;
      sniperFound = true;
    } else if (IsUnder(c->gameObject(), assaultSet)) {
      list = kAssaultList;
      assaultFound = true;
    }
    CheckList(*c, list, sceneName);
  }
  // Looks just at sets that exist, since an unset one was reported above.
  if (sniperSet && !sniperFound)
    Error(Add(sceneName, kSniperList, -1, PathOf(sniperSet)), "no LevelsController in the sniper level set");
  if (assaultSet && !assaultFound)
    Error(Add(sceneName, kAssaultList, -1, PathOf(assaultSet)), "no LevelsController in the assault level set");
}

void LevelValidator::CheckList(LevelsController& controller, const std::string& list, const std::string& sceneName) {
  if (controller.levels.empty()) {
    Error(Add(sceneName, list, -1, PathOf(controller.gameObject())), "the LevelsController has no levels");
    return;
  }
  // Stays null without an index or for a scene missing from it; then each slot is checked as a
  // level of this scene.
  const LevelIndex::Scene* own = index_ ? index_->Find(sceneName) : nullptr;
  for (size_t i = 0; i < controller.levels.size(); ++i) {
    const int index = static_cast<int>(i);
    GameObject* entry = controller.levels[i].Get();
    // Tested before the empty-slot check below, so an unset slot that belongs to another scene is
    // not an error.
    if (own && !own->Holds(index)) {
      // Another scene's level: the menu loads that scene for it, so this slot
      // only keeps the list's indices in step. One row per run of slots.
      const LevelIndex::Scene* owner = index_->SceneOf(index);
      const std::string of = owner ? owner->scene : "no scene";
      // Extends the last row when scene, list and owner match and the index is the next one. If
      // this scene owns 0-5 and another owns 6-11, the six slots from 6 on become one row "6-11".
      // A row of another kind in between starts a new run.
      if (!results_.empty() && results_.back().filler && results_.back().scene == sceneName &&
          results_.back().list == list && results_.back().lastIndex == index - 1 && results_.back().fillerOf == of) {
        results_.back().lastIndex = index;
      } else {
        LevelCheck& slot = Add(sceneName, list, index, entry ? PathOf(entry) : "-");
        slot.filler = true;
        slot.lastIndex = index;
        slot.fillerOf = of;
      }
      continue;
    }
    if (!entry) {
      Error(Add(sceneName, list, index, "-"), "levels[" + std::to_string(i) + "] of " +
                                                  Quoted(controller.gameObject()) + " is not set");
      continue;
    }
    LevelCheck& check = Add(sceneName, list, index, PathOf(entry));
    Level* level = entry->GetComponent<Level>();
    if (!level) {
      Error(check, "the object has no Level component");
      continue;
    }
    // Comes after the component test, so a slot whose object has no Level is not held and
    // CheckCoverage can report it as missing too.
    Hold(sceneName, list, index);
    CheckLevel(*level, list, index, check);
  }
}

void LevelValidator::CheckLevel(Level& level, const std::string& list, int index, LevelCheck& check) {
  // Waves. A wave ends when its counter reaches 0 at an enemy's death: it
  // needs levelsEnemy enemies that count, or with a counter of 0 or less at
  // least one enemy whose death runs the check.
  if (level.levelsWave.empty()) Error(check, "the level has no waves, so nothing can complete it");
  std::vector<Character> killable;  // enemies the player can kill in this level, each once
  auto addKillable = [&killable](const Character& c) {
    if (c.friendly) return;
    // The same enemy can turn up twice, because the scan of the whole level further down also
    // finds waves placed under it. The damage component identifies it.
    for (const Character& k : killable)
      if (k.damage == c.damage) return;
    killable.push_back(c);
  };
  // The kills the level demands, summed over its waves and compared with the magazine at the end.
  int requiredKills = 0;
  for (size_t w = 0; w < level.levelsWave.size(); ++w) {
    const Level::Wave& wave = level.levelsWave[w];
    const std::string at = "wave " + std::to_string(w);
    GameObject* parent = wave.waveParent.Get();
    if (!parent) {
      Error(check, at + " has no waveParent");
      continue;
    }
    const std::vector<Character> characters = CharactersIn(parent);
    const int counting = static_cast<int>(std::count_if(characters.begin(), characters.end(),
                                                        [](const Character& c) { return c.counts; }));
    const bool anyEnemy = std::any_of(characters.begin(), characters.end(),
                                      [](const Character& c) { return !c.friendly; });
    // With five characters, one of them friendly and one with isdeadCount set, three count:
    // levelsEnemy 3 passes and 4 is an error. A counter of 0 or less needs just one enemy,
    // counting or not.
    if (wave.levelsEnemy > counting) {
      Error(check, at + ": levelsEnemy " + std::to_string(wave.levelsEnemy) + " but " + Quoted(parent) + " holds " +
                       std::to_string(counting) + " counting enemies");
    } else if (wave.levelsEnemy <= 0 && !anyEnemy) {
      Error(check, at + ": levelsEnemy " + std::to_string(wave.levelsEnemy) + " and " + Quoted(parent) +
                       " holds no enemy whose death could end the wave");
    }
    for (const Character& c : characters) addKillable(c);
    // A negative counter adds 0, so it cannot cancel out the kills of other waves.
    requiredKills += std::max(wave.levelsEnemy, 0);
  }
  // Enemies placed in the level outside its waves can be shot as well.
  for (const Character& c : CharactersIn(level.gameObject())) addKillable(c);

  const int headKillable = static_cast<int>(
      std::count_if(killable.begin(), killable.end(), [](const Character& c) { return c.hasHead; }));
  // Friendly characters were left out by addKillable, so a hostage's head does not help to reach
  // the count.
  if (level.headShotCount > headKillable) {
    Error(check, "headShotCount " + std::to_string(level.headShotCount) + " but only " +
                     std::to_string(headKillable) + " enemies can be killed by a head shot");
  }
  // Head shots are kills too, so the larger number is taken instead of the sum. Waves of 3 and 4
  // with headShotCount 5 need 7 kills; with headShotCount 9 they need 9.
  requiredKills = std::max(requiredKills, level.headShotCount);

  // The clock. The getters give the kind's own values (the base fields are
  // only copies), so the messages name the kind's fields.
  const int t3 = level.Gettime3Star();
  const int t2 = level.Gettime2Star();
  if (level.Getmode() == LevelMode::TimeTrial) {
    const int limit = level.GetlevelTime();
    if (limit <= 0) {
      Error(check, "levelsTime " + std::to_string(limit) + ": the count-down fails the level at its first tick");
    } else {
      // The clock runs down, so more time left earns more stars: levelsTime 60 with 40 for three
      // stars and 20 for two passes all three tests. These are warnings because wrong star times
      // do not stop the level from being completed, while a limit of 0 or less does.
      if (t3 >= limit)
        Warning(check, "timeFor3Star " + std::to_string(t3) + " must be below levelsTime " + std::to_string(limit));
      if (t3 <= t2)
        Warning(check, "timeFor3Star " + std::to_string(t3) + " must be above timeFor2Star " + std::to_string(t2));
      if (t2 <= 0) Warning(check, "timeFor2Star " + std::to_string(t2) + " must be above 0");
    }
  } else {
    // Here the order turns round, as a lower time is better: 30 for three stars and 50 for two
    // pass.
    if (t3 <= 0)
      Warning(check, "timeFor3Star " + std::to_string(t3) + " must be above 0: the count-up starts at 0");
    if (t3 >= t2)
      Warning(check, "timeFor3Star " + std::to_string(t3) + " must be below timeFor2Star " + std::to_string(t2) +
                         ": the clock counts up");
  }

  // A fixed magazine has no reserve and no reload: one shot at least per kill.
  if (list == kSniperList) {
    const int shots = FixedMagazineOf(index);
    // -1 means no fixed magazine and skips the test. Seven shots for seven kills pass, six are an
    // error.
    if (shots >= 0 && shots < requiredKills) {
      Error(check, "a fixed magazine of " + std::to_string(shots) + " shots but " + std::to_string(requiredKills) +
                       " kills are needed");
    }
  }

  Transform* start = level.playerStartPosition.Get();
  // The branches keep this order so that childCount is not asked of a null start.
  if (!start) {
    Error(check, "playerStartPosition is not set");
  } else if (start->childCount() == 0) {
    Warning(check, "playerStartPosition " + Quoted(start->gameObject()) +
                       " has no child to act as the level's start trigger");
  }
  CheckActors(level, check);
}

// What the scripted actors need of the level to leave it winnable.
void LevelValidator::CheckActors(Level& level, LevelCheck& check) {
  GameObject* root = level.gameObject();
  // The objects out before START: the level itself and, in a traditional
  // level, its first wave; the other waves come out once the clock runs.
  std::vector<GameObject*> waveParents;
  // Keeps a null for a wave without a parent, so positions here match the wave numbers used below.
  for (const Level::Wave& w : level.levelsWave) waveParents.push_back(w.waveParent.Get());
  auto outBeforeStart = [&](GameObject* go) {
    // The first wave that holds the object decides. An object in wave 0 is out early just in a
    // traditional level, one in a later wave is not, and one outside the waves is.
    for (size_t w = 0; w < waveParents.size(); ++w)
      if (IsUnder(go, waveParents[w])) return w == 0 && level.isTraditionalLevel;
    return true;
  };

  // Hostages die when a "metal" collider enters them.
  std::vector<Collider*> metal;
  for (Collider* c : root->GetComponentsInChildren<Collider>(true))
    if (c->gameObject()->CompareTag("metal")) metal.push_back(c);
  for (Behaviour* hostage : ComponentsIn(root, "lookAt")) {
    GameObject* h = hostage->gameObject();
    const std::vector<Bounds> body = TriggerBounds(h);
    if (ObjectsIn(hostage, "Obj").empty())
      Warning(check, "the hostage " + Quoted(h) + " has no Obj to face and run to");
    for (Collider* m : metal) {
      Behaviour* carrier = CharacterOf(m->gameObject());
      // Metal held by a character is judged by when its carrier comes out, not by distance, and
      // the hostage needs a trigger of its own for it to matter. A loose piece is judged by where
      // it lies at load, and one attached to a rigidbody is left out.
      if (carrier) {
        if (!body.empty() && outBeforeStart(carrier->gameObject()))
          Error(check, Quoted(carrier->gameObject()) + " carries the metal " + Quoted(m->gameObject()) +
                           " to the hostage " + Quoted(h) + " while the briefing is still up");
      } else if (!m->attachedRigidbody() && Touches(m, body)) {
        Error(check, "the metal " + Quoted(m->gameObject()) + " touches the hostage " + Quoted(h) +
                         " from the start, so the hostage dies at once");
      }
    }
  }
  for (Behaviour* run : ComponentsIn(root, "RunHostage")) {
    std::vector<GameObject*> h = ObjectsIn(run, "Hostage");
    // The empty test comes first because h[0] is read right after it. Just the first object named
    // is looked at.
    if (h.empty() || ComponentsIn(h[0], "lookAt").empty())
      Warning(check, "RunHostage on " + Quoted(run->gameObject()) + " has no Hostage with a lookAt to free");
  }

  // A random spawn brings up one of its two enemies: a wave counts one for both.
  for (size_t w = 0; w < level.levelsWave.size(); ++w) {
    GameObject* parent = waveParents[w];
    if (!parent) continue;
    const std::vector<Behaviour*> spawns = ComponentsIn(parent, "RandomSpawn");
    if (spawns.empty()) continue;
    int counting = 0;
    for (const Character& c : CharactersIn(parent)) counting += c.counts;
    for (Behaviour* spawn : spawns) {
      const std::vector<GameObject*> pair = ObjectsIn(spawn, "Enemy");
      if (pair.size() != 2) {
        Error(check, "RandomSpawn on " + Quoted(spawn->gameObject()) + " has " + std::to_string(pair.size()) +
                         " enemies; it brings up one of two");
        continue;
      }
      // Takes one off when both of a pair count, since one of them stays away. Four counting
      // enemies that include one such pair leave 3, so levelsEnemy 4 is an error here although
      // CheckLevel accepted it.
      if (Counts(CharacterOf(pair[0])) && Counts(CharacterOf(pair[1]))) --counting;
    }
    if (level.levelsWave[w].levelsEnemy > counting)
      Error(check, "wave " + std::to_string(w) + ": levelsEnemy " + std::to_string(level.levelsWave[w].levelsEnemy) +
                       " but only " + std::to_string(counting) +
                       " of its counting enemies come out (a random spawn brings one of each pair)");
  }

  // A counting enemy swapped out by ChangeEnemy is never killed.
  for (Behaviour* change : ComponentsIn(root, "ChangeEnemy")) {
    // CharacterOf climbs from the swapped object, so scenery without a character at or above it is
    // ignored.
    for (GameObject* out : ObjectsIn(change, "ObjToDisable"))
      if (Counts(CharacterOf(out)))
        Error(check, "ChangeEnemy on " + Quoted(change->gameObject()) + " swaps out " + Quoted(out) +
                         ", who counts for his wave and then can never die");
  }

  // A fail volume for the player round the player's start fails the level at once.
  Transform* start = level.playerStartPosition.Get();
  for (Behaviour* volume : ComponentsIn(root, "TriggerHandler")) {
    // The start is tested for null first because its position is read in the loop below.
    if (!start || !BoolField(volume, "IslevelFail") || StringField(volume, "Tag") != "Player") continue;
    // The start counts as one point: a volume that begins beside it is not reported.
    for (const Bounds& b : TriggerBounds(volume->gameObject()))
      if (b.Contains(start->position()))
        Error(check, "the player starts inside the fail volume " + Quoted(volume->gameObject()));
  }
}

void LevelValidator::CheckCoverage() {
  if (!index_) return;
  for (const std::string& scene : checkedScenes_) {
    // A scene missing from the index has no range to cover and was already warned about by
    // CheckScene.
    const LevelIndex::Scene* own = index_->Find(scene);
    if (!own) continue;
    for (const char* list : {kSniperList, kAssaultList}) {
      for (int i = own->first; i < own->first + own->count; ++i) {
        // Held slots include those that ReportLoadFailure took from the file, so a broken scene
        // does not get a second row for each of its levels.
        if (held_.count({scene, list, i})) continue;
        // The "-" as object marks a slot without a level, which makes PrintTable count it under
        // other problems. For a scene with first 6 and count 6 the loop asks for 6 to 11.
        results_.push_back(LevelCheck{scene, list, i, "-", {}});
        Error(results_.back(), std::string("no level of the scene holds this index (") + LevelIndex::kFile +
                                   " gives it " + std::to_string(own->first) + "-" +
                                   std::to_string(own->first + own->count - 1) + ")");
      }
    }
  }
}

// ---- output -----------------------------------------------------------------

void LevelValidator::PrintTable(std::ostream& out) const {
  struct Row {
    std::string cells[6];
  };
  std::vector<Row> rows;
  rows.push_back({{"Scene", "List", "Index", "Level", "Result", "Problem"}});
  int levels = 0, unwinnable = 0, warned = 0, other = 0, filler = 0;
  for (const LevelCheck& c : results_) {
    if (c.filler) {
      // Both ends belong to the run, so 6-11 adds 6 slots.
      filler += c.lastIndex - c.index + 1;
      const std::string range =
          c.lastIndex > c.index ? std::to_string(c.index) + "-" + std::to_string(c.lastIndex) : std::to_string(c.index);
      rows.push_back({{c.scene, c.list, range, c.object, "filler",
                       "the slots of " + c.fillerOf + "'s levels, never opened in this scene"}});
      continue;
    }
    // Rows about a whole scene have index -1 and missing slots have "-" as object; neither is a
    // level. Such a row enters the other problems when it holds an error, while a warning alone is
    // printed but not counted.
    const bool isLevel = c.index >= 0 && c.object != "-";
    if (isLevel) {
      ++levels;
      if (!c.winnable()) ++unwinnable;
      // A level with both errors and warnings enters both totals.
      if (c.hasWarnings()) ++warned;
    } else if (!c.winnable()) {
      ++other;
    }
    const std::string index = c.index >= 0 ? std::to_string(c.index) : "-";
    if (c.problems.empty()) rows.push_back({{c.scene, c.list, index, c.object, "ok", ""}});
    // A level gets one row for each problem, but it was counted once above.
    for (const LevelProblem& p : c.problems) {
      rows.push_back({{c.scene, c.list, index, c.object,
                       p.severity == ProblemSeverity::Error ? "error" : "warning", p.text}});
    }
  }
  // The header is a row as well, so a column is at least as wide as its title. The last column is
  // left out, as nothing follows the problem text.
  size_t width[6] = {};
  for (const Row& r : rows)
    for (int i = 0; i < 5; ++i) width[i] = std::max(width[i], r.cells[i].size());
  for (const Row& r : rows) {
    std::string line;
    for (int i = 0; i < 6; ++i) {
      line += r.cells[i];
      // Pads to the column's width plus a gap of two: "ok" in a column of width 6 gets 6 spaces.
      if (i < 5) line += std::string(width[i] - r.cells[i].size() + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
  out << "levels checked: " << levels << ", cannot be won: " << unwinnable << ", with warnings: " << warned
      << ", other problems: " << other << ", filler slots: " << filler << '\n';
}

// ---- the command ----------------------------------------------------------------

int RunLevelValidation(std::ostream& out, const std::vector<std::string>& sceneNames) {
  // Tested before the first Engine::Get() below, so a run without an engine ends with a message
  // and code 1.
  if (!Engine::Current()) {
    out << "validate-levels: no engine to load the scenes with\n";
    return 1;
  }
  LevelIndex index;
  std::string error;
  if (!LevelIndex::Read(Engine::Get().assetsDir(), index, error)) {
    out << "validate-levels: " << error << "\n";
    return 1;
  }
  LevelValidator validator;
  // The index is declared before the validator and so outlives it.
  validator.UseIndex(index);
  {
    // Scene code run by the loads (set-up at creation, clean-up at unload)
    // reads and writes save data: give it an empty store of its own.
    PreferenceStore scratch;
    // Declared after scratch, so it is destroyed first and the old store is back in place before
    // the scratch one goes.
    StoreSwap swap(scratch);
    // Without names, the scenes of the index are checked in its order.
    for (const std::string& name : sceneNames.empty() ? index.SceneNames() : sceneNames) validator.CheckScene(name);
  }
  // Needs the held slots of all the scenes, so it follows the loop, and it adds rows, so it comes
  // before the table and the exit code.
  validator.CheckCoverage();
  validator.PrintTable(out);
  // Warnings leave the code at 0. An error in any row gives 1, including rows about a scene and
  // not a level.
  return validator.AllWinnable() ? 0 : 1;
}

}  // namespace sniper
