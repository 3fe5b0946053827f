/*
 * Turns scene and prefab JSON into staged GameObjects and back. A load counts its objects first,
 * then a Builder walks the nodes, creating objects and components and collecting every error and
 * object reference in one LoadContext. References are resolved only after the whole tree stands,
 * and the objects are activated last, so a failed load can be destroyed before it joins the
 * running game. Scenes can be built in one go or as a list of units over several frames, both
 * through the same Builder. Copying a live object serialises it to the same JSON and builds that.
 */
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"

namespace sniper {

namespace {

// Checked twice: CountObjects treats this depth as over budget, which ends the count of a prefab
// that includes itself, and InstanceRoot checks again while building. The second check matters
// because a prefab's kept count is reused without walking down it again, however deep the new
// place is.
constexpr int kMaxPrefabDepth = 16;
// Transforms inside each other, counted from the scene root (physics walks
// parent chains of up to 64).
constexpr int kMaxTransformDepth = 48;
// Objects one load may build: prefabs that include prefabs multiply, and a
// few small files could otherwise ask for millions. The largest gameplay
// scene builds about 3,000.
constexpr size_t kMaxObjectsPerLoad = 100000;
// Far beyond any level (metres, and a factor), near enough that physics and
// the ray tree keep their precision.
constexpr float kMaxCoordinate = 1.0e5f;
constexpr float kMaxScale = 1.0e4f;

// The JSON pointer of the value being read. The builder grows it by one step
// on the way down and cuts it back on the way up, so a clean file builds no
// pointer strings of its own: only errors and stored references copy it.
class PointerStep {
 public:
  // The old length is stored before the body appends, so "/objects/3" grows to
  // "/objects/3/components" and is later cut back to its 10 characters. Steps must therefore end
  // in the reverse order of their making, which local variables in nested scopes give.
  PointerStep(std::string& ptr, std::string_view key) : ptr_(ptr), size_(ptr.size()) {
    ptr_ += '/';
    ptr_ += key;
  }
  PointerStep(std::string& ptr, size_t index) : ptr_(ptr), size_(ptr.size()) {
    // A 64-bit index has at most 20 digits, so to_chars always has room here and ec needs no test.
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, index);
    ptr_ += '/';
    ptr_.append(digits, end);
  }
  // A copy would cut the string a second time, at a moment when other steps may have grown it
  // again.
  PointerStep(const PointerStep&) = delete;
  PointerStep& operator=(const PointerStep&) = delete;
  // Only the length is remembered, not the text. Code that replaces the whole string meanwhile, as
  // InstanceRoot does, has to put the old text back before an outer step ends.
  ~PointerStep() { ptr_.resize(size_); }

 private:
  std::string& ptr_;
  size_t size_;
};

// The objects a node will build, prefab instances included, counted before
// anything is built: a refused fan-out then costs no building and freeing of
// the whole budget. Stops counting past the budget; a prefab's count is kept
// with it. Errors are left to the build.
size_t CountObjects(const Json& node, int prefabDepth) {
  // Counted as nothing here; Admit reports the wrong node when the build reaches it.
  if (!node.is_object()) return 0;
  // The node itself. For a prefab instance this 1 is replaced by the prefab's count, not added to
  // it, because the instance and the prefab's root are one object: a prefab of 5 objects whose
  // instance adds 2 children makes 7.
  size_t n = 1;
  if (auto p = node.find("prefab"); p != node.end() && p->is_string()) {
    // One more than the budget means "too many" to every caller, so the count stops on the way up
    // and the load is refused.
    if (prefabDepth >= kMaxPrefabDepth) return kMaxObjectsPerLoad + 1;
    if (auto prefab = Assets::Load<Prefab>(p->get_ref<const std::string&>())) {
      // Zero stands for "not counted yet". A real count is at least 1, since the loader accepts
      // only a prefab whose root is an object.
      if (!prefab->objectCount) {
        const size_t count = CountObjects(prefab->root, prefabDepth + 1);
        // A count that went over the budget was cut short, and may have done so only because of
        // the depth it started from, so it is not kept for other uses of the prefab.
        if (count <= kMaxObjectsPerLoad) prefab->objectCount = count;
        n = count;
      } else {
        n = prefab->objectCount;
      }
    }
  }
  if (auto c = node.find("children"); c != node.end() && c->is_array()) {
    for (const Json& child : *c) {
      n += CountObjects(child, prefabDepth);
      if (n > kMaxObjectsPerLoad) break;
    }
  }
  return n;
}

bool IsOneOf(std::string_view key, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (key == n) return true;
  return false;
}

// The state of one load. It is an aggregate created as Builder{ctx, handle}, so those two members
// must stay first. An error in a member does not stop the build: it goes into ctx and the walk
// goes on, so that one load reports as many faults as it can; the callers look at ctx.ok() at the
// end and throw everything away if it is false.
struct Builder {
  LoadContext& ctx;
  int sceneHandle;
  std::vector<GameObject*> created;   // every object made, for clean-up on failure
  std::vector<GameObject*> fileRoots; // roots of the scene being built (absolute paths)
  int prefabDepth = 0;
  std::string ptr;                    // pointer of the node being read, in ctx.file
  bool budgetSpent = false;           // the object budget ran out (reported once)
  int baseDepth = 0;                  // transforms above the built roots once attached

