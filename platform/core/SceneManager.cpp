/*
 * Turns scene requests by name, build index or file path into live object trees, and tracks which
 * scenes are loaded and which one is active. Queued requests wait as Pending records for
 * ProcessPending, which runs plain loads whole and moves asynchronous ones on by one stage per
 * call; LoadSceneNow and LoadSceneFile go straight to DoLoad. Both paths build the new objects
 * first, then unload the old scenes for a Single load, record the new scene, activate its trees
 * and call the listeners. A scene that cannot be read or built therefore leaves the loaded ones in
 * place.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <future>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace sniper {

// The roots it fills in are not live yet: DoLoad hands them to GameObject::ActivateTrees once the
// old scenes are gone.
bool BuildSceneStagedInternal(const Json& doc, const std::string& file, int sceneHandle,
                              std::vector<GameObject*>& roots, std::string& error);
// The slices of an asynchronous load's build (SceneLoader.cpp).
struct StagedSceneBuild;
// Null means failure, with the reason in error; otherwise the caller owns the build and ends it
// with EndSceneBuild.
StagedSceneBuild* BeginSceneBuild(const Json& doc, const std::string& file, int sceneHandle, size_t slices,
                                  std::string& error);
// True sends ProcessPending on to FinishSceneBuild; false makes it come back with another slice on
// its next call.
bool StepSceneBuild(StagedSceneBuild& s, size_t objects);
float SceneBuildFraction(const StagedSceneBuild& s);
size_t SceneBuildObjects(const StagedSceneBuild& s);
bool FinishSceneBuild(StagedSceneBuild& s, std::vector<GameObject*>& roots, std::string& error);
void EndSceneBuild(StagedSceneBuild* s);

namespace {
// An asynchronous load moves its progress in these steps: reading and
// parsing (on a worker thread) to 0.1, then the build in slices of a tenth
// of the scene's objects to 0.9, where activation may be held back.
constexpr float kParsedProgress = 0.1f;
constexpr float kBuiltProgress = 0.9f;
constexpr int kBuildSlices = 10;
struct Parsed {
  bool ok = false;
  Json doc;
  std::string error;
};
}  // namespace

// One queued request. The stages of an asynchronous load are 0 start the read, 1 take its result
// and begin the build, 2 build in slices, 3 wait for activation; a plain load is handed to DoLoad
// without using them.
struct SceneManager::Pending {
  std::string name;
  // Resolved when the request is made, so registering another file under the same name later does
  // not redirect a queued load.
  std::string file;
  LoadSceneMode mode;
  std::shared_ptr<AsyncOperation> op;  // null: a plain LoadScene
  int stage = 0;
  Json doc;
  int handle = 0;
  std::vector<GameObject*> roots;
  // A future from std::async blocks in its destructor until the task ends, so dropping a Pending
  // during the read waits for the worker.
  std::future<Parsed> parsed;  // the worker's read and parse
  // Declared after doc because members are destroyed in reverse order: the build ends while the
  // document it was begun from still exists.
  std::unique_ptr<StagedSceneBuild, void (*)(StagedSceneBuild*)> build{nullptr, &EndSceneBuild};
};

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
// Defined here because the header only declares Pending, and destroying the unique_ptrs in
// pending_ needs the complete type.
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Instance() { return Engine::Get().scenes(); }

bool SceneManager::ReadBuildList(std::string& error) {
  std::string file = engine_.assetsDir() + "/scenes/build.json";
  // A missing list is reported through error alone; the failures further down are logged as well.
  if (!std::filesystem::exists(file)) {
    error = file + ": no build list";
    return false;
  }
  Json doc;
  if (!SceneLoader::ReadJsonFile(file, doc, error)) {
    Log::Error(error);
    return false;
  }
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    error = file + ": /: expected {\"scenes\": [names]}";
    Log::Error(error);
    return false;
  }
  std::vector<std::string> list;
  for (size_t i = 0; i < doc["scenes"].size(); ++i) {
    const Json& n = doc["scenes"][i];
    if (!n.is_string()) {
      error = file + ": /scenes/" + std::to_string(i) + ": expected a scene name";
      Log::Error(error);
      return false;
    }
    list.push_back(n.get<std::string>());
  }
  // Replaced only after every entry has passed, so a bad file leaves the previous list in force.
  buildList_ = std::move(list);
  return true;
}

std::string SceneManager::SceneNameByBuildIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(buildList_.size())) return "";
  return buildList_[static_cast<size_t>(index)];
}

// With duplicate names the lowest index wins; -1 marks a scene outside the build list, which can
// still be loaded by name.
int SceneManager::BuildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

void SceneManager::RegisterExternalScene(const std::string& name, const std::string& file) {
  for (auto& e : external_) {
    if (e.first == name) {
      e.second = file;
      return;
    }
  }
  external_.emplace_back(name, file);
}

bool SceneManager::FileOf(const std::string& name, std::string& file, std::string& error) const {
  // Registered scenes come first, so a bundle can replace a scene of the same name in the assets
  // folder.
  for (auto& e : external_) {
    if (e.first == name) {
      file = e.second;
      return true;
    }
  }
  // The name becomes part of a path below, so separators and parent steps are refused. Registered
  // names skip this because they map to a complete file path.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    error = "invalid scene name '" + name + "'";
    return false;
  }
  file = engine_.assetsDir() + "/scenes/" + name + ".json";
  if (!std::filesystem::exists(file)) {
    error = "Scene '" + name + "' couldn't be loaded because it has not been added to the build settings or the "
            "content bundle has not been loaded.";
    return false;
  }
  return true;
}

// Success here only means that the file was resolved and the request queued; errors in reading or
// building show up in the log when ProcessPending gets to it.
bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto p = std::make_unique<Pending>();
  std::string error;
  if (!FileOf(name, p->file, error)) {
    Log::Error(error);
    return false;
  }
  p->name = name;
  p->mode = mode;
  pending_.push_back(std::move(p));
  return true;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  std::string name = SceneNameByBuildIndex(buildIndex);
  if (name.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: not in the build list.");
    return false;
  }
  return LoadScene(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  auto p = std::make_unique<Pending>();
  std::string error;
  if (!FileOf(name, p->file, error)) {
    Log::Error(error);
    // The caller still gets an operation, already done, so polling isDone ends at once. As isDone
    // is also true after a failure, failed has to be read to tell the two apart.
    op->failed = true;
    op->isDone = true;
    op->error = error;
    return op;
  }
  p->name = name;
  p->mode = mode;
  p->op = op;
  pending_.push_back(std::move(p));
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  std::string name = SceneNameByBuildIndex(buildIndex);
  if (name.empty()) {
    auto op = std::make_shared<AsyncOperation>();
    op->failed = op->isDone = true;
    op->error = "build index " + std::to_string(buildIndex) + " is not in the build list";
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: not in the build list.");
    return op;
  }
  return LoadSceneAsync(name, mode);
}

bool SceneManager::LoadSceneNow(const std::string& name, std::string* error, LoadSceneMode mode) {
  std::string file, err;
  if (!FileOf(name, file, err)) {
    Log::Error(err);
    if (error) *error = err;
    return false;
  }
  return DoLoad(name, file, nullptr, mode, error);
}

bool SceneManager::LoadSceneFile(const std::string& file, const std::string& sceneName, std::string* error,
                                 LoadSceneMode mode) {
  return DoLoad(sceneName, file, nullptr, mode, error);
}

// Objects in the kDontDestroyScene scene survive whatever keepHandle is. Passing -1 matches no
// handle given out, since those start at 1, and so unloads every loaded scene.
void SceneManager::UnloadAllBut(int keepHandle) {
  std::vector<GameObject*> doomed;
  for (GameObject* r : engine_.roots()) {
    int h = r->sceneHandle();
    if (h != keepHandle && h != GameObject::kDontDestroyScene) doomed.push_back(r);
  }
  // Handles are copied out first so that the notifications do not run inside a walk of loaded_.
  std::vector<int> handles;
  for (auto& s : loaded_)
    if (s.handle != keepHandle) handles.push_back(s.handle);
  for (int h : handles) engine_.NotifySceneUnloading(h);
  for (GameObject* go : doomed) engine_.scheduler().QueueDestroy(go);
  engine_.scheduler().RunDestruction(true);
  std::erase_if(loaded_, [keepHandle](const SceneInfo& s) { return s.handle != keepHandle; });
}

bool SceneManager::DoLoad(const std::string& name, const std::string& file, const Json* parsed, LoadSceneMode mode,
                          std::string* error) {
  Json doc;
  std::string err;
  if (parsed) {
    doc = *parsed;
  } else if (!SceneLoader::ReadJsonFile(file, doc, err)) {
    Log::Error(err);
    if (error) *error = err;
    return false;
  }
  int handle = nextHandle_++;
  // Handles stay between 1 and kDontDestroyScene - 1: 0 stands for no active scene, and the top
  // value marks objects that outlive their scene.
  if (nextHandle_ >= GameObject::kDontDestroyScene) nextHandle_ = 1;
  std::vector<GameObject*> roots;
  if (!BuildSceneStagedInternal(doc, file, handle, roots, err)) {
    Log::Error("Scene '" + name + "' not loaded:\n" + err);
    if (error) *error = err;
    return false;
  }
  // The new scene is not in loaded_ yet, so clearing everything here does not drop its record.
  if (mode == LoadSceneMode::Single) UnloadAllBut(-1);
  SceneInfo info{handle, name, BuildIndexOf(name), true};
  loaded_.push_back(info);
  // An additive load becomes active only if no scene is active at that moment.
  if (mode == LoadSceneMode::Single || activeHandle_ == 0) activeHandle_ = handle;
  // Scene list, active handle and load time are all set before activation, so code that activation
  // runs already sees the new scene.
  engine_.time().levelLoadTime = engine_.time().scaledTime;
  GameObject::ActivateTrees(roots, nullptr);
  // Iterates over a copy, because a listener may add or remove listeners; one removed during this
  // round is still called in it.
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) fn(info);
  return true;
}

void SceneManager::ProcessPending() {
  if (pending_.empty()) return;
  // Plain loads run whole; asynchronous ones take one stage per frame.
  std::vector<std::unique_ptr<Pending>> keep;
  // The queue is emptied before any load runs, so a request made by a hook or listener lands in
  // pending_ without disturbing this loop and is first handled on the next call.
  auto batch = std::move(pending_);
  pending_.clear();
  for (auto& p : batch) {
    if (!p->op) {
      DoLoad(p->name, p->file, nullptr, p->mode, nullptr);
      continue;
    }
    AsyncOperation& op = *p->op;
    std::string err;
    // Expects err to be set already: the operation gets the bare err, while the log gets the
    // message, which may name the scene too. The caller then skips the push to keep, which ends
    // the request.
    auto fail = [&](const std::string& message) {
      Log::Error(message);
      op.failed = op.isDone = true;
      op.error = err;
    };
    if (p->stage == 0) {
      // Read and parsed off the main thread; the game takes the result in the
      // next frame whatever the machine's speed (waiting there if it must),
      // so that a run on the virtual clock loads in the same frames every time.
      p->parsed = std::async(std::launch::async, [file = p->file] {
        Parsed r;
        r.ok = SceneLoader::ReadJsonFile(file, r.doc, r.error);
        return r;
      });
      p->stage = 1;
    } else if (p->stage == 1) {
      Parsed r = p->parsed.get();
      if (!r.ok) {
        err = r.error;
        fail(err);
        continue;
      }
      // Moved into the Pending so that the document lives on across the calls that build from it.
      p->doc = std::move(r.doc);
      p->handle = nextHandle_++;
      p->build.reset(BeginSceneBuild(p->doc, p->file, p->handle, kBuildSlices, err));
      if (!p->build) {
        fail("Scene '" + p->name + "' not loaded:\n" + err);
        continue;
      }
      op.progress = kParsedProgress;
      p->stage = 2;
    } else if (p->stage == 2) {
      StagedSceneBuild& b = *p->build;
      // Rounds up so that about kBuildSlices steps cover the scene: 25 objects give (25 + 9) / 10
      // = 3 per call, 4 give 1, and an empty scene is raised from 0 to 1.
      const size_t slice = std::max<size_t>(1, (SceneBuildObjects(b) + kBuildSlices - 1) / kBuildSlices);
      if (StepSceneBuild(b, slice)) {
        if (!FinishSceneBuild(b, p->roots, err)) {
          fail("Scene '" + p->name + "' not loaded:\n" + err);
          continue;
        }
        op.progress = kBuiltProgress;
        // Activation comes in a later call at the earliest. While allowSceneActivation is false
        // the request is simply kept, and the old scenes stay live.
        p->stage = 3;
      } else {
        // Maps the built share onto 0.1 to 0.9: half the objects done gives 0.1 + 0.8 * 0.5 = 0.5.
        op.progress = kParsedProgress + (kBuiltProgress - kParsedProgress) * SceneBuildFraction(b);
      }
    } else if (p->stage == 3 && op.allowSceneActivation) {
      if (p->mode == LoadSceneMode::Single) UnloadAllBut(-1);
      SceneInfo info{p->handle, p->name, BuildIndexOf(p->name), true};
      loaded_.push_back(info);
      if (p->mode == LoadSceneMode::Single || activeHandle_ == 0) activeHandle_ = p->handle;
      engine_.time().levelLoadTime = engine_.time().scaledTime;
      GameObject::ActivateTrees(p->roots, nullptr);
      op.progress = 1.0f;
      op.isDone = true;
      auto listeners = listeners_;
      for (auto& [id, fn] : listeners) fn(info);
      if (op.completed) op.completed();
      continue;
    }
    keep.push_back(std::move(p));
  }
  // Requests made during this call queue up behind the loads still in progress.
  for (auto& p : pending_) keep.push_back(std::move(p));
  pending_ = std::move(keep);
}

bool SceneManager::UnloadScene(int sceneHandle) {
  auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const SceneInfo& s) { return s.handle == sceneHandle; });
  if (it == loaded_.end()) return false;
  // Sent while the scene's objects still exist, ahead of their destruction.
  engine_.NotifySceneUnloading(sceneHandle);
  std::vector<GameObject*> doomed;
  for (GameObject* r : engine_.roots())
    if (r->sceneHandle() == sceneHandle) doomed.push_back(r);
  for (GameObject* go : doomed) engine_.scheduler().QueueDestroy(go);
  // Inside a frame the hooks run but memory and tick lists are left alone, since a tick may be
  // walking them; the end of the frame frees them.
  engine_.scheduler().RunDestruction(!engine_.inFrame());
  loaded_.erase(std::find_if(loaded_.begin(), loaded_.end(), [&](const SceneInfo& s) { return s.handle == sceneHandle; }));
  // Falls back to the most recently loaded scene that is left. With none left it becomes 0, which
  // lets the next load take over even if it is additive.
  if (activeHandle_ == sceneHandle) activeHandle_ = loaded_.empty() ? 0 : loaded_.back().handle;
  return true;
}

// Returns a copy; handle 0 and build index -1 mean that no scene is active.
SceneInfo SceneManager::GetActiveScene() const {
  for (auto& s : loaded_)
    if (s.handle == activeHandle_) return s;
  return SceneInfo{0, "", -1, false};
}

int SceneManager::AddLoadedListener(std::function<void(const SceneInfo&)> fn) {
  int id = nextListener_++;
  listeners_.emplace_back(id, std::move(fn));
  return id;
}

void SceneManager::RemoveLoadedListener(int id) {
  std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

}  // namespace sniper
