/*
 * Holds the table of reflected types and moves their fields and method arguments between C++
 * memory and JSON. Registering a type stores only its name and a build function; the TypeInfo is
 * made when the type is first looked up, and a lookup by name or a full listing first builds
 * whatever is still pending. A field type pairs a reader, which fills a raw address and notes
 * refused values in the LoadContext under their JSON pointer, with a writer for the way back.
 * Lists and structs recurse into the readers of their parts, asset paths are assigned on the spot,
 * and object paths are queued until the objects exist. CallMethod and ReadField use the same
 * tables to reach a live Behaviour by member name.
 */
#include "platform/core/Reflection.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"

namespace sniper {

// ---- registry ------------------------------------------------------------

namespace {
// A registered type whose TypeInfo has not been asked for yet. Ensure consumes the entry, so its
// build function runs at most once per registration.
struct Pending {
  std::string name;
  std::function<void(TypeInfo&)> build;
};
// Names and values of one enum, in the order they were registered. That order decides which name
// is written when two names share a value.
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
};
// Looks names up by string_view without building a std::string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct RegistryState {
  // Entries are never erased and each TypeInfo sits in its own allocation, so the pointers and
  // references handed out stay good while the map grows.
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> types;
  std::unordered_map<std::type_index, Pending> pending;
  // Filled at registration, before the type is built. It leads to the type key rather than to a
  // TypeInfo, which may not exist yet.
  std::unordered_map<std::string, std::type_index, NameHash, std::equal_to<>> byName;
  std::unordered_map<std::type_index, EnumInfo> enums;
  std::vector<std::type_index> building;
};
// A function-local static is constructed on first use, so a registration that runs during static
// initialization finds the maps ready, whichever source file comes first.
RegistryState& R() {
  static RegistryState r;
  return r;
}
// Starts again from begin() on each pass because Ensure erases the entry it builds, and a build
// function may add or use up others. An iterator kept across the call could be left dangling.
void BuildAllPending() {
  while (!R().pending.empty()) TypeRegistry::Ensure(R().pending.begin()->first);
}
}  // namespace

// Registering the same name or type again replaces the earlier entry. The name is copied into
// byName first, since the next statement moves it away.
void TypeRegistry::AddPending(std::type_index type, std::string name, std::function<void(TypeInfo&)> build) {
  R().byName.insert_or_assign(name, type);
  R().pending.insert_or_assign(type, Pending{std::move(name), std::move(build)});
}

// Returns the TypeInfo of a type, building it on first request. The type must have been
// registered; an unknown one trips the assertion.
TypeInfo& TypeRegistry::Ensure(std::type_index type) {
  RegistryState& r = R();
  auto it = r.types.find(type);
  if (it != r.types.end()) return *it->second;
  auto p = r.pending.find(type);
  SNIPER_ASSERT(p != r.pending.end(), std::string("type not registered: ") + type.name());
  // The build function is moved out and its entry erased before it runs, because building may
  // change the pending map and would invalidate the iterator.
  Pending pending = std::move(p->second);
  r.pending.erase(p);
  auto info = std::make_unique<TypeInfo>();
  info->name = pending.name;
  info->type = type;
  TypeInfo& ref = *info;
  // Inserted before the build runs, so a type that refers to itself, directly or through another
  // type, gets this entry from a nested Ensure instead of recursing or failing the assertion.
  // During that time the nested caller sees a TypeInfo that is only partly filled.
  r.types.emplace(type, std::move(info));
  pending.build(ref);
  return ref;
}

// Builds everything pending before the search, so names that a build function registers are found
// as well. Returns null for an unknown name.
const TypeInfo* TypeRegistry::Find(std::string_view name) {
  BuildAllPending();
  auto it = R().byName.find(name);
  if (it == R().byName.end()) return nullptr;
  return Find(it->second);
}