  // withChildren false: the node alone, its children built one by one later
  // (an asynchronous load's slices, see StagedSceneBuild).
  GameObject* Node(const Json& node, GameObject* parent, bool nodeIsPrefabRoot, bool withChildren = true);
  bool Transform_(GameObject* go, const Json& node);
  bool Transform_(GameObject* go, const Json* position, const Json* rotation, const Json* scale);
  bool Components(GameObject* go, const Json& list);
  bool Fields(Behaviour* c, const TypeInfo* info, const Json& fields);
  GameObject* Instance(const Json& node, GameObject* parent);
  // The checks every node passes before it is made.
  bool Admit(const Json& node, GameObject* parent);
  // Instance in two halves, for a build in slices: the prefab's root (with
  // its children, or alone), then what the instance node sets on it.
  GameObject* InstanceRoot(const Json& node, GameObject* parent, bool withChildren,
                           std::shared_ptr<Prefab>* prefabOut = nullptr);
  void InstanceFinish(const Json& node, GameObject* go);
  void ResolveRefs();
  GameObject* Resolve(const LoadContext::PendingRef& ref);
  // Points at a member of the current node without needing a PointerStep for it. Faults of the
  // node itself go to ctx.Error with the bare ptr.
  void Error(std::string_view key, const std::string& what) { ctx.Error(ptr + '/' + std::string(key), what); }
};

// A null pointer means the member is absent, and that part of the transform keeps its present
// value; this is how an instance or an override changes only what it names. Because "ok &=" yields
// the running result, a rotation or a vector scale after a bad position is still read, for its own
// errors, but not applied.
bool Builder::Transform_(GameObject* go, const Json* position, const Json* rotation, const Json* scale) {
  bool ok = true;
  Transform* t = go->transform();
  // Rejected here, once: a huge or non-finite pose breaks physics far from
  // the file that caused it.
  auto within = [&](const float* v, int n, float bound, const char* what) {
    for (int i = 0; i < n; ++i) {
      // Written as a negated "<=" so that NaN, for which every comparison is false, is refused as
      // well.
      if (!(std::fabs(v[i]) <= bound)) {
        ctx.Error(ptr, Str(what, " must be within +-", bound));
        return false;
      }
    }
    return true;
  };
  if (position) {
    PointerStep step(ptr, "position");
    Vec3 p;
    if ((ok &= Vec3FieldType()->read(&p, *position, ctx, ptr)) &&
        (ok &= within(&p.x, 3, kMaxCoordinate, "a position")))
      t->SetLocalPosition(p);
  }
  if (rotation) {
    PointerStep step(ptr, "rotation");
    Quat q;
    if ((ok &= QuatFieldType()->read(&q, *rotation, ctx, ptr))) {
      // Euler angles of any size make a rotation; a quaternion must have a
      // length that normalising in floats keeps (0 would read as no turn,
      // huge ones as all zeros).
      double length = 1;
      // Four numbers are a quaternion; any other form that was read keeps the length 1 and passes.
      // The length comes from the JSON numbers in double, not from q: [0, 0, 0, 2] gives 2 and is
      // accepted, [0, 0, 0, 0] gives 0 and is refused.
      if (rotation->size() == 4) {
        double sum = 0;
        for (const Json& c : *rotation) sum += c.get<double>() * c.get<double>();
        length = std::sqrt(sum);
      }
      if (!(length >= 1e-6 && length <= 1e6)) {
        ctx.Error(ptr, "not a rotation (a quaternion needs a length from 1e-6 to 1e6)");
        ok = false;
      } else {
        t->SetLocalRotation(q);
      }
    }
  }
  if (scale) {
    PointerStep step(ptr, "scale");
    Vec3 s;
    // A single number is one factor for the whole scale. It is compared as a double before it is
    // narrowed, so a value too big for a float is refused and never converted.
    if (scale->is_number()) {
      const double f = scale->get<double>();
      if (!(std::fabs(f) <= kMaxScale)) {
        ctx.Error(ptr, Str("a scale must be within +-", kMaxScale));
        ok = false;
      } else {
        t->SetLocalScale(Vec3(static_cast<float>(f)));
      }
    } else if ((ok &= Vec3FieldType()->read(&s, *scale, ctx, ptr)) && (ok &= within(&s.x, 3, kMaxScale, "a scale"))) {
      t->SetLocalScale(s);
    }
  }
  return ok;
}

// For instances and overrides, which are read by key lookup. Node collects the same three members
// in its own pass and calls the other overload directly.
bool Builder::Transform_(GameObject* go, const Json& node) {
  auto member = [&](const char* key) -> const Json* {
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
  };
  return Transform_(go, member("position"), member("rotation"), member("scale"));
}

// Sets the named fields of one component. An unknown field is reported and skipped and the others
// are still read, so on a false result part of the fields may already be changed.
bool Builder::Fields(Behaviour* c, const TypeInfo* info, const Json& fields) {
  if (!fields.is_object()) {
    ctx.Error(ptr, "expected an object of field values");
    return false;
  }
  bool ok = true;
  // The access functions cast their void pointer straight to the registered class, so they must be
  // given that class's address; with several base classes it can differ from the address of the
  // Behaviour part.
  void* self = info->self ? info->self(c) : c;
  // The JSON object is a sorted map, so fields are set in the order of their names, not in the
  // order of the file or of registration.
  for (const auto& [key, value] : fields.get_ref<const Json::object_t&>()) {
    const FieldInfo* f = info->FindField(key);
    if (!f) {
      Error(key, "unknown field of " + info->name);
      ok = false;
      continue;
    }
    PointerStep step(ptr, key);
    ok &= f->type->read(f->access(self), value, ctx, ptr);
  }
  return ok;
}

// Adds the listed components in array order. An entry without a usable type is skipped; one with a
// bad "enabled" or bad fields is still created, so that its remaining members are checked in the
// same load.
bool Builder::Components(GameObject* go, const Json& list) {
  if (!list.is_array()) {
    ctx.Error(ptr, "expected an array of components");
    return false;
  }
  bool ok = true;
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& cj = list[i];
    PointerStep step(ptr, i);
    const Json *typeName = nullptr, *enabled = nullptr, *fields = nullptr;
    if (cj.is_object()) {
      for (const auto& [key, v] : cj.get_ref<const Json::object_t&>()) {
        if (key == "type") typeName = &v;
        else if (key == "fields") fields = &v;
        else if (key == "enabled") enabled = &v;
      }
    }
    if (!typeName || !typeName->is_string()) {
      ctx.Error(ptr, "a component needs a \"type\" string");
      ok = false;
      continue;
    }
    // The entry is certainly an object here, because a type string was found in it; get_ref would
    // throw on anything else.
    for (const auto& [key, v] : cj.get_ref<const Json::object_t&>()) {
      if (!IsOneOf(key, {"type", "enabled", "fields"})) {
        Error(key, "unknown key (a component has \"type\", \"enabled\" and \"fields\")");
        ok = false;
      }
    }
    const std::string& type = typeName->get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::Find(type);
    // Structs and static-only classes are in the same registry but have no create function, so a
    // known name alone is not enough.
    if (!info || !info->isComponent) {
      Error("type", "unknown component type '" + type + "'");
      ok = false;
      continue;
    }
    Behaviour* c = info->create();
    go->AttachComponent(c, info->tickMask);
    if (enabled) {
      if (!enabled->is_boolean()) {
        Error("enabled", "expected a boolean");
        ok = false;
      } else {
        c->SetEnabled(enabled->get<bool>());
      }
    }
    if (fields) {
      PointerStep fieldsStep(ptr, "fields");
      ok &= Fields(c, info, *fields);
    }
  }
  return ok;
}

