#pragma once
// Scenes and prefabs are JSON files under the assets folder:
//
//   assets/scenes/build.json    {"scenes": ["Splash", "Main", ...]}  (build indices by order)
//   assets/scenes/<Name>.json   {"objects": [node, ...]}
//   assets/prefabs/<Name>.json  {"root": node}
//
// A node: {"name", "tag", "layer", "active", "position": [x,y,z],
//          "rotation": [x,y,z] degrees or [x,y,z,w], "scale": [x,y,z] or s,
//          "components": [{"type": "T", "enabled": true, "fields": {...}}],
//          "children": [node, ...]}
// or a prefab instance: {"prefab": "prefabs/Enemy", "name", transform and
//          "active" as above, "overrides": [{"path": "Head", "component": "T",
//          "fields": {...}, "active": bool, "enabled": bool}], "components": [...]
//          (added to the instance's root after the prefab's own), "children": [...]}
//
// References to objects are path strings: "A/B" from the root of the file
// (the scene's roots, or the prefab's root itself as "." ), "/A/B" from the
// scene's roots. A field of a component type takes that component of the
// object the path names. Everything is validated before any object goes
// live; a bad file loads nothing and reports "file: /json/pointer: problem".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Engine;
class GameObject;
class Transform;
class Prefab;

struct SceneInfo {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool isLoaded = false;
};

class AsyncOperation {
 public:
  float progress = 0;  // 0..0.9 while loading, 0.9 while held back, 1 when done
  bool isDone = false;
  bool allowSceneActivation = true;
  bool failed = false;
  std::string error;
  std::function<void()> completed;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();
  static SceneManager& Instance();

  // Build list.
  bool ReadBuildList(std::string& error);
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
  std::string SceneNameByBuildIndex(int index) const;
  int BuildIndexOf(const std::string& name) const;

  // Carried out at the end of the frame. False (and a log line) when the
  // scene is unknown.
  bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Spread over frames: read, parse, build; then waits for activation.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // At once, outside a frame: start-up, tests, the scenario runner.
  bool LoadSceneNow(const std::string& name, std::string* error = nullptr, LoadSceneMode mode = LoadSceneMode::Single);
  // A scene from a file path anywhere (tests, downloaded bundles).
  bool LoadSceneFile(const std::string& file, const std::string& sceneName, std::string* error = nullptr,
                     LoadSceneMode mode = LoadSceneMode::Single);

  // Destroys one loaded scene's objects (hooks run) and forgets it; false
  // when no loaded scene has that handle.
  bool UnloadScene(int sceneHandle);

  SceneInfo GetActiveScene() const;
  const std::vector<SceneInfo>& loadedScenes() const { return loaded_; }
  // Extra scenes from a content bundle: name -> file.
  void RegisterExternalScene(const std::string& name, const std::string& file);
  // Called by the engine at the end of a frame.
  void ProcessPending();
  // Listeners: scene loaded (name, handle).
  int AddLoadedListener(std::function<void(const SceneInfo&)> fn);
  void RemoveLoadedListener(int id);

 private:
  struct Pending;
  bool FileOf(const std::string& name, std::string& file, std::string& error) const;
  bool DoLoad(const std::string& name, const std::string& file, const Json* parsed, LoadSceneMode mode,
              std::string* error);
  void UnloadAllBut(int keepHandle);

  Engine& engine_;
  std::vector<std::string> buildList_;
  std::vector<std::pair<std::string, std::string>> external_;
  std::vector<SceneInfo> loaded_;
  int activeHandle_ = 0;
  int nextHandle_ = 1;
  std::vector<std::unique_ptr<Pending>> pending_;
  std::vector<std::pair<int, std::function<void(const SceneInfo&)>>> listeners_;
  int nextListener_ = 1;
};

// Builds objects from scene and prefab JSON.
class SceneLoader {
 public:
  static bool ReadJsonFile(const std::string& file, Json& out, std::string& error);
  // Builds every node of a scene document into the given scene. All or nothing.
  static bool BuildScene(const Json& doc, const std::string& file, int sceneHandle, std::string& error);
  // Builds one node (and its subtree) under parent, live at once.
  static GameObject* BuildNode(const Json& node, const std::string& file, Transform* parent, std::string& error);
};

// Runtime instantiation, live at once (Awake and OnEnable run before return).
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr);
// A copy of a live object and its subtree, with references inside the copy
// pointing into the copy.
GameObject* Instantiate(GameObject* original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
// The node JSON of a live object (fields from reflection), as Instantiate copies it.
Json SerializeObject(GameObject* go);

}  // namespace sniper
