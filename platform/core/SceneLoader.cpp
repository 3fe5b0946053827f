#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace sniper {

namespace {

constexpr int kMaxPrefabDepth = 16;

struct Builder {
  LoadContext& ctx;
  int sceneHandle;
  std::vector<GameObject*> created;   // every object made, for clean-up on failure
  std::vector<GameObject*> fileRoots; // roots of the scene being built (absolute paths)
  int prefabDepth = 0;

  GameObject* Node(const Json& node, const std::string& ptr, GameObject* parent, bool nodeIsPrefabRoot);
  bool Transform_(GameObject* go, const Json& node, const std::string& ptr);
  bool Components(GameObject* go, const Json& list, const std::string& ptr);
  bool Fields(Behaviour* c, const TypeInfo* info, const Json& fields, const std::string& ptr);
  GameObject* Instance(const Json& node, const std::string& ptr, GameObject* parent);
  void ResolveRefs();
  GameObject* Resolve(const LoadContext::PendingRef& ref);
};

bool ReadVec3(const Json& j, Vec3& out, LoadContext& ctx, const std::string& ptr) {
  return Vec3FieldType()->read(&out, j, ctx, ptr);
}

bool Builder::Transform_(GameObject* go, const Json& node, const std::string& ptr) {
  bool ok = true;
  Transform* t = go->transform();
  if (auto it = node.find("position"); it != node.end()) {
    Vec3 p;
    if ((ok &= ReadVec3(*it, p, ctx, ptr + "/position"))) t->SetLocalPosition(p);
  }
  if (auto it = node.find("rotation"); it != node.end()) {
    Quat q;
    if ((ok &= QuatFieldType()->read(&q, *it, ctx, ptr + "/rotation"))) t->SetLocalRotation(q);
  }
  if (auto it = node.find("scale"); it != node.end()) {
    Vec3 s;
    if (it->is_number()) {
      float f = it->get<float>();
      t->SetLocalScale(Vec3(f));
    } else if ((ok &= ReadVec3(*it, s, ctx, ptr + "/scale"))) {
      t->SetLocalScale(s);
    }
  }
  return ok;
}

bool Builder::Fields(Behaviour* c, const TypeInfo* info, const Json& fields, const std::string& ptr) {
  if (!fields.is_object()) {
    ctx.Error(ptr, "expected an object of field values");
    return false;
  }
  bool ok = true;
  void* self = info->self ? info->self(c) : c;
  for (auto& [key, value] : fields.items()) {
    const FieldInfo* f = info->FindField(key);
    if (!f) {
      ctx.Error(ptr + "/" + key, "unknown field of " + info->name);
      ok = false;
      continue;
    }
    ok &= f->type->read(f->access(self), value, ctx, ptr + "/" + key);
  }
  return ok;
}

bool Builder::Components(GameObject* go, const Json& list, const std::string& ptr) {
  if (!list.is_array()) {
    ctx.Error(ptr, "expected an array of components");
    return false;
  }
  bool ok = true;
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& cj = list[i];
    std::string cp = ptr + "/" + std::to_string(i);
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      ctx.Error(cp, "a component needs a \"type\" string");
      ok = false;
      continue;
    }
    for (auto& [key, v] : cj.items()) {
      if (key != "type" && key != "enabled" && key != "fields") {
        ctx.Error(cp + "/" + key, "unknown key (a component has \"type\", \"enabled\" and \"fields\")");
        ok = false;
      }
    }
    std::string type = cj["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info || !info->isComponent) {
      ctx.Error(cp + "/type", "unknown component type '" + type + "'");
      ok = false;
      continue;
    }
    Behaviour* c = info->create();
    go->AttachComponent(c, info->tickMask);
    if (auto e = cj.find("enabled"); e != cj.end()) {
      if (!e->is_boolean()) {
        ctx.Error(cp + "/enabled", "expected a boolean");
        ok = false;
      } else {
        c->SetEnabled(e->get<bool>());
      }
    }
    if (auto f = cj.find("fields"); f != cj.end()) ok &= Fields(c, info, *f, cp + "/fields");
  }
  return ok;
}