// The prefab is built with all its children before the instance's own settings are applied,
// because overrides look up objects inside it by path.
GameObject* Builder::Instance(const Json& node, GameObject* parent) {
  GameObject* go = InstanceRoot(node, parent, true);
  if (go) InstanceFinish(node, go);
  return go;  // errors are in ctx; the caller cleans up
}

// Builds the prefab's root in place of the instance node. The node must have a "prefab" member,
// since indexing a const Json with a missing key is undefined; the callers test for it first. Null
// means the path was bad, the prefab did not load, the nesting was too deep or the root was not
// admitted, and the reason is in ctx.
GameObject* Builder::InstanceRoot(const Json& node, GameObject* parent, bool withChildren,
                                  std::shared_ptr<Prefab>* prefabOut) {
  const Json& pj = node["prefab"];
  if (!pj.is_string()) {
    Error("prefab", "expected a prefab path");
    return nullptr;
  }
  if (prefabDepth >= kMaxPrefabDepth) {
    Error("prefab", "prefabs nested too deep (does a prefab include itself?)");
    return nullptr;
  }
  std::string err;
  auto prefab = Assets::Load<Prefab>(pj.get<std::string>(), &err);
  if (!prefab) {
    Error("prefab", err);
    return nullptr;
  }
  // While the prefab is built, errors must name its file and a pointer inside it, and references
  // must start from its root, which Node stores in ctx.base. All three are put back afterwards, so
  // the instance's overrides are reported and resolved as part of the file that wrote them.
  std::string outerFile = ctx.file, outerPtr = ptr;
  GameObject* outerBase = ctx.base;
  ctx.file = prefab->file;
  ptr = "/root";
  ++prefabDepth;
  GameObject* go = Node(prefab->root, parent, true, withChildren);
  --prefabDepth;
  ctx.file = outerFile;
  ctx.base = outerBase;
  ptr = outerPtr;
  if (prefabOut) *prefabOut = prefab;
  return go;
}

