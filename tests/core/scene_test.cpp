/*
 * Checks that scene and prefab files turn into the right objects, fields and references, and that
 * a load that fails or is still under way leaves the current scene alone. Gun and Target are the
 * test components: Gun has a field of each kind the loader must read, and Target is what its
 * references point at. SceneTest writes JSON into a temporary assets folder and loads it through
 * the engine's SceneManager, at once or spread over frames. For the sliced load, the result of one
 * immediate load serves as the model the other must match. The last tests cover copying, unloading
 * and unknown scenes.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

enum class Mode { Semi = 0, Auto = 1 };
// Scene files give the mode by name, and the names listed here are also the ones offered in the
// error for an unknown name.
SNIPER_ENUM(Mode, "Mode", {{"Semi", 0}, {"Auto", 1}})

struct Wave {
  // A reference inside a struct inside a list: its place in memory moves when the list grows,
  // which the test of overridden lists depends on.
  int enemies = 0;
  Ref<GameObject> parent;
  static void ReflectStruct(TypeBuilder<Wave>& t) { t.Field("enemies", &Wave::enemies).Field("parent", &Wave::parent); }
};
SNIPER_STRUCT(Wave, "Wave")

class Target;
// Fields of many kinds in one component: numbers, an enum, text, a vector, a colour, a reference
// to a component, one to a transform, and a list of structs.
class Gun : public Behaviour {
 public:
  float damage = 10.0f;  // hit points per bullet
  int magazine = 5;
  Mode mode = Mode::Semi;
  std::string label;
  Vec3 offset{0, 0, 0};
  Color tint = Color::White();
  Ref<Target> target;
  Ref<Transform> muzzle;
  std::vector<Wave> waves;
  // Left out of Reflect, so a scene file can't set it; its contents come from Awake alone.
  std::vector<std::string> awakeSaw;  // what Awake could see
  // Looks for an object that stands last in the scene file. It can be found only if all the
  // objects were made before the first Awake ran.
  void Awake() override {
    awakeSaw.push_back(GameObject::Find("Late") ? "late found" : "late missing");
  }
  static void Reflect(TypeBuilder<Gun>& t) {
    t.Field("damage", &Gun::damage)
        .Field("magazine", &Gun::magazine)
        .Field("mode", &Gun::mode)
        .Field("label", &Gun::label)
        .Field("offset", &Gun::offset)
        .Field("tint", &Gun::tint)
        .Field("target", &Gun::target)
        .Field("muzzle", &Gun::muzzle)
        .Field("waves", &Gun::waves);
  }
};
SNIPER_COMPONENT(Gun)

class Target : public Behaviour {
 public:
  float hitPoints = 100.0f;
  static void Reflect(TypeBuilder<Target>& t) { t.Field("hitPoints", &Target::hitPoints); }
};
SNIPER_COMPONENT(Target)

class SceneTest : public ::testing::Test {
 protected:
  // The files are written before the engine is made. The order of names in build.json gives the
  // build indices: First is 0 and Second is 1. In the Enemy prefab, the references "." and "Head"
  // are paths from the prefab's own root, so they must hold for each instance whatever it is
  // named.
  void SetUp() override {
    EngineConfig cfg;
    cfg.assetsDir = dir.path();
    cfg.quietLog = true;
    dir.Write("scenes/build.json", R"({"scenes": ["First", "Second"]})");
    dir.Write("prefabs/Enemy.json", R"({"root": {"name": "Enemy", "tag": "Enemy", "layer": 13,
      "components": [{"type": "Target", "fields": {"hitPoints": 50}}],
      "children": [{"name": "Head", "components": [{"type": "Target", "fields": {"hitPoints": 5}}]},
                   {"name": "Hand", "components": [{"type": "Gun", "fields": {"target": ".", "muzzle": "Head"}}]}]}})");
    dir.Write("scenes/Second.json", R"({"objects": [{"name": "Only"}]})");
    engine = std::make_unique<Engine>(cfg);
    log = std::make_unique<LogRecorder>();
  }
  void TearDown() override {
    // Released in the reverse of the order in SetUp: the log recorder goes while the engine it was
    // made after still exists.
    log.reset();
    engine.reset();
  }
  // Replaces the text of First.json and loads it in the same call, so a test can load several
  // different scenes under one name.
  bool Load(const std::string& json, std::string* error = nullptr) {
    dir.Write("scenes/First.json", json);
    return engine->scenes().LoadSceneNow("First", error);
  }
  std::string LoadError(const std::string& json) {
    std::string error;
    EXPECT_FALSE(Load(json, &error));
    return error;
  }

  TempDir dir;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<LogRecorder> log;
};

TEST_F(SceneTest, LoadsObjectsFieldsReferencesAndPrefabInstances) {
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Gun", "fields": {"damage": 35.5, "magazine": 7, "mode": "Auto", "label": "m24",
        "offset": [0, 1, 0], "tint": "#FF000080", "target": "Boss", "muzzle": "Player/Barrel",
        "waves": [{"enemies": 3, "parent": "/Boss"}]}}],
     "children": [{"name": "Barrel", "active": false}]},
    {"name": "Boss", "components": [{"type": "Target", "fields": {"hitPoints": 300}}]},
    {"prefab": "prefabs/Enemy", "name": "Enemy1", "position": [5, 0, 0],
     "overrides": [{"path": "Head", "component": "Target", "fields": {"hitPoints": 1}}]},
    {"name": "Late"}
  ]})"));
  GameObject* player = GameObject::Find("Player");
  ASSERT_NE(player, nullptr);
  Gun* gun = player->GetComponent<Gun>();
  EXPECT_FLOAT_EQ(gun->damage, 35.5f);
  EXPECT_EQ(gun->magazine, 7);
  EXPECT_EQ(gun->mode, Mode::Auto);
  EXPECT_EQ(gun->label, "m24");
  // The last two digits of "#FF000080" are the alpha: hex 80 is 128, out of 255.
  EXPECT_NEAR(gun->tint.a, 128.0f / 255.0f, 1e-6f);
  // The file names just the object "Boss"; the type of the field decides that the reference is to
  // its Target component. In the same way "Player/Barrel" becomes a Transform, and being inactive
  // doesn't keep the barrel from being found.
  EXPECT_EQ(gun->target.Get(), GameObject::Find("Boss")->GetComponent<Target>());
  EXPECT_EQ(gun->muzzle.Get(), player->transform()->Find("Barrel"));
  ASSERT_EQ(gun->waves.size(), 1u);
  EXPECT_EQ(gun->waves[0].parent.Get(), GameObject::Find("Boss"));
  EXPECT_EQ(gun->awakeSaw, std::vector<std::string>{"late found"}) << "every object is live before any Awake";
  EXPECT_FALSE(player->transform()->Find("Barrel")->gameObject()->activeSelf());

  GameObject* enemy = GameObject::Find("Enemy1");
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->layer(), 13);
  // The instance keeps the prefab's 50 on its root while the override sets the head to 1, so an
  // override reaches the object at its path and no other.
  EXPECT_FLOAT_EQ(enemy->GetComponent<Target>()->hitPoints, 50.0f);
  EXPECT_FLOAT_EQ(enemy->transform()->Find("Head")->gameObject()->GetComponent<Target>()->hitPoints, 1.0f);
  Gun* hand = enemy->transform()->Find("Hand")->gameObject()->GetComponent<Gun>();
  EXPECT_EQ(hand->target.Get(), enemy->GetComponent<Target>()) << "\".\" is the prefab's own root";
  EXPECT_EQ(hand->muzzle.Get(), enemy->transform()->Find("Head"));
  EXPECT_EQ(engine->scenes().GetActiveScene().name, "First");
  EXPECT_EQ(engine->scenes().GetActiveScene().buildIndex, 0);

  Json seen;
  // Reading the field back gives a path from the scene root. The file said "Boss" and the result
  // is "/Boss", so the text written in the file isn't kept as it was.
  ASSERT_TRUE(ReadField(gun, "target", seen));
  EXPECT_EQ(seen, Json("/Boss"));
}

TEST_F(SceneTest, AnInstanceCanAddComponentsToItsRoot) {
  // Added after the prefab's own, so GetComponent still finds the prefab's
  // Target first; the added component's references are the scene's.
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Boss", "components": [{"type": "Target", "fields": {"hitPoints": 300}}]},
    {"prefab": "prefabs/Enemy", "name": "Enemy1",
     "components": [{"type": "Gun", "fields": {"magazine": 2, "target": "Boss", "muzzle": "Enemy1/Head"}},
                    {"type": "Target", "enabled": false, "fields": {"hitPoints": 7}}]}
  ]})"));
  GameObject* enemy = GameObject::Find("Enemy1");
  ASSERT_NE(enemy, nullptr);
  EXPECT_FLOAT_EQ(enemy->GetComponent<Target>()->hitPoints, 50.0f);
  Gun* gun = enemy->GetComponent<Gun>();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->magazine, 2);
  EXPECT_EQ(gun->target.Get(), GameObject::Find("Boss")->GetComponent<Target>());
  EXPECT_EQ(gun->muzzle.Get(), enemy->transform()->Find("Head"));
  // The prefab's Target comes first and the instance's second, so the disabled one with 7 hit
  // points is at index 1.
  std::vector<Target*> targets = enemy->GetComponents<Target>();
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_FALSE(targets[1]->enabled());
  EXPECT_FLOAT_EQ(targets[1]->hitPoints, 7.0f);

  const std::string err = LoadError(R"({"objects": [{"prefab": "prefabs/Enemy", "components": [{"type": "Nope"}]}]})");
  // The index in the pointer counts the component list written in the scene, not the components
  // that the prefab brings along.
  EXPECT_NE(err.find("First.json: /objects/0/components/0/type: unknown component type 'Nope'"), std::string::npos)
      << err;
}

TEST_F(SceneTest, OverriddenListOfReferencesReplacesThePrefabsList) {
  // The prefab's list holds pending references when the instance's override
  // reads a longer list into the same field and moves its storage.
  dir.Write("prefabs/Squad.json", R"({"root": {"name": "Squad", "children": [{"name": "Head"},
      {"name": "Hand", "components": [{"type": "Gun", "fields": {"waves": [{"enemies": 1, "parent": "Head"}]}}]}]}})");
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Boss"},
    {"prefab": "prefabs/Squad", "name": "Squad1",
     "overrides": [{"path": "Hand", "component": "Gun", "fields": {"waves": [
        {"enemies": 2, "parent": "/Boss"}, {"enemies": 3, "parent": null}, {"enemies": 4, "parent": "/Boss"}]}}]},
    {"prefab": "prefabs/Squad", "name": "Squad2",
     "overrides": [{"path": "Hand", "component": "Gun", "fields": {"waves": [{"enemies": 5, "parent": null}]}}]}
  ]})"));
  Gun* gun = GameObject::Find("Squad1")->transform()->Find("Hand")->gameObject()->GetComponent<Gun>();
  // The list is replaced as a whole: one element from the prefab, three from the override. A
  // pending reference of the old list that was still resolved afterwards would write to storage
  // that had been freed or reused.
  ASSERT_EQ(gun->waves.size(), 3u);
  EXPECT_EQ(gun->waves[0].parent.Get(), GameObject::Find("Boss"));
  EXPECT_EQ(gun->waves[1].parent.Get(), nullptr);
  EXPECT_EQ(gun->waves[2].parent.Get(), GameObject::Find("Boss"));
  // Same length, same storage: the prefab's "Head" must not land over the override's null.
  Gun* second = GameObject::Find("Squad2")->transform()->Find("Hand")->gameObject()->GetComponent<Gun>();
  ASSERT_EQ(second->waves.size(), 1u);
  EXPECT_EQ(second->waves[0].enemies, 5);
  EXPECT_EQ(second->waves[0].parent.Get(), nullptr);
}

TEST_F(SceneTest, ValidationErrorsNameFilePointerAndProblem) {
  const std::string file = dir.File("scenes/First.json");
  // Each file has one mistake, and the pointer must lead to the value or key that is wrong. Two
  // cases look alike but differ in the reason: "Nobody" names no object, while "X" exists and
  // lacks a Target. A case that ends in ": " pins the place and leaves the reason open.
  struct Case {
    const char* json;
    std::string expected;
  } cases[] = {
      {R"({"objects": [{"components": [{"type": "Nope"}]}]})",
       ": /objects/0/components/0/type: unknown component type 'Nope'"},
      {R"({"objects": [{"components": [{"type": "Gun", "fields": {"damag": 1}}]}]})",
       ": /objects/0/components/0/fields/damag: unknown field of Gun"},
      {R"({"objects": [{"components": [{"type": "Gun", "fields": {"magazine": "five"}}]}]})",
       ": /objects/0/components/0/fields/magazine: expected an integer, got a string"},
      {R"({"objects": [{"components": [{"type": "Gun", "fields": {"mode": "Burst"}}]}]})",
       ": /objects/0/components/0/fields/mode: unknown enum name \"Burst\" (one of: Semi, Auto)"},
      {R"({"objects": [{"components": [{"type": "Gun", "fields": {"target": "Nobody"}}]}]})",
       ": /objects/0/components/0/fields/target: unresolved reference 'Nobody'"},
      {R"({"objects": [{"name": "X"}, {"components": [{"type": "Gun", "fields": {"target": "X"}}]}]})",
       ": /objects/1/components/0/fields/target: reference 'X': the object has no component of the field's type"},
      {R"({"objects": [{"layer": 40}]})", ": /objects/0/layer: expected a layer number 0..31"},
      {R"({"objects": [{"position": [1, 2]}]})",
       ": /objects/0/position: expected a 3D vector (an array of 3 numbers), got an array"},
      {R"({"objects": [{"prefab": "prefabs/Missing"}]})", ": /objects/0/prefab: "},
      {R"({"objects": [{"prefab": "../outside"}]})", ": /objects/0/prefab: asset path '../outside' leaves the assets folder"},
      {R"({"objects": [)", ": /: not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string err = LoadError(c.json);
    EXPECT_NE(err.find(file + c.expected), std::string::npos) << "got: " << err << "\nwanted: " << c.expected;
  }
}

TEST_F(SceneTest, BadSceneLeavesTheLoadedSceneUntouched) {
  ASSERT_TRUE(Load(R"({"objects": [{"name": "Keep", "components": [{"type": "Target"}]}]})"));
  Ref<GameObject> keep = GameObject::Find("Keep");
  // The count is taken with the good scene loaded. In the bad file the valid object "New" stands
  // before the faulty one, so a loader that builds as it reads would have something to clean up.
  size_t objects = engine->objects().size();
  EXPECT_FALSE(Load(R"({"objects": [{"name": "New"}, {"components": [{"type": "Nope"}]}]})"));
  EXPECT_NE(keep.Get(), nullptr);
  EXPECT_EQ(engine->objects().size(), objects) << "the half-built scene was freed";
  EXPECT_EQ(engine->scenes().GetActiveScene().name, "First");
  EXPECT_EQ(GameObject::Find("New"), nullptr);
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndHoldsActivation) {
  ASSERT_TRUE(Load(R"({"objects": [{"name": "Survivor"}, {"name": "Gone"}]})"));
  // Marked to outlive the change of scene, while "Gone" is an ordinary object and must disappear
  // with the old one.
  Object::DontDestroyOnLoad(GameObject::Find("Survivor"));
  auto op = engine->scenes().LoadSceneAsync(1);
  // Set before the first frame runs, so the load can do its work but can't swap the scenes.
  op->allowSceneActivation = false;
  float last = -1;
  for (int i = 0; i < 10; ++i) {
    engine->Frame(1.0 / 60);
    EXPECT_GE(op->progress, last);
    last = op->progress;
  }
  // While activation is held back, progress stops at 0.9; the last tenth stands for the swap
  // itself. Once it is allowed, one more frame is enough to finish.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(GameObject::Find("Gone"), nullptr) << "held back: the old scene is still there";
  op->allowSceneActivation = true;
  engine->Frame(1.0 / 60);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(GameObject::Find("Gone"), nullptr);
  EXPECT_NE(GameObject::Find("Only"), nullptr);
  EXPECT_NE(GameObject::Find("Survivor"), nullptr);
  EXPECT_EQ(engine->scenes().GetActiveScene().name, "Second");
}

// A scene big enough to be built in slices: a root of three branches of 30
// objects, prefab instances among them, references across the slices.
std::string SlicedScene(const std::string& lastChild) {
  std::string branches;
  for (int b = 0; b < 3; ++b) {
    std::string children;
    for (int c = 0; c < 30; ++c) {
      if (!children.empty()) children += ",";
      // Children 3, 13 and 23 of each branch are Enemy instances and the other 27 are guns. The
      // target lies in branch 2 - b: the guns of B0 point forward to B2, those of B2 back to B0,
      // and B1 points into itself. Many references thus lead to objects that are built in another
      // slice, earlier or later.
      children += c % 10 == 3 ? R"({"prefab": "prefabs/Enemy", "name": "E)" + std::to_string(c) + "\"}"
                              : R"({"name": "C)" + std::to_string(c) + R"(", "components": [{"type": "Gun", "fields": {"target": "/Root/B)" +
                                    std::to_string(2 - b) + "/E3\", \"muzzle\": \"/Root/B" + std::to_string(b) + "\"}}]}";
    }
    // Put after the 30 children of the last branch, so a bad object here is met when most of that
    // tree has been built.
    if (b == 2) children += "," + lastChild;
    branches += std::string(b ? "," : "") + R"({"name": "B)" + std::to_string(b) + R"(", "children": [)" + children + "]}";
  }
  // A prefab of many objects, placed with overrides and children of its own.
  return R"({"objects": [{"name": "Root", "children": [)" + branches + R"(]},
    {"prefab": "prefabs/Squad", "name": "Squad1", "position": [1, 0, 0],
     "overrides": [{"path": "M7", "name": "Leader"}, {"path": "M2", "component": "Gun", "fields": {"target": "/Root/B0/E3"}}],
     "components": [{"type": "Target", "fields": {"hitPoints": 9}}],
     "children": [{"name": "Extra", "components": [{"type": "Gun", "fields": {"target": "/Root/B1/E13"}}]}]},
    {"name": "After"}]})";
}

// What a load made: every object's path in registry order, and where each
// gun points.
std::vector<std::string> Made(Engine& engine) {
  std::vector<std::string> out;
  for (GameObject* go : engine.objects()) {
    std::string line = go->Path();
    if (Gun* g = go->GetComponent<Gun>()) {
      line += " -> " + (g->target.Get() ? g->target.Get()->gameObject()->Path() : std::string("null"));
      line += " / " + (g->muzzle.Get() ? g->muzzle.Get()->gameObject()->Path() : std::string("null"));
    }
    out.push_back(line);
  }
  return out;
}

TEST_F(SceneTest, AsyncLoadBuildsInSlicesWhatOneLoadBuilds) {
  std::string members;
  // 24 members, of which 5, 13 and 21 are Enemy instances. The guns point at "M5" and ".", names
  // inside the prefab, so their references have to be resolved within each Squad instance.
  for (int m = 0; m < 24; ++m) {
    members += std::string(m ? "," : "") + (m % 8 == 5 ? R"({"prefab": "prefabs/Enemy", "name": "M)" + std::to_string(m) + "\"}"
                                                     : R"({"name": "M)" + std::to_string(m) + R"(", "components": [{"type": "Gun", "fields": {"target": "M5", "muzzle": "."}}]})");
  }
  dir.Write("prefabs/Squad.json", R"({"root": {"name": "Squad", "children": [)" + members + "]}}");
  dir.Write("scenes/Second.json", SlicedScene(R"({"name": "Last"})"));
  ASSERT_TRUE(Load(R"({"objects": [{"name": "Before"}, {"name": "Other"}]})"));
  std::string error;
  ASSERT_TRUE(engine->scenes().LoadSceneNow("Second", &error)) << error;
  const std::vector<std::string> whole = Made(*engine);
  // Guards against comparing two small or empty lists. The scene comes to 146 objects, counting
  // three for each Enemy.
  ASSERT_GT(whole.size(), 100u);
  // The same start again, on a fresh engine: the registry's order depends on it.
  engine.reset();
  EngineConfig cfg;
  cfg.assetsDir = dir.path();
  cfg.quietLog = true;
  engine = std::make_unique<Engine>(cfg);
  ASSERT_TRUE(Load(R"({"objects": [{"name": "Before"}, {"name": "Other"}]})"));
  auto op = engine->scenes().LoadSceneAsync("Second");
  std::vector<float> progress;
  // The cap of 100 frames turns a load that never ends into a failed assertion instead of a test
  // that hangs.
  while (!op->isDone && progress.size() < 100) {
    engine->Frame(1.0 / 60);
    progress.push_back(op->progress);
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed) << op->error;
  EXPECT_GE(progress.size(), 8u) << "the build took several frames";
  // No frame may move progress by much more than a tenth, so the work is spread out and not done
  // in one leap. The final swap from 0.9 to 1.0 also fits within 0.11. The first value has none
  // before it and is not checked.
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i] - progress[i - 1], 0.11f) << "step " << i;
  EXPECT_EQ(Made(*engine), whole);

  // A bad object in the last slice: the same message as one load gives, and
  // nothing of the half-built scene is left.
  std::string wholeError;
  dir.Write("scenes/Second.json", SlicedScene(R"({"name": "Bad", "components": [{"type": "Nope"}]})"));
  // The immediate load comes first to give the message to compare with. It fails and leaves the
  // current scene in place, so the count taken after it is the one the sliced load must come back
  // to.
  EXPECT_FALSE(engine->scenes().LoadSceneNow("Second", &wholeError));
  const size_t objects = engine->objects().size();
  op = engine->scenes().LoadSceneAsync("Second");
  for (int i = 0; i < 100 && !op->isDone; ++i) engine->Frame(1.0 / 60);
  EXPECT_TRUE(op->failed);
  EXPECT_EQ(op->error, wholeError);
  EXPECT_EQ(engine->objects().size(), objects);
  EXPECT_EQ(engine->scenes().GetActiveScene().name, "Second") << "the scene loaded before stays";
}

TEST_F(SceneTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  ASSERT_TRUE(Load(R"({"objects": [{"prefab": "prefabs/Enemy", "name": "Template"}]})"));
  GameObject* original = GameObject::Find("Template");
  // Changed on the live object after loading. The copy must show 77 and not the 50 of the prefab
  // file, so it is made from the object's present state.
  original->GetComponent<Target>()->hitPoints = 77;
  GameObject* copy = Instantiate(original, Vec3(1, 0, 0), Quaternion::Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Template(Clone)");
  EXPECT_FLOAT_EQ(copy->GetComponent<Target>()->hitPoints, 77.0f);
  Gun* hand = copy->transform()->Find("Hand")->gameObject()->GetComponent<Gun>();
  EXPECT_EQ(hand->target.Get(), copy->GetComponent<Target>()) << "points into the copy, not the original";

  // The second form of Instantiate takes a loaded prefab instead of an object in the scene; the
  // position passed in becomes that of the new root.
  auto prefab = Assets::Load<Prefab>("prefabs/Enemy");
  ASSERT_NE(prefab, nullptr);
  GameObject* spawned = Instantiate(prefab, Vec3(0, 0, 9), Quaternion::Identity());
  ASSERT_NE(spawned, nullptr);
  EXPECT_NEAR(spawned->transform()->position().z, 9.0f, 1e-5f);
  EXPECT_TRUE(spawned->activeInHierarchy());
}

TEST_F(SceneTest, UnloadingOneSceneLeavesTheOthers) {
  ASSERT_TRUE(Load(R"({"objects": [{"name": "FirstObject", "components": [{"type": "Target"}]}]})"));
  ASSERT_TRUE(engine->scenes().LoadSceneNow("Second", nullptr, LoadSceneMode::Additive));
  // An additive load doesn't change the active scene, so this is the handle of First. It is kept
  // because the handle, not the name, is what UnloadScene takes.
  int first = engine->scenes().GetActiveScene().handle;
  Ref<GameObject> kept = GameObject::Find("Only");
  EXPECT_TRUE(engine->scenes().UnloadScene(first));
  EXPECT_EQ(GameObject::Find("FirstObject"), nullptr);
  EXPECT_NE(kept.Get(), nullptr);
  // With the active scene gone, the one still loaded takes its place. A second unload with the old
  // handle returns false and must not touch the new active scene.
  EXPECT_EQ(engine->scenes().GetActiveScene().name, "Second");
  EXPECT_FALSE(engine->scenes().UnloadScene(first)) << "already gone";
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndNothingChanges) {
  ASSERT_TRUE(Load(R"({"objects": [{"name": "Keep"}]})"));
  EXPECT_FALSE(engine->scenes().LoadScene("NoSuchScene"));
  // The build list has two scenes, so index 7 is out of range.
  EXPECT_FALSE(engine->scenes().LoadScene(7));
  // Runs a frame in case a refused load had been queued after all; "Keep" must still be there when
  // it ends.
  engine->Frame(1.0 / 60);
  EXPECT_NE(GameObject::Find("Keep"), nullptr);
  EXPECT_TRUE(log->ContainsSubstring("NoSuchScene"));
}

}  // namespace
}  // namespace sniper::test