GameObject* Builder::Instance(const Json& node, const std::string& ptr, GameObject* parent) {
  const Json& pj = node["prefab"];
  if (!pj.is_string()) {
    ctx.Error(ptr + "/prefab", "expected a prefab path");
    return nullptr;
  }
  if (prefabDepth >= kMaxPrefabDepth) {
    ctx.Error(ptr + "/prefab", "prefabs nested too deep (does a prefab include itself?)");
    return nullptr;
  }
  std::string err;
  auto prefab = Assets::Load<Prefab>(pj.get<std::string>(), &err);
  if (!prefab) {
    ctx.Error(ptr + "/prefab", err);
    return nullptr;
  }
  std::string outerFile = ctx.file;
  GameObject* outerBase = ctx.base;
  ctx.file = prefab->file;
  ++prefabDepth;
  GameObject* go = Node(prefab->root, "/root", parent, true);
  --prefabDepth;
  ctx.file = outerFile;
  ctx.base = outerBase;
  if (!go) return nullptr;

  bool ok = true;
  for (auto& [key, v] : node.items()) {
    static const char* known[] = {"prefab", "name", "tag", "layer", "active", "position", "rotation", "scale", "overrides", "children"};
    bool k = false;
    for (const char* n : known) k |= key == n;
    if (!k) {
      ctx.Error(ptr + "/" + key, "unknown key of a prefab instance");
      ok = false;
    }
  }
  if (auto it = node.find("name"); it != node.end()) {
    if (it->is_string()) go->SetName(it->get<std::string>());
    else { ctx.Error(ptr + "/name", "expected a string"); ok = false; }
  }
  if (auto it = node.find("tag"); it != node.end()) {
    if (it->is_string()) go->SetTag(it->get<std::string>());
    else { ctx.Error(ptr + "/tag", "expected a string"); ok = false; }
  }
  if (auto it = node.find("layer"); it != node.end()) {
    if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) go->SetLayer(it->get<int>());
    else { ctx.Error(ptr + "/layer", "expected a layer number 0..31"); ok = false; }
  }
  if (auto it = node.find("active"); it != node.end()) {
    if (it->is_boolean()) go->SetActiveDuringLoad(it->get<bool>());
    else { ctx.Error(ptr + "/active", "expected a boolean"); ok = false; }
  }
  ok &= Transform_(go, node, ptr);
  if (auto it = node.find("overrides"); it != node.end()) {
    if (!it->is_array()) {
      ctx.Error(ptr + "/overrides", "expected an array");
      ok = false;
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& o = (*it)[i];
        std::string op = ptr + "/overrides/" + std::to_string(i);
        if (!o.is_object()) {
          ctx.Error(op, "expected an object");
          ok = false;
          continue;
        }
        std::string path = o.value("path", std::string("."));
        Transform* t = go->transform()->Find(path);
        if (!t) {
          ctx.Error(op + "/path", "no object '" + path + "' in the prefab");
          ok = false;
          continue;
        }
        GameObject* target = t->gameObject();
        if (auto a = o.find("active"); a != o.end() && a->is_boolean()) target->SetActiveDuringLoad(a->get<bool>());
        if (auto n = o.find("name"); n != o.end() && n->is_string()) target->SetName(n->get<std::string>());
        ok &= Transform_(target, o, op);
        if (auto c = o.find("component"); c != o.end()) {
          if (!c->is_string()) {
            ctx.Error(op + "/component", "expected a component type name");
            ok = false;
            continue;
          }
          Behaviour* comp = target->GetComponent(c->get<std::string>());
          if (!comp) {
            ctx.Error(op + "/component", "'" + path + "' has no component " + c->get<std::string>());
            ok = false;
            continue;
          }
          if (auto e = o.find("enabled"); e != o.end() && e->is_boolean()) comp->SetEnabled(e->get<bool>());
          if (auto f = o.find("fields"); f != o.end()) {
            // References in overrides are relative to the file that wrote them.
            GameObject* saveBase = ctx.base;
            ok &= Fields(comp, comp->typeInfo(), *f, op + "/fields");
            ctx.base = saveBase;
          }
        }
      }
    }
  }
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) {
      ctx.Error(ptr + "/children", "expected an array");
      ok = false;
    } else {
      for (size_t i = 0; i < it->size(); ++i) ok &= Node((*it)[i], ptr + "/children/" + std::to_string(i), go, false) != nullptr;
    }
  }
  return ok ? go : go;  // errors are in ctx; the caller cleans up
}