// Unlike Ensure, answers null for a type that was never registered. A pending type is built here
// on demand.
const TypeInfo* TypeRegistry::Find(std::type_index type) {
  // Lookups come in runs of one type (a component's own methods, fields of
  // a scene's many objects of one kind): remember the last answer.
  static std::type_index lastType = typeid(void);
  static const TypeInfo* lastInfo = nullptr;
  // The null test covers the first call, when lastType is only a placeholder. The remembered
  // pointer cannot go stale, as entries are never removed from the map.
  if (lastInfo && type == lastType) return lastInfo;
  auto& types = R().types;
  auto t = types.find(type);
  if (t != types.end()) {
    lastType = type;
    lastInfo = t->second.get();
    return lastInfo;
  }
  if (R().pending.count(type)) return &Ensure(type);
  return nullptr;
}

// Sorted by name because the order of an unordered map is unspecified and could differ between
// builds.
std::vector<const TypeInfo*> TypeRegistry::All() {
  BuildAllPending();
  std::vector<const TypeInfo*> out;
  for (auto& [k, v] : R().types) out.push_back(v.get());
  std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
  return out;
}

void TypeRegistry::AddEnum(std::type_index type, std::string name, std::vector<std::pair<std::string, int>> values) {
  R().enums.insert_or_assign(type, EnumInfo{std::move(name), std::move(values)});
}

// Null means the enum has no registered names, which the enum field type treats as "accept any
// integer". The pointer survives later additions, since growing an unordered_map does not move its
// elements.
const std::vector<std::pair<std::string, int>>* TypeRegistry::EnumValues(std::type_index type) {
  auto it = R().enums.find(type);
  return it == R().enums.end() ? nullptr : &it->second.values;
}

// A linear search in which the first match wins. The result points into the vector, so it holds
// only while no field is added to this TypeInfo.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}
const FieldInfo* TypeInfo::FindStaticField(std::string_view n) const {
  for (auto& f : staticFields)
    if (f.name == n) return &f;
  return nullptr;
}
const StaticMethodInfo* TypeInfo::FindStaticMethod(std::string_view n) const {
  for (auto& m : staticMethods)
    if (m.name == n) return &m;
  return nullptr;
}
const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}
const RoutineInfo* TypeInfo::FindRoutine(std::string_view n) const {
  for (auto& r : routines)
    if (r.name == n) return &r;
  return nullptr;
}
// Compares with the type's own name and then with the flat list of base names. It does not look up
// the bases' own TypeInfo, so an indirect base matches only if it is listed here.
bool TypeInfo::IsA(std::string_view typeName) const {
  if (name == typeName) return true;
  for (auto& b : baseNames)
    if (b == typeName) return true;
  return false;
}

// ---- basic field types ---------------------------------------------------

namespace {

// Wording for error messages. The default case takes in the signed, unsigned and floating number
// kinds, which the JSON library keeps apart.
std::string KindOf(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "a number";
  }
}

const FieldType* Make(std::string name, decltype(FieldType::read) read, decltype(FieldType::write) write) {
  // Leaked on purpose: field types live as long as the program.
  return new FieldType{std::move(name), std::move(read), std::move(write)};
}

// A JSON number that a float holds without turning infinite (converting a
// larger one is undefined).
bool FloatInRange(const Json& j) {
  // Integers pass untested: a 64-bit integer stays below about 1.8e19, far under the float limit
  // of about 3.4e38. A value such as 1e39 is refused.
  return !j.is_number_float() || std::fabs(j.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

// Reads exactly n numbers into consecutive floats. The error pointer names the element, so a
// string in the second place of "/pos" is reported at "/pos/1". Elements are stored as they are
// read: a failure at index 2 leaves 0 and 1 already overwritten.
bool ReadFloats(const Json& j, float* out, size_t n, LoadContext& ctx, const std::string& ptr, const char* what) {
  if (!j.is_array() || j.size() != n) {
    ctx.Error(ptr, std::string("expected ") + what + " (an array of " + std::to_string(n) + " numbers), got " + KindOf(j));
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      ctx.Error(ptr + "/" + std::to_string(i), "expected a number, got " + KindOf(j[i]));
      return false;
    }
    if (!FloatInRange(j[i])) {
      ctx.Error(ptr + "/" + std::to_string(i), "number outside the range of a float");
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}

// JSON cannot express NaN or infinity, so these become null. Other floats widen to double without
// loss.
Json FloatJson(float f) {
  if (std::isnan(f) || std::isinf(f)) return nullptr;
  return Json(static_cast<double>(f));
}

}  // namespace

const FieldType* BoolFieldType() {
  static const FieldType* t = Make(
      "bool",
      [](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        if (j.is_boolean()) {
          *static_cast<bool*>(dst) = j.get<bool>();
          return true;
        }
        // The integers 0 and 1 also count as booleans; 2 or 1.0 is an error.
        if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1)) {
          *static_cast<bool*>(dst) = j.get<int64_t>() == 1;
          return true;
        }
        ctx.Error(ptr, "expected a boolean, got " + KindOf(j));
        return false;
      },
      [](const void* src) { return Json(*static_cast<const bool*>(src)); });
  return t;
}