// Applies what the instance node says on top of the finished prefab. The order matters: overrides
// run before the instance's extra components and children are added, so their paths and component
// names are matched against what the prefab brought. Nothing is returned; the caller learns of
// faults from ctx.
void Builder::InstanceFinish(const Json& node, GameObject* go) {
  bool ok = true;
  for (auto& [key, v] : node.items()) {
    if (!IsOneOf(key, {"prefab", "name", "tag", "layer", "active", "position", "rotation", "scale", "overrides",
                       "components", "children"})) {
      Error(key, "unknown key of a prefab instance");
      ok = false;
    }
  }
  if (auto it = node.find("name"); it != node.end()) {
    if (it->is_string()) go->SetName(it->get<std::string>());
    else { Error("name", "expected a string"); ok = false; }
  }
  if (auto it = node.find("tag"); it != node.end()) {
    if (it->is_string()) go->SetTag(it->get<std::string>());
    else { Error("tag", "expected a string"); ok = false; }
  }
  if (auto it = node.find("layer"); it != node.end()) {
    if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) go->SetLayer(it->get<int>());
    else { Error("layer", "expected a layer number 0..31"); ok = false; }
  }
  if (auto it = node.find("active"); it != node.end()) {
    if (it->is_boolean()) go->SetActiveDuringLoad(it->get<bool>());
    else { Error("active", "expected a boolean"); ok = false; }
  }
  ok &= Transform_(go, node);
  if (auto it = node.find("overrides"); it != node.end()) {
    PointerStep overridesStep(ptr, "overrides");
    if (!it->is_array()) {
      ctx.Error(ptr, "expected an array");
      ok = false;
    } else {
      // Overrides take effect one after another. A later entry wins over an earlier one for the
      // same value, and a rename is already in force when the next entry's path is looked up.
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& o = (*it)[i];
        PointerStep step(ptr, i);
        if (!o.is_object()) {
          ctx.Error(ptr, "expected an object");
          ok = false;
          continue;
        }
        // Without a path the override applies to the instance's root itself.
        std::string path = ".";
        if (auto p = o.find("path"); p != o.end()) {
          if (!p->is_string()) {
            Error("path", "expected a path string");
            ok = false;
            continue;
          }
          path = p->get<std::string>();
        }
        for (auto& [key, v] : o.items()) {
          if (!IsOneOf(key, {"path", "active", "name", "position", "rotation", "scale", "component", "enabled",
                             "fields"})) {
            Error(key, "unknown key of an override");
            ok = false;
          }
        }
        // True only if the member is present and of the wrong type; an absent member is fine. The
        // type test is passed as a pointer to a Json member function.
        auto wrongType = [&](const char* key, bool (Json::*is)() const noexcept, const char* expected) {
          auto m = o.find(key);
          if (m == o.end() || ((*m).*is)()) return false;
          Error(key, expected);
          return true;
        };
        // Each is checked, so that every wrong member is reported.
        const bool badActive = wrongType("active", &Json::is_boolean, "expected a boolean");
        const bool badName = wrongType("name", &Json::is_string, "expected a string");
        const bool badEnabled = wrongType("enabled", &Json::is_boolean, "expected a boolean");
        // The whole entry is dropped before anything is changed, so an override with a wrong
        // member is not half applied.
        if (badActive || badName || badEnabled) {
          ok = false;
          continue;
        }
        Transform* t = go->transform()->Find(path);
        if (!t) {
          Error("path", "no object '" + path + "' in the prefab");
          ok = false;
          continue;
        }
        GameObject* target = t->gameObject();
        if (auto a = o.find("active"); a != o.end() && a->is_boolean()) target->SetActiveDuringLoad(a->get<bool>());
        if (auto n = o.find("name"); n != o.end() && n->is_string()) target->SetName(n->get<std::string>());
        ok &= Transform_(target, o);
        // "enabled" and "fields" belong to the named component and are used only inside this
        // branch.
        if (auto c = o.find("component"); c != o.end()) {
          if (!c->is_string()) {
            Error("component", "expected a component type name");
            ok = false;
            continue;
          }
          Behaviour* comp = target->GetComponent(c->get<std::string>());
          if (!comp) {
            Error("component", "'" + path + "' has no component " + c->get<std::string>());
            ok = false;
            continue;
          }
          if (auto e = o.find("enabled"); e != o.end() && e->is_boolean()) comp->SetEnabled(e->get<bool>());
          if (auto f = o.find("fields"); f != o.end()) {
            // References in overrides are relative to the file that wrote them.
            GameObject* saveBase = ctx.base;
            PointerStep fieldsStep(ptr, "fields");
            ok &= Fields(comp, comp->typeInfo(), *f);
            ctx.base = saveBase;
          }
        }
      }
    }
  }
  // Components added to the instance's root, after the prefab's own; their
  // references are relative to the file that wrote them, like overrides.
  if (auto it = node.find("components"); it != node.end()) {
    PointerStep componentsStep(ptr, "components");
    ok &= Components(go, *it);
  }
  if (auto it = node.find("children"); it != node.end()) {
    PointerStep childrenStep(ptr, "children");
    if (!it->is_array()) {
      ctx.Error(ptr, "expected an array");
      ok = false;
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        PointerStep step(ptr, i);
        ok &= Node((*it)[i], go, false) != nullptr;
      }
    }
  }
  (void)ok;  // each error is in ctx already
}

// For an instance this runs twice, once for the instance node and once for the prefab's root, with
// the same parent both times. The first run puts the error at the place in the outer file.
bool Builder::Admit(const Json& node, GameObject* parent) {
  if (!node.is_object()) {
    ctx.Error(ptr, "expected an object node");
    return false;
  }
  if (created.size() >= kMaxObjectsPerLoad) {
    // Once the budget is spent every further node fails in the same way, so only the first one is
    // reported.
    if (!budgetSpent) ctx.Error(ptr, Str("more than ", kMaxObjectsPerLoad, " objects in one load (prefabs that include each other many times?)"));
    budgetSpent = true;
    return false;
  }
  // Counts the ancestors the new object will have. A scene root has 0, and an object with 47 is
  // the last one allowed, which makes chains of at most 48 transforms.
  int depth = baseDepth;
  for (const Transform* t = parent ? parent->transform() : nullptr; t; t = t->parent()) ++depth;
  if (depth >= kMaxTransformDepth) {
    ctx.Error(ptr, Str("objects nested deeper than ", kMaxTransformDepth, " transforms"));
    return false;
  }
  return true;
}