GameObject* Builder::Node(const Json& node, const std::string& ptr, GameObject* parent, bool nodeIsPrefabRoot) {
  if (!node.is_object()) {
    ctx.Error(ptr, "expected an object node");
    return nullptr;
  }
  if (node.contains("prefab")) return Instance(node, ptr, parent);

  std::string name = "GameObject";
  if (auto it = node.find("name"); it != node.end()) {
    if (it->is_string()) name = it->get<std::string>();
    else ctx.Error(ptr + "/name", "expected a string");
  }
  GameObject* go = GameObject::CreateStaged(name, sceneHandle);
  created.push_back(go);
  if (parent) go->transform()->SetParent(parent->transform(), false);
  if (nodeIsPrefabRoot) ctx.base = go;

  for (auto& [key, v] : node.items()) {
    static const char* known[] = {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "static"};
    bool k = false;
    for (const char* n : known) k |= key == n;
    if (!k) ctx.Error(ptr + "/" + key, "unknown key of an object");
  }
  if (auto it = node.find("tag"); it != node.end()) {
    if (it->is_string()) go->SetTag(it->get<std::string>());
    else ctx.Error(ptr + "/tag", "expected a string");
  }
  if (auto it = node.find("layer"); it != node.end()) {
    if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) go->SetLayer(it->get<int>());
    else ctx.Error(ptr + "/layer", "expected a layer number 0..31");
  }
  if (auto it = node.find("active"); it != node.end()) {
    if (it->is_boolean()) go->SetActiveDuringLoad(it->get<bool>());
    else ctx.Error(ptr + "/active", "expected a boolean");
  }
  Transform_(go, node, ptr);
  if (auto it = node.find("components"); it != node.end()) Components(go, *it, ptr + "/components");
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) {
      ctx.Error(ptr + "/children", "expected an array");
    } else {
      GameObject* saveBase = ctx.base;
      for (size_t i = 0; i < it->size(); ++i) {
        Node((*it)[i], ptr + "/children/" + std::to_string(i), go, false);
        ctx.base = saveBase;
      }
    }
  }
  return go;
}