// Shared by the int and int64 types. A float without a fraction is accepted, so 3.0 reads as 3
// while 3.5 is refused. The destination is written only after the range check passes.
template <typename I>
static bool ReadInteger(I* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
  double v;
  if (j.is_number_integer()) {
    v = static_cast<double>(j.get<int64_t>());
  } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
    v = j.get<double>();
  } else {
    ctx.Error(ptr, "expected an integer, got " + KindOf(j));
    return false;
  }
  // max() + 1 is a power of two, exact as a double even where max() is not.
  if (!(v >= static_cast<double>(std::numeric_limits<I>::min()) &&
        v < static_cast<double>(std::numeric_limits<I>::max()) + 1.0)) {
    // For int the exclusive upper bound is 2147483648, so 2147483647 passes and 2147483648 ends
    // here. Casting a double outside the target's range would be undefined behaviour.
    ctx.Error(ptr, "integer out of range");
    return false;
  }
  *dst = static_cast<I>(v);
  return true;
}

const FieldType* IntFieldType() {
  static const FieldType* t = Make(
      "int",
      [](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        return ReadInteger(static_cast<int*>(dst), j, ctx, ptr);
      },
      [](const void* src) { return Json(*static_cast<const int*>(src)); });
  return t;
}

const FieldType* Int64FieldType() {
  static const FieldType* t = Make(
      "int64",
      [](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        return ReadInteger(static_cast<int64_t*>(dst), j, ctx, ptr);
      },
      [](const void* src) { return Json(*static_cast<const int64_t*>(src)); });
  return t;
}

const FieldType* FloatFieldType() {
  static const FieldType* t = Make(
      "float",
      [](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        if (!j.is_number()) {
          ctx.Error(ptr, "expected a number, got " + KindOf(j));
          return false;
        }
        // Tested before the conversion, so an oversized number becomes a reported error and the
        // field keeps its old value.
        if (!FloatInRange(j)) {
          ctx.Error(ptr, "number outside the range of a float");
          return false;
        }
        *static_cast<float*>(dst) = j.get<float>();
        return true;
      },
      [](const void* src) { return FloatJson(*static_cast<const float*>(src)); });
  return t;
}

const FieldType* DoubleFieldType() {
  static const FieldType* t = Make(
      "double",
      [](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        if (!j.is_number()) {
          ctx.Error(ptr, "expected a number, got " + KindOf(j));
          return false;
        }
        *static_cast<double*>(dst) = j.get<double>();
        return true;
      },
      [](const void* src) { return Json(*static_cast<const double*>(src)); });
  return t;
}

const FieldType* StringFieldType() {
  static const FieldType* t = Make(
      "string",
      [](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        if (!j.is_string()) {
          ctx.Error(ptr, "expected a string, got " + KindOf(j));
          return false;
        }
        *static_cast<std::string*>(dst) = j.get<std::string>();
        return true;
      },
      [](const void* src) { return Json(*static_cast<const std::string*>(src)); });
  return t;
}