// Builds one object and, if asked, everything below it. Null means that the node was not admitted
// or its prefab could not be built; wrong members are only reported, and the object is still made
// so that its children are checked too.
GameObject* Builder::Node(const Json& node, GameObject* parent, bool nodeIsPrefabRoot, bool withChildren) {
  if (!Admit(node, parent)) return nullptr;
  // An instance is always built whole from here: withChildren is not passed on. Builds in slices
  // call InstanceRoot and InstanceFinish themselves.
  if (node.contains("prefab")) return Instance(node, parent);

  // One pass over the members; each known key is looked at once.
  const Json *name = nullptr, *tag = nullptr, *layer = nullptr, *active = nullptr, *position = nullptr,
             *rotation = nullptr, *scale = nullptr, *components = nullptr, *children = nullptr;
  // Admit has made sure that the node is an object, so get_ref cannot throw. The key "static" is
  // accepted and has no effect here.
  for (const auto& [key, v] : node.get_ref<const Json::object_t&>()) {
    if (key == "name") name = &v;
    else if (key == "position") position = &v;
    else if (key == "components") components = &v;
    else if (key == "children") children = &v;
    else if (key == "rotation") rotation = &v;
    else if (key == "scale") scale = &v;
    else if (key == "tag") tag = &v;
    else if (key == "layer") layer = &v;
    else if (key == "active") active = &v;
    else if (key != "static") Error(key, "unknown key of an object");
  }

  static const std::string kDefaultName = "GameObject";
  const std::string* objectName = &kDefaultName;
  if (name) {
    if (name->is_string()) objectName = &name->get_ref<const std::string&>();
    else Error("name", "expected a string");
  }
  GameObject* go = GameObject::CreateStaged(*objectName, sceneHandle);
  // Recorded straight after creation, before anything else is done with it, because clean-up after
  // a failure knows only the objects in this list.
  created.push_back(go);
  // Has to come before the children are built: Admit measures their depth by walking this parent
  // chain.
  if (parent) go->transform()->SetParent(parent->transform(), false);
  // Set before the components are read, so that references in the prefab root's own components
  // start from the root as well.
  if (nodeIsPrefabRoot) ctx.base = go;

  if (tag) {
    if (tag->is_string()) go->SetTag(tag->get_ref<const std::string&>());
    else Error("tag", "expected a string");
  }
  if (layer) {
    if (layer->is_number_integer() && layer->get<int>() >= 0 && layer->get<int>() < 32) go->SetLayer(layer->get<int>());
    else Error("layer", "expected a layer number 0..31");
  }
  if (active) {
    if (active->is_boolean()) go->SetActiveDuringLoad(active->get<bool>());
    else Error("active", "expected a boolean");
  }
  Transform_(go, position, rotation, scale);
  if (components) {
    PointerStep step(ptr, "components");
    Components(go, *components);
  }
  if (children && withChildren) {
    PointerStep childrenStep(ptr, "children");
    if (!children->is_array()) {
      ctx.Error(ptr, "expected an array");
    } else {
      GameObject* saveBase = ctx.base;
      for (size_t i = 0; i < children->size(); ++i) {
        PointerStep step(ptr, i);
        Node((*children)[i], go, false);
        ctx.base = saveBase;
      }
    }
  }
  return go;
}

// Tries the rules in a fixed order: the copied tree first, then a leading '/' from the roots, then
// the reference's base, and the roots again if there is no base. The first rule that applies
// decides; a path missing under a base is not searched for anywhere else.
GameObject* Builder::Resolve(const LoadContext::PendingRef& ref) {
  std::string_view path = ref.path;
  auto fromRoots = [&](std::string_view p) -> GameObject* {
    if (!p.empty() && p[0] == '/') p.remove_prefix(1);
    // "/Level/Door/Handle" becomes the root name "Level" and the rest "Door/Handle". With no slash
    // left, substr takes the whole text as the root name and the rest is empty.
    size_t slash = p.find('/');
    std::string_view rootName = p.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
    auto search = [&](const std::vector<GameObject*>& roots) -> GameObject* {
      for (GameObject* r : roots) {
        if (r->isPendingDestroy() || r->name() != rootName) continue;
        Transform* t = rest.empty() ? r->transform() : r->transform()->Find(rest);
        // Roots may share a name, so if the rest of the path is not under this one, the search
        // goes on to the next.
        if (t) return t->gameObject();
      }
      return nullptr;
    };
    // Objects of this load win over loaded ones of the same name. BuildOne leaves fileRoots empty,
    // so its absolute paths go straight to the engine's roots.
    if (GameObject* g = search(fileRoots)) return g;
    return search(Engine::Get().roots());
  };
  // Only a whole path step counts as a match: with remapFrom "/A/B", the path "/A/B/Gun" is looked
  // up as "Gun" in the copy, while "/A/B2" is left to the rules below.
  if (!ctx.remapFrom.empty() && ctx.remapTo && path.size() >= ctx.remapFrom.size() &&
      path.substr(0, ctx.remapFrom.size()) == ctx.remapFrom &&
      (path.size() == ctx.remapFrom.size() || path[ctx.remapFrom.size()] == '/')) {
    std::string_view rest = path.substr(ctx.remapFrom.size());
    if (!rest.empty()) rest.remove_prefix(1);
    Transform* t = rest.empty() ? ctx.remapTo->transform() : ctx.remapTo->transform()->Find(rest);
    // A path inside the copied tree never falls back to the original, even if the copy lacks that
    // object; the reference then counts as unresolved.
    return t ? t->gameObject() : nullptr;
  }
  if (!path.empty() && path[0] == '/') return fromRoots(path);
  if (ref.base) {
    Transform* t = ref.base->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  return fromRoots(path);
}

// Runs after all objects exist, so a reference may point to an object that comes later in the
// file. It writes through ref.dst into the built components, which must still be alive. Errors use
// the file and pointer stored with the reference, because ctx has moved on since it was read.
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
    // Only the tops of the trees are queued, and their children go with them. BuildOne attaches to
    // a live parent only after success, so a failed object never has a live parent that would hide
    // it from this test.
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
          std::error_code ec;
          // The ".json" ending may be left out of an asset path. The name as given is tried first,
          // and the ending is added only if that file does not exist.
          if (!std::filesystem::exists(file, ec) && std::filesystem::exists(file + ".json", ec)) file += ".json";
          Json doc;
          if (!SceneLoader::ReadJsonFile(file, doc, error)) return nullptr;
          std::string shown = assetPath;
          // Gives messages the same name whether or not the path had the ending. The length test
          // comes first because size() - 5 would wrap round for a shorter name.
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
// Its constructor registers the loader during static initialisation, before main starts.
PrefabLoaderRegistrar g_prefabLoader;

}  // namespace