GameObject* Builder::Resolve(const LoadContext::PendingRef& ref) {
  std::string_view path = ref.path;
  auto fromRoots = [&](std::string_view p) -> GameObject* {
    if (!p.empty() && p[0] == '/') p.remove_prefix(1);
    size_t slash = p.find('/');
    std::string_view rootName = p.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
    auto search = [&](const std::vector<GameObject*>& roots) -> GameObject* {
      for (GameObject* r : roots) {
        if (r->isPendingDestroy() || r->name() != rootName) continue;
        Transform* t = rest.empty() ? r->transform() : r->transform()->Find(rest);
        if (t) return t->gameObject();
      }
      return nullptr;
    };
    if (GameObject* g = search(fileRoots)) return g;
    return search(Engine::Get().roots());
  };
  if (!ctx.remapFrom.empty() && ctx.remapTo && path.size() >= ctx.remapFrom.size() &&
      path.substr(0, ctx.remapFrom.size()) == ctx.remapFrom &&
      (path.size() == ctx.remapFrom.size() || path[ctx.remapFrom.size()] == '/')) {
    std::string_view rest = path.substr(ctx.remapFrom.size());
    if (!rest.empty()) rest.remove_prefix(1);
    Transform* t = rest.empty() ? ctx.remapTo->transform() : ctx.remapTo->transform()->Find(rest);
    return t ? t->gameObject() : nullptr;
  }
  if (!path.empty() && path[0] == '/') return fromRoots(path);
  if (ref.base) {
    Transform* t = ref.base->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  return fromRoots(path);
}

void Builder::ResolveRefs() {
  for (auto& ref : ctx.refs) {
    GameObject* target = Resolve(ref);
    std::string err;
    if (!target) {
      ctx.errors.push_back(ref.file + ": " + ref.pointer + ": unresolved reference '" + ref.path + "'");
      continue;
    }
    if (!ref.assign(ref.dst, target, err)) {
      ctx.errors.push_back(ref.file + ": " + ref.pointer + ": reference '" + ref.path + "': " + err);
    }
  }
}

void DestroyStaged(const std::vector<GameObject*>& created) {
  // Staged objects never ran a hook; freeing them touches nothing live.
  Scheduler& s = Engine::Get().scheduler();
  for (GameObject* go : created) {
    if (!go->transform()->parent()) s.QueueDestroy(go);
  }
  s.RunDestruction(!Engine::Get().inFrame());
}

// The prefab loader: {"root": node}.
struct PrefabLoaderRegistrar {
  PrefabLoaderRegistrar() {
    Assets::RegisterLoader(
        typeid(Prefab), "Prefab",
        [](const std::string& fullPath, const std::string& assetPath, std::string& error) -> std::shared_ptr<Asset> {
          std::string file = fullPath;
          if (!std::filesystem::exists(file) && std::filesystem::exists(file + ".json")) file += ".json";
          Json doc;
          if (!SceneLoader::ReadJsonFile(file, doc, error)) return nullptr;
          std::string shown = assetPath;
          if (shown.size() < 5 || shown.substr(shown.size() - 5) != ".json") shown += ".json";
          if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
            error = shown + ": /: a prefab file needs a \"root\" object";
            return nullptr;
          }
          auto p = std::make_shared<Prefab>();
          p->root = doc["root"];
          p->file = shown;
          return p;
        });
  }
};
PrefabLoaderRegistrar g_prefabLoader;

}  // namespace

bool SceneLoader::ReadJsonFile(const std::string& file, Json& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot open the file";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    out = Json::parse(ss.str());
  } catch (const Json::parse_error& e) {
    error = file + ": /: not valid JSON (" + e.what() + ")";
    return false;
  }
  return true;
}

static bool BuildStaged(const Json& doc, const std::string& file, int sceneHandle, std::vector<GameObject*>& roots,
                        std::string& error) {
  LoadContext ctx(file);
  Builder b{ctx, sceneHandle};
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    error = file + ": /: a scene file needs an \"objects\" array";
    return false;
  }
  for (auto& [key, v] : doc.items()) {
    if (key != "objects" && key != "name" && key != "comment") ctx.Error("/" + key, "unknown key of a scene");
  }
  const Json& objects = doc["objects"];
  for (size_t i = 0; i < objects.size(); ++i) {
    ctx.base = nullptr;
    GameObject* go = b.Node(objects[i], "/objects/" + std::to_string(i), nullptr, false);
    if (go) b.fileRoots.push_back(go);
  }
  if (ctx.ok()) b.ResolveRefs();
  if (!ctx.ok()) {
    error = ctx.Joined();
    DestroyStaged(b.created);
    return false;
  }
  roots = b.fileRoots;
  return true;
}

bool SceneLoader::BuildScene(const Json& doc, const std::string& file, int sceneHandle, std::string& error) {
  std::vector<GameObject*> roots;
  if (!BuildStaged(doc, file, sceneHandle, roots, error)) return false;
  GameObject::ActivateTrees(roots, nullptr);
  return true;
}

bool BuildSceneStagedInternal(const Json& doc, const std::string& file, int sceneHandle,
                              std::vector<GameObject*>& roots, std::string& error) {
  return BuildStaged(doc, file, sceneHandle, roots, error);
}