const FieldType* Vec2FieldType() {
  static const FieldType* t = Make(
      "Vector2",
      [](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        // Passing the address of x relies on the components lying next to each other in memory in
        // the order x, y. The 3D and 4D readers depend on the same layout.
        return ReadFloats(j, &static_cast<Vec2*>(dst)->x, 2, ctx, ptr, "a 2D vector");
      },
      [](const void* src) {
        auto v = *static_cast<const Vec2*>(src);
        return Json::array({FloatJson(v.x), FloatJson(v.y)});
      });
  return t;
}

const FieldType* Vec3FieldType() {
  static const FieldType* t = Make(
      "Vector3",
      [](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        return ReadFloats(j, &static_cast<Vec3*>(dst)->x, 3, ctx, ptr, "a 3D vector");
      },
      [](const void* src) {
        auto v = *static_cast<const Vec3*>(src);
        return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
      });
  return t;
}

const FieldType* Vec4FieldType() {
  static const FieldType* t = Make(
      "Vector4",
      [](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        return ReadFloats(j, &static_cast<Vec4*>(dst)->x, 4, ctx, ptr, "a 4D vector");
      },
      [](const void* src) {
        auto v = *static_cast<const Vec4*>(src);
        return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)});
      });
  return t;
}

// Two spellings are read: three numbers are Euler angles in degrees, four are x, y, z, w. The
// writer produces the four-number form, which reads back without a trip through angles.
const FieldType* QuatFieldType() {
  static const FieldType* t = Make(
      "Quaternion",
      [](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        // Read into a local array first, so a bad element leaves the destination rotation
        // untouched.
        float v[4];
        if (j.is_array() && j.size() == 3) {
          if (!ReadFloats(j, v, 3, ctx, ptr, "Euler angles")) return false;
          *static_cast<Quat*>(dst) = Quaternion::Euler(v[0], v[1], v[2]);
          return true;
        }
        // Any length other than 3 arrives here, so the message for a wrong length names both
        // accepted forms. The file puts w last but the constructor takes it first, hence v[3] in
        // front. Normalizing makes up for rounded components, which would otherwise scale whatever
        // the rotation is applied to.
        if (!ReadFloats(j, v, 4, ctx, ptr, "a rotation ([x,y,z] degrees or [x,y,z,w])")) return false;
        *static_cast<Quat*>(dst) = glm::normalize(Quat(v[3], v[0], v[1], v[2]));
        return true;
      },
      [](const void* src) {
        auto q = *static_cast<const Quat*>(src);
        return Json::array({FloatJson(q.x), FloatJson(q.y), FloatJson(q.z), FloatJson(q.w)});
      });
  return t;
}

// Reads a hex string or an array of three or four floats and writes the four-float array.
// "#FF8000" therefore comes back as 1, about 0.502, 0, 1.
const FieldType* ColorFieldType() {
  static const FieldType* t = Make(
      "Color",
      [](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        Color* c = static_cast<Color*>(dst);
        if (j.is_string()) {
          std::string s = j.get<std::string>();
          // Alpha starts at 255 so that the six-digit form is opaque; only the eight-digit form
          // overwrites it.
          unsigned r = 0, g = 0, b = 0, a = 255;
          bool ok = false;
          // The length is checked as well as the match count, because sscanf ignores trailing text
          // and would accept a longer string.
          if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) == 3;
          if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%02x%02x%02x%02x", &r, &g, &b, &a) == 4;
          if (!ok) {
            ctx.Error(ptr, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
            return false;
          }
          *c = Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
          return true;
        }
        // Prefilled with 1 so that a three-number colour gets full alpha. Array components are
        // taken as given, without clamping to 0..1.
        float v[4] = {1, 1, 1, 1};
        if (j.is_array() && j.size() == 3) {
          if (!ReadFloats(j, v, 3, ctx, ptr, "a colour")) return false;
        } else if (!ReadFloats(j, v, 4, ctx, ptr, "a colour ([r,g,b] or [r,g,b,a] in 0..1)")) {
          return false;
        }
        *c = Color(v[0], v[1], v[2], v[3]);
        return true;
      },
      [](const void* src) {
        auto c = *static_cast<const Color*>(src);
        return Json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
      });
  return t;
}