bool SceneLoader::ReadJsonFile(const std::string& file, Json& out, std::string& error) {
  return DataFile::ReadJson(file, out, error);
}

// Builds a scene without activating it. On success the caller gets the root objects and must
// activate them; on failure everything built is destroyed, roots is left untouched and error holds
// the collected messages.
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
  size_t count = 0;
  for (size_t i = 0; i < objects.size() && count <= kMaxObjectsPerLoad; ++i) count += CountObjects(objects[i], 0);
  if (count > kMaxObjectsPerLoad) {
    error = Str(file, ": /objects: more than ", kMaxObjectsPerLoad,
                " objects in one load (prefabs that include each other many times?)");
    return false;
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    // A scene's top level has no base, so paths written there are looked up from the roots.
    ctx.base = nullptr;
    PointerStep step(b.ptr, "objects");
    PointerStep index(b.ptr, i);
    GameObject* go = b.Node(objects[i], nullptr, false);
    if (go) b.fileRoots.push_back(go);
  }
  // Skipped after any error, as references to objects that were not built would only add follow-on
  // messages. Resolving can fail too, hence the second test below.
  if (ctx.ok()) b.ResolveRefs();
  if (!ctx.ok()) {
    error = ctx.Joined();
    DestroyStaged(b.created);
    return false;
  }
  roots = b.fileRoots;
  return true;
}

// An asynchronous load's build, spread over frames: the same objects in the
// same order as BuildStaged makes them, a slice at a time. A node of many
// objects is split into itself and each of its children (and so on down),
// so that no slice is much more than its share; prefab instances are built
// whole.
struct StagedSceneBuild {
  // Units point into the caller's document, which must outlive this object. The builder keeps a
  // reference to ctx, so ctx must be declared before b, and the struct must stay at one address;
  // it is made on the heap and passed by pointer.
  StagedSceneBuild(const Json& d, const std::string& file, int handle)
      : doc(d), sceneFile(file), ctx(file), b{ctx, handle} {}
  enum class Kind : uint8_t {
    Node,          // an object node: whole, or alone (its children are units of their own)
    PrefabRoot,    // a prefab instance's root, alone (the prefab's children are units of their own)
    PrefabFinish,  // what the instance node sets on that root: overrides, components, its own children
  };
  // Units refer to each other by index, because the objects do not exist yet when the list is
  // written. A parent always stands before its children, so its "made" is known by the time they
  // are built.
  struct Unit {
    Kind kind;
    const Json* node;
    long parent;  // the unit whose object this one goes under; -1: none (a root of the scene)
    long base;    // the unit whose object paths are relative to (a prefab's root); -1: the file's roots
    long root;    // PrefabFinish: its PrefabRoot unit
    bool alone;
    size_t objects;
    std::string file;  // for messages: the scene or the prefab the node is in
    std::string ptr;
    int prefabDepth;
    GameObject* made = nullptr;
  };
  const Json& doc;
  const std::string sceneFile;
  LoadContext ctx;
  Builder b;
  std::vector<Unit> units;
  std::vector<std::shared_ptr<Prefab>> prefabs;  // held while their nodes are read
  std::vector<ObjectId> ids;  // of b.created, to tell which still exist
  size_t next = 0;
  size_t built = 0;  // objects of the units built
  size_t total = 0;
  bool finished = false;
};