static GameObject* BuildOne(const Json& node, const std::string& file, Transform* parent, std::string& error,
                            const std::string& remapFrom, bool asPrefabRoot) {
  LoadContext ctx(file);
  ctx.remapFrom = remapFrom;
  int handle = Engine::Get().scenes().GetActiveScene().handle;
  if (parent) handle = parent->gameObject()->sceneHandle();
  Builder b{ctx, handle};
  GameObject* go = b.Node(node, "", nullptr, asPrefabRoot);
  if (go) {
    ctx.remapTo = go;
    if (ctx.ok()) b.ResolveRefs();
  }
  if (!go || !ctx.ok()) {
    error = ctx.Joined();
    DestroyStaged(b.created);
    return nullptr;
  }
  GameObject::ActivateTrees({go}, parent);
  return go;
}

GameObject* SceneLoader::BuildNode(const Json& node, const std::string& file, Transform* parent, std::string& error) {
  return BuildOne(node, file, parent, error, "", true);
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
  if (!prefab) {
    Log::Error("Instantiate: the prefab is null");
    return nullptr;
  }
  Json node = prefab->root;
  std::string error;
  // Built at the root first so the pose is in world space, as game code expects.
  GameObject* go = BuildOne(node, prefab->file, nullptr, error, "", true);
  if (!go) {
    Log::Error("Instantiate failed: " + error);
    return nullptr;
  }
  go->SetName(go->name() + "(Clone)");
  go->transform()->SetPositionAndRotation(position, rotation);
  if (parent) go->transform()->SetParent(parent, true);
  return go;
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
  if (!prefab) {
    Log::Error("Instantiate: the prefab is null");
    return nullptr;
  }
  std::string error;
  GameObject* go = BuildOne(prefab->root, prefab->file, parent, error, "", true);
  if (!go) {
    Log::Error("Instantiate failed: " + error);
    return nullptr;
  }
  go->SetName(go->name() + "(Clone)");
  return go;
}

Json SerializeObject(GameObject* go) {
  Json node = Json::object();
  node["name"] = go->name();
  node["tag"] = go->tag();
  node["layer"] = go->layer();
  node["active"] = go->activeSelf();
  Transform* t = go->transform();
  node["position"] = Vec3FieldType()->write(&t->localPosition());
  node["rotation"] = QuatFieldType()->write(&t->localRotation());
  node["scale"] = Vec3FieldType()->write(&t->localScale());
  Json comps = Json::array();
  for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c)) {
    if (c->flags() & (Behaviour::kDestroyed | Behaviour::kOnDisableDue)) continue;
    const TypeInfo* info = c->typeInfo();
    if (!info) continue;
    Json cj = Json::object();
    cj["type"] = info->name;
    cj["enabled"] = c->enabled();
    Json fields = Json::object();
    void* self = info->self ? info->self(c) : c;
    for (auto& f : info->fields) fields[f.name] = f.type->write(f.access(self));
    cj["fields"] = fields;
    comps.push_back(cj);
  }
  node["components"] = comps;
  Json children = Json::array();
  for (Transform* c = t->firstChild(); c; c = c->nextSibling()) children.push_back(SerializeObject(c->gameObject()));
  node["children"] = children;
  return node;
}

GameObject* Instantiate(GameObject* original, const Vec3& position, const Quat& rotation, Transform* parent) {
  GameObject* go = Instantiate(original, nullptr);
  if (!go) return nullptr;
  go->transform()->SetPositionAndRotation(position, rotation);
  if (parent) go->transform()->SetParent(parent, true);
  return go;
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original) {
    Log::Error("Instantiate: the original is null");
    return nullptr;
  }
  Json node = SerializeObject(original);
  node["active"] = original->activeSelf();
  std::string error;
  GameObject* go = BuildOne(node, "copy of " + original->Path(), parent, error, original->Path(), true);
  if (!go) {
    Log::Error("Instantiate failed: " + error);
    return nullptr;
  }
  go->SetName(original->name() + "(Clone)");
  return go;
}

}  // namespace sniper