// Returns one shared field type per enum type, made on the first call. Later calls for that type
// get the cached one, whatever name or size they pass.
const FieldType* EnumFieldType(std::type_index type, std::string name, size_t size) {
  // Never destroyed: field types outlive every static that refers to them.
  static auto& cache = *new std::unordered_map<std::type_index, const FieldType*>();
  auto it = cache.find(type);
  if (it != cache.end()) return it->second;
  // The registry keeps enum values as int, while the field may be 1, 2, 4 or 8 bytes wide. Storing
  // with the field's own width keeps the write from running into the neighbouring members.
  auto store = [size](void* dst, int v) {
    switch (size) {
      case 1: *static_cast<int8_t*>(dst) = static_cast<int8_t>(v); break;
      case 2: *static_cast<int16_t*>(dst) = static_cast<int16_t>(v); break;
      case 8: *static_cast<int64_t*>(dst) = v; break;
      default: *static_cast<int32_t*>(dst) = v; break;
    }
  };
  auto load = [size](const void* src) -> int {
    switch (size) {
      case 1: return *static_cast<const int8_t*>(src);
      case 2: return *static_cast<const int16_t*>(src);
      case 8: return static_cast<int>(*static_cast<const int64_t*>(src));
      default: return *static_cast<const int32_t*>(src);
    }
  };
  const FieldType* t = Make(
      "enum",
      [type, store](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        // Looked up at each read rather than captured, so the enum's names may be registered after
        // the field type was made.
        const auto* values = TypeRegistry::EnumValues(type);
        if (j.is_number_integer()) {
          int v = j.get<int>();
          // With registered names, a number must match one of their values. Without them there is
          // nothing to check against and the number is stored as it is.
          if (values) {
            bool known = false;
            for (auto& [n, val] : *values) known |= val == v;
            if (!known) {
              ctx.Error(ptr, "no enum value " + std::to_string(v));
              return false;
            }
          }
          store(dst, v);
          return true;
        }
        if (j.is_string() && values) {
          for (auto& [n, val] : *values) {
            if (n == j.get<std::string>()) {
              store(dst, val);
              return true;
            }
          }
          // No name matched: the message lists the accepted names, so a typo can be corrected from
          // the error alone.
          std::string names;
          for (auto& [n, val] : *values) names += (names.empty() ? "" : ", ") + n;
          ctx.Error(ptr, "unknown enum name \"" + j.get<std::string>() + "\" (one of: " + names + ")");
          return false;
        }
        ctx.Error(ptr, "expected an enum value, got " + KindOf(j));
        return false;
      },
      [type, load](const void* src) -> Json {
        // Writes the first registered name with this value, so files stay readable and survive
        // renumbering. A value without a name is written as a number, and so is one whose enum has
        // no names.
        int v = load(src);
        if (const auto* values = TypeRegistry::EnumValues(type)) {
          for (auto& [n, val] : *values)
            if (val == v) return Json(n);
        }
        return Json(v);
      });
  (void)name;
  cache[type] = t;
  return t;
}

// One shared field type per struct type. It keeps only the type key, so it can be created before
// the struct's TypeInfo is built, even from inside that build.
const FieldType* StructFieldType(std::type_index type) {
  static auto& cache = *new std::unordered_map<std::type_index, const FieldType*>();
  auto it = cache.find(type);
  if (it != cache.end()) return it->second;
  const FieldType* t = Make(
      "struct",
      [type](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        // Resolved when a value is read or written, which builds the struct's TypeInfo if it is
        // still pending.
        const TypeInfo& info = TypeRegistry::Ensure(type);
        if (!j.is_object()) {
          ctx.Error(ptr, "expected an object (" + info.name + "), got " + KindOf(j));
          return false;
        }
        bool ok = true;
        // Driven by the keys in the JSON: a field that is not mentioned keeps its current value.
        // An unknown key or a failed field does not stop the loop, so one pass reports every bad
        // field.
        for (auto& [key, value] : j.items()) {
          const FieldInfo* f = info.FindField(key);
          if (!f) {
            ctx.Error(ptr + "/" + key, "unknown field of " + info.name);
            ok = false;
            continue;
          }
          ok &= f->type->read(f->access(dst), value, ctx, ptr + "/" + key);
        }
        return ok;
      },
      [type](const void* src) {
        const TypeInfo& info = TypeRegistry::Ensure(type);
        Json out = Json::object();
        // The accessor takes a mutable pointer, hence the const_cast; here it serves only to find
        // the field to read.
        for (auto& f : info.fields) out[f.name] = f.type->write(f.access(const_cast<void*>(src)));
        return out;
      });
  cache[type] = t;
  return t;
}