namespace {
// A node of more objects than `slice` is split where it can be: an object
// node into itself and its children, a prefab instance into the prefab's
// root, its children and the instance's own settings; and so on down.
void AddUnits(StagedSceneBuild& s, const Json& node, long parent, long base, const std::string& file,
              const std::string& ptr, int depth, size_t objects, size_t slice) {
  using Kind = StagedSceneBuild::Kind;
  // The index this node's unit is about to get; it must be taken before the push, and the children
  // use it as their parent.
  const long self = static_cast<long>(s.units.size());
  if (node.is_object() && node.contains("prefab")) {
    std::shared_ptr<Prefab> prefab;
    const Json& pj = node["prefab"];
    if (objects > slice && pj.is_string() && depth < kMaxPrefabDepth) prefab = Assets::Load<Prefab>(pj.get<std::string>());
    // Splitting needs a prefab that loaded and whose root is a plain object with a children array.
    // If the root is itself an instance, or the load failed, the node becomes one whole unit and
    // the build reports any error.
    const Json* children = prefab && prefab->root.is_object() && !prefab->root.contains("prefab") &&
                                   prefab->root.contains("children") && prefab->root["children"].is_array()
                               ? &prefab->root["children"]
                               : nullptr;
    if (!children) {
      s.units.push_back({Kind::Node, &node, parent, base, -1, false, objects, file, ptr, depth});
      return;
    }
    // The child units point into this prefab's JSON, so it has to stay loaded until they are
    // built.
    s.prefabs.push_back(prefab);
    s.units.push_back({Kind::PrefabRoot, &node, parent, base, -1, true, 1, file, ptr, depth});
    for (size_t j = 0; j < children->size(); ++j) {
      const Json& child = (*children)[j];
      // Both parent and base are the prefab's root unit, and file and pointer are those of the
      // prefab, just as InstanceRoot sets them in an undivided build.
      AddUnits(s, child, self, self, prefab->file, Str("/root/children/", j), depth + 1, CountObjects(child, depth + 1),
               slice);
    }
    // The finishing step is charged only for what the instance adds: 12 objects in all with 9 from
    // the prefab leaves 3. It is queued after the children so that overrides can find them.
    const size_t own = prefab->objectCount ? prefab->objectCount : CountObjects(prefab->root, depth + 1);
    s.units.push_back({Kind::PrefabFinish, &node, parent, base, self, false, objects > own ? objects - own : 0, file, ptr,
                       depth});
    return;
  }
  const Json* children = node.is_object() && node.contains("children") ? &node["children"] : nullptr;
  const bool split = objects > slice && children && children->is_array();
  // When split, the node counts as 1 and its children pay for themselves: with a slice of 10, a
  // node of 25 objects with three children of 8 each gives units of 1, 8, 8 and 8.
  s.units.push_back({Kind::Node, &node, parent, base, -1, split, split ? 1 : objects, file, ptr, depth});
  if (!split) return;
  for (size_t j = 0; j < children->size(); ++j) {
    const Json& child = (*children)[j];
    AddUnits(s, child, self, base, file, Str(ptr, "/children/", j), depth, CountObjects(child, depth), slice);
  }
}
}  // namespace

// Plans the build and creates no objects. Null means that the document has no objects array or is
// over the budget, with the reason in error. Otherwise the caller owns the result: it steps it
// until done, finishes it, and hands it to EndSceneBuild in any case.
StagedSceneBuild* BeginSceneBuild(const Json& doc, const std::string& file, int sceneHandle, size_t slices,
                                  std::string& error) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    error = file + ": /: a scene file needs an \"objects\" array";
    return nullptr;
  }
  auto s = std::make_unique<StagedSceneBuild>(doc, file, sceneHandle);
  for (auto& [key, v] : doc.items()) {
    if (key != "objects" && key != "name" && key != "comment") s->ctx.Error("/" + key, "unknown key of a scene");
  }
  const Json& objects = doc["objects"];
  std::vector<size_t> counts;
  // The loop ends early only when the total is over the budget, and then the function returns
  // below; so counts has an entry for every object when AddUnits reads it.
  for (size_t i = 0; i < objects.size() && s->total <= kMaxObjectsPerLoad; ++i) {
    counts.push_back(CountObjects(objects[i], 0));
    s->total += counts.back();
  }
  if (s->total > kMaxObjectsPerLoad) {
    error = Str(file, ": /objects: more than ", kMaxObjectsPerLoad,
                " objects in one load (prefabs that include each other many times?)");
    return nullptr;
  }
  // Rounded up, so 250 objects in 4 slices give (250 + 3) / 4 = 63 each. The two max calls avoid a
  // division by zero and a slice of 0 for an empty scene.
  const size_t slice = std::max<size_t>(1, (s->total + slices - 1) / std::max<size_t>(1, slices));
  for (size_t i = 0; i < objects.size(); ++i)
    AddUnits(*s, objects[i], -1, -1, file, Str("/objects/", i), 0, counts[i], slice);
  return s.release();
}

// Builds units until about the given number of objects is reached, and at least one unit whatever
// the number is. True means that no units are left, not that they succeeded; FinishSceneBuild
// tells that.
bool StepSceneBuild(StagedSceneBuild& s, size_t objects) {
  using Kind = StagedSceneBuild::Kind;
  size_t made = 0;
  while (s.next < s.units.size() && (made == 0 || made < objects)) {
    StagedSceneBuild::Unit& u = s.units[s.next++];
    // The planned number is added even if the unit fails, so the progress still reaches the end.
    made += u.objects;
    s.built += u.objects;
    auto madeBy = [&](long unit) { return unit < 0 ? nullptr : s.units[static_cast<size_t>(unit)].made; };
    GameObject* parent = madeBy(u.parent);
    if (u.parent >= 0 && !parent) continue;  // its parent failed: as in one build, nothing below it is made
    // Restores the state that the recursive walk would have at this node, so messages and
    // references come out the same as in an undivided build.
    s.ctx.file = u.file;
    s.ctx.base = madeBy(u.base);
    s.b.ptr = u.ptr;
    s.b.prefabDepth = u.prefabDepth;
    switch (u.kind) {
      case Kind::Node: u.made = s.b.Node(*u.node, parent, false, !u.alone); break;
      case Kind::PrefabRoot:
        // Node normally makes this check before it turns to an instance; here Node is bypassed for
        // the outer node.
        if (s.b.Admit(*u.node, parent)) u.made = s.b.InstanceRoot(*u.node, parent, false);
        break;
      case Kind::PrefabFinish:
        if (GameObject* go = madeBy(u.root)) s.b.InstanceFinish(*u.node, go);
        break;
    }
    if (u.parent < 0 && u.kind != Kind::PrefabFinish && u.made) s.b.fileRoots.push_back(u.made);
  }
  s.ctx.file = s.sceneFile;
  s.b.ptr.clear();
  s.b.prefabDepth = 0;
  // Taken in the same call that made the objects, while they surely exist. Frames pass between
  // calls, so later the raw pointers could be stale.
  for (size_t i = s.ids.size(); i < s.b.created.size(); ++i) s.ids.push_back(s.b.created[i]->id());
  return s.next >= s.units.size();
}