// Builds a list type from callbacks that size, resize and index the container, so the code here
// needs no knowledge of the element type. The result is not cached: each call makes a new
// FieldType.
const FieldType* VectorFieldType(const FieldType* element, size_t elementSize, std::function<size_t(const void*)> size,
                                 std::function<void(void*, size_t)> resize, std::function<void*(void*, size_t)> at) {
  return Make(
      "list",
      [element, elementSize, size, resize, at](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        if (!j.is_array()) {
          ctx.Error(ptr, "expected an array, got " + KindOf(j));
          return false;
        }
        // A list read again (a prefab instance overriding the prefab's list)
        // replaces it: references still pending into the old elements would
        // be resolved into storage the resize frees, or over the new values.
        if (size_t old = size(dst); old > 0 && !ctx.refs.empty()) {
          const char* begin = static_cast<const char*>(at(dst, 0));
          // One past the last element, reckoned from the last valid index because at(dst, old)
          // would be out of range. With 3 elements of 16 bytes, pending references at offsets 0 to
          // 47 from begin are dropped.
          const char* end = static_cast<const char*>(at(dst, old - 1)) + elementSize;
          std::erase_if(ctx.refs, [&](const LoadContext::PendingRef& r) {
            const char* d = static_cast<const char*>(r.dst);
            return d >= begin && d < end;
          });
        }
        resize(dst, j.size());  // sized first: pending references point into the storage
        bool ok = true;
        // Continues after a bad element so that all are reported. On failure the list keeps its
        // new length and the elements read so far.
        for (size_t i = 0; i < j.size(); ++i) ok &= element->read(at(dst, i), j[i], ctx, ptr + "/" + std::to_string(i));
        return ok;
      },
      [element, size, at](const void* src) {
        Json out = Json::array();
        size_t n = size(src);
        for (size_t i = 0; i < n; ++i) out.push_back(element->write(at(const_cast<void*>(src), i)));
        return out;
      });
}

// Reference to a scene object, stored in JSON as its path. Null is assigned at once, as there is
// nothing to wait for.
const FieldType* RefFieldType(std::string name, RefAssign assign, RefTarget target) {
  return Make(
      std::move(name),
      [assign](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        if (j.is_null()) {
          std::string err;
          return assign(dst, nullptr, err);
        }
        if (!j.is_string()) {
          ctx.Error(ptr, "expected an object path (a string) or null, got " + KindOf(j));
          return false;
        }
        // The target may not have been built yet, so only the request is recorded. The file,
        // pointer and base are stored with it because the context may have moved on by the time it
        // is resolved. True here means "queued", not "found", and dst must stay at the same
        // address until then.
        ctx.refs.push_back({ctx.file, dst, j.get<std::string>(), ptr, ctx.base, assign});
        return true;
      },
      [target](const void* src) { return RefPathJson(target(src)); });
}

// Differs from an object reference in that the path is handed to the setter during the read, so a
// failure is reported immediately with the setter's own message.
const FieldType* AssetFieldType(std::string name, AssetAssign assign, AssetPath path) {
  return Make(
      std::move(name),
      [assign](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        std::string err;
        if (j.is_null()) return assign(dst, "", err);
        if (!j.is_string()) {
          ctx.Error(ptr, "expected an asset path (a string) or null, got " + KindOf(j));
          return false;
        }
        if (!assign(dst, j.get<std::string>(), err)) {
          ctx.Error(ptr, err);
          return false;
        }
        return true;
      },
      [path](const void* src) {
        // A null path pointer means the field has no asset to name and is written as JSON null,
        // which the reader accepts.
        const std::string* p = path(src);
        return p ? Json(*p) : Json(nullptr);
      });
}

// Produces the same form the reference reader takes: a path string, or null for no object.
Json RefPathJson(GameObject* go) { return go ? Json(go->Path()) : Json(nullptr); }

// ---- method arguments ----------------------------------------------------

bool ArgOf<bool>::From(const Json& j) {
  // A null argument gives the type's zero value in these conversions: false, 0 or an empty string.
  // Other kinds that cannot be converted throw std::invalid_argument.
  if (j.is_null()) return false;
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number()) return j.get<double>() != 0.0;
  throw std::invalid_argument("expected a boolean argument");
}
int ArgOf<int>::From(const Json& j) {
  if (j.is_null()) return 0;
  if (j.is_number()) {
    const double v = j.get<double>();
    // Written as a negated "in range" so that NaN, which fails both comparisons, is refused too.
    // The cast then drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
    if (!(v >= std::numeric_limits<int>::min() && v < std::numeric_limits<int>::max() + 1.0))
      throw std::invalid_argument("integer argument out of range");
    return static_cast<int>(v);
  }
  if (j.is_string()) {
    try {
      // stoi reads a leading number and ignores the rest, so "12abc" gives 12. Its exceptions for
      // no digits or overflow are swallowed, and the call ends in the common error below.
      return std::stoi(j.get<std::string>());
    } catch (...) {
    }
  }
  throw std::invalid_argument("expected an integer argument");
}
float ArgOf<float>::From(const Json& j) {
  if (j.is_null()) return 0.0f;
  if (j.is_number()) {
    // Needed for JSON numbers only; for strings, stof itself throws when the value does not fit a
    // float.
    if (!FloatInRange(j)) throw std::invalid_argument("number argument outside the range of a float");
    return j.get<float>();
  }
  if (j.is_string()) {
    try {
      return std::stof(j.get<std::string>());
    } catch (...) {
    }
  }
  throw std::invalid_argument("expected a number argument");
}
double ArgOf<double>::From(const Json& j) {
  if (j.is_null()) return 0.0;
  if (j.is_number()) return j.get<double>();
  if (j.is_string()) {
    try {
      return std::stod(j.get<std::string>());
    } catch (...) {
    }
  }
  throw std::invalid_argument("expected a number argument");
}
std::string ArgOf<std::string>::From(const Json& j) {
  if (j.is_null()) return "";
  if (j.is_string()) return j.get<std::string>();
  // Other kinds are passed on as their JSON text, so 5 arrives as "5" and true as "true".
  return j.dump();
}

// Calls a reflected method by name. False means there is no target, no type information or no such
// method; true says only that the method was found and handed to Guard, not how the call went.
bool CallMethod(Behaviour* target, std::string_view method, const Json* arg) {
  if (!target) return false;
  const TypeInfo* info = target->typeInfo();
  const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
  if (!m) return false;
  // Reflected members may expect a different address than that of the Behaviour base, so the
  // type's own conversion is used where it has one. ReadField has to do the same before it applies
  // a field accessor.
  void* self = info->self ? info->self(target) : target;
  Scheduler::Guard(target, m->name.c_str(), [&] { m->call(self, arg); });
  return true;
}

// Writes the field's current value to out as JSON, in the form its reader takes from scene files.
// When it returns false, out is left unchanged.
bool ReadField(Behaviour* target, std::string_view field, Json& out) {
  if (!target) return false;
  const TypeInfo* info = target->typeInfo();
  const FieldInfo* f = info ? info->FindField(field) : nullptr;
  if (!f) return false;
  out = f->type->write(f->access(info->self ? info->self(target) : target));
  return true;
}

}  // namespace sniper