float SceneBuildFraction(const StagedSceneBuild& s) {
  // 50 of 200 objects give 0.25. An empty scene counts as done, which also avoids dividing by
  // zero.
  return s.total ? static_cast<float>(std::min(s.built, s.total)) / static_cast<float>(s.total) : 1.0f;
}
size_t SceneBuildObjects(const StagedSceneBuild& s) { return s.total; }

// To be called once StepSceneBuild has returned true. The roots it hands out are still staged, as
// after BuildStaged. "finished" is set on both outcomes, so that EndSceneBuild does not destroy
// objects that were handed over or are already gone.
bool FinishSceneBuild(StagedSceneBuild& s, std::vector<GameObject*>& roots, std::string& error) {
  if (s.ctx.ok()) s.b.ResolveRefs();
  s.finished = true;
  if (!s.ctx.ok()) {
    error = s.ctx.Joined();
    DestroyStaged(s.b.created);
    return false;
  }
  roots = s.b.fileRoots;
  return true;
}

void EndSceneBuild(StagedSceneBuild* s) {
  if (!s) return;
  // Abandoned half-way (the engine going away frees staged objects itself).
  if (!s->finished && Engine::Current()) {
    std::vector<GameObject*> alive;
    for (ObjectId id : s->ids)
      if (auto* go = static_cast<GameObject*>(ObjectTable::Lookup(id))) alive.push_back(go);
    DestroyStaged(alive);
  }
  delete s;
}

bool SceneLoader::BuildScene(const Json& doc, const std::string& file, int sceneHandle, std::string& error) {
  std::vector<GameObject*> roots;
  if (!BuildStaged(doc, file, sceneHandle, roots, error)) return false;
  // Activation waits until all references are set, so code that runs then sees the complete scene.
  GameObject::ActivateTrees(roots, nullptr);
  return true;
}

bool BuildSceneStagedInternal(const Json& doc, const std::string& file, int sceneHandle,
                              std::vector<GameObject*>& roots, std::string& error) {
  return BuildStaged(doc, file, sceneHandle, roots, error);
}

// Builds one node with everything below it and activates it under parent, in the parent's scene
// or, without one, in the active scene. remapFrom is the path of the object being copied, or
// empty. On failure it returns null with the messages in error, and the parent is untouched.
static GameObject* BuildOne(const Json& node, const std::string& file, Transform* parent, std::string& error,
                            const std::string& remapFrom, bool asPrefabRoot) {
  LoadContext ctx(file);
  ctx.remapFrom = remapFrom;
  int handle = Engine::Get().scenes().GetActiveScene().handle;
  if (parent) handle = parent->gameObject()->sceneHandle();
  Builder b{ctx, handle};
  // The node is built without its parent, so Admit cannot see the ancestors it will get. They are
  // counted here instead: a parent with two ancestors of its own gives 3.
  for (const Transform* t = parent; t; t = t->parent()) ++b.baseDepth;
  if (CountObjects(node, 0) > kMaxObjectsPerLoad) {
    error = Str(file, ": /: more than ", kMaxObjectsPerLoad,
                " objects in one load (prefabs that include each other many times?)");
    return nullptr;
  }
  GameObject* go = b.Node(node, nullptr, asPrefabRoot);
  if (go) {
    // The copy's root is known only now. Resolve needs it to turn paths under remapFrom into
    // objects of the copy.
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
  // Name and pose are set after BuildOne has activated the object, so code that runs on activation
  // still sees the prefab's own values.
  go->SetName(go->name() + "(Clone)");
  go->transform()->SetPositionAndRotation(position, rotation);
  // Keeps the world pose that was just set; the local pose is worked out from the parent.
  if (parent) go->transform()->SetParent(parent, true);
  return go;
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
  if (!prefab) {
    Log::Error("Instantiate: the prefab is null");
    return nullptr;
  }
  std::string error;
  // Here the parent goes to BuildOne, so the prefab's own position, rotation and scale remain
  // relative to that parent.
  GameObject* go = BuildOne(prefab->root, prefab->file, parent, error, "", true);
  if (!go) {
    Log::Error("Instantiate failed: " + error);
    return nullptr;
  }
  go->SetName(go->name() + "(Clone)");
  return go;
}

// Writes the object and its children under the keys that Node reads, so the result can be built
// again. Links to prefabs are not kept: an instance is written out as plain objects.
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
    // Components on their way out must not come back to life in the copy.
    if (c->flags() & (Behaviour::kDestroyed | Behaviour::kOnDisableDue)) continue;
    const TypeInfo* info = c->typeInfo();
    // A type that is not registered has no name to write and could not be created again.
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
  // Copied without a parent first, so that the pose is applied in world space before the parent is
  // set.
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
  // References are written as paths, so those into the original's own tree are redirected to the
  // copy through remapFrom, while those to outside objects keep their targets. "copy of ..." is
  // only a label for error messages, not a file.
  GameObject* go = BuildOne(node, "copy of " + original->Path(), parent, error, original->Path(), true);
  if (!go) {
    Log::Error("Instantiate failed: " + error);
    return nullptr;
  }
  go->SetName(original->name() + "(Clone)");
  return go;
}

}  // namespace sniper
