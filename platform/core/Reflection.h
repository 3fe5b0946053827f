#pragma once
// Type registry: each component type registers its name, fields (in
// declaration order), callable methods and routines, in one small function:
//
//   void CharacterDamage::Reflect(TypeBuilder<CharacterDamage>& t) {
//     t.Field("hitPoints", &CharacterDamage::hitPoints)
//      .Method("Die", &CharacterDamage::Die);
//   }
//   SNIPER_COMPONENT(CharacterDamage)
//
// Scene loading, messages, buttons, delayed calls, the scenario runner and the
// debug inspector all go through it. Plain structs used as fields register the
// same way with SNIPER_STRUCT, enums with SNIPER_ENUM.
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class LoadContext;

// How one C++ type reads from and writes to scene JSON.
struct FieldType {
  std::string name;
  // dst must point to a live object of the matching C++ type; nothing checks this. ptr is the
  // position within the JSON, used in error messages, and false means the value was not fully
  // read.
  std::function<bool(void* dst, const Json& j, LoadContext& ctx, const std::string& ptr)> read;
  std::function<Json(const void* src)> write;
};

// Ties a name to a converter and a way to reach the member. The converter is shared and not owned,
// so copying a FieldInfo into a derived type is cheap.
struct FieldInfo {
  std::string name;
  const FieldType* type;
  std::function<void*(void* object)> access;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // arg may be null for ArgKind::None; throws std::invalid_argument on a bad argument.
  std::function<void(void* object, const Json* arg)> call;
};

// A static operation of a class, for scenarios: its result comes back as JSON
// (null for none).
struct StaticMethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // Throws std::invalid_argument on a bad argument.
  std::function<Json(const Json* arg)> call;
};

// make only creates the routine and leaves starting it to the caller, whereas the method
// registered under the same name starts it.
struct RoutineInfo {
  std::string name;
  std::function<Routine(void* object)> make;
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  bool isComponent = false;
  uint32_t tickMask = 0;
  std::function<Behaviour*()> create;            // components
  void* (*self)(Behaviour*) = nullptr;           // the Behaviour as the registered type, for field access
  std::function<std::shared_ptr<void>()> createStruct;  // structs
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<RoutineInfo> routines;
  std::vector<std::string> baseNames;
  // Static fields (access ignores its argument) and static operations.
  std::vector<FieldInfo> staticFields;
  std::vector<StaticMethodInfo> staticMethods;

  const FieldInfo* FindField(std::string_view n) const;
  const FieldInfo* FindStaticField(std::string_view n) const;
  const StaticMethodInfo* FindStaticMethod(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  const RoutineInfo* FindRoutine(std::string_view n) const;
  bool IsA(std::string_view typeName) const;  // itself or a registered base
};

// Find returns null for an unknown type, while Ensure asserts. Use Ensure only where a missing
// registration is a programming error.
class TypeRegistry {
 public:
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  static std::vector<const TypeInfo*> All();
  // Registration, used by the macros below.
  static void AddPending(std::type_index type, std::string name, std::function<void(TypeInfo&)> build);
  static TypeInfo& Ensure(std::type_index type);  // builds a pending type on first use
  // Enum names, for reading "Semi" as well as 0.
  static void AddEnum(std::type_index type, std::string name, std::vector<std::pair<std::string, int>> values);
  static const std::vector<std::pair<std::string, int>>* EnumValues(std::type_index type);
};

// ---- field type traits --------------------------------------------------

// FieldTraits<T> (ReflectionFwd.h) has no definition for a type that cannot
// be a reflected field.

const FieldType* BoolFieldType();
const FieldType* IntFieldType();
const FieldType* Int64FieldType();
const FieldType* FloatFieldType();
const FieldType* DoubleFieldType();
const FieldType* StringFieldType();
const FieldType* Vec2FieldType();
const FieldType* Vec3FieldType();
const FieldType* Vec4FieldType();
const FieldType* QuatFieldType();
const FieldType* ColorFieldType();
const FieldType* EnumFieldType(std::type_index type, std::string name, size_t size);
const FieldType* StructFieldType(std::type_index type);

// RefFieldType and AssetFieldType: ReflectionFwd.h.

template <> struct FieldTraits<bool> { static const FieldType* Get() { return BoolFieldType(); } };
template <> struct FieldTraits<int> { static const FieldType* Get() { return IntFieldType(); } };
template <> struct FieldTraits<int64_t> { static const FieldType* Get() { return Int64FieldType(); } };
template <> struct FieldTraits<float> { static const FieldType* Get() { return FloatFieldType(); } };
template <> struct FieldTraits<double> { static const FieldType* Get() { return DoubleFieldType(); } };
template <> struct FieldTraits<std::string> { static const FieldType* Get() { return StringFieldType(); } };
template <> struct FieldTraits<Vec2> { static const FieldType* Get() { return Vec2FieldType(); } };
template <> struct FieldTraits<Vec3> { static const FieldType* Get() { return Vec3FieldType(); } };
template <> struct FieldTraits<Vec4> { static const FieldType* Get() { return Vec4FieldType(); } };
template <> struct FieldTraits<Quat> { static const FieldType* Get() { return QuatFieldType(); } };
template <> struct FieldTraits<Color> { static const FieldType* Get() { return ColorFieldType(); } };

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  // Works for enums without SNIPER_ENUM too; they are then read and written as integers.
  static const FieldType* Get() { return EnumFieldType(typeid(T), typeid(T).name(), sizeof(T)); }
};

Json RefPathJson(GameObject* go);

template <typename T>
struct FieldTraits<Ref<T>> {
  static const FieldType* Get() {
    static const FieldType* type = RefFieldType(
        "Ref",
        [](void* dst, GameObject* target, std::string& error) -> bool {
          auto* ref = static_cast<Ref<T>*>(dst);
          if (!target) {
            *ref = nullptr;
            return true;
          }
          if constexpr (std::is_same_v<T, GameObject>) {
            *ref = target;
          } else if constexpr (std::is_same_v<T, Transform>) {
            *ref = TransformOfGameObject(target);
          } else {
            T* c = target->template GetComponent<T>();
            if (!c) {
              error = "the object has no component of the field's type";
              return false;
            }
            *ref = c;
          }
          return true;
        },
        [](const void* src) -> GameObject* {
          const T* p = static_cast<const Ref<T>*>(src)->Get();
          if (!p) return nullptr;
          if constexpr (std::is_same_v<T, GameObject>) {
            return const_cast<GameObject*>(p);
          } else {
            return p->gameObject();
          }
        });
    return type;
  }
};

// A field holding an asset (std::shared_ptr to a type derived from Asset):
// platform/core/Assets.h.

const FieldType* VectorFieldType(const FieldType* element, size_t elementSize, std::function<size_t(const void*)> size,
                                 std::function<void(void*, size_t)> resize,
                                 std::function<void*(void*, size_t)> at);

template <typename T>
struct FieldTraits<std::vector<T>> {
  static const FieldType* Get() {
    // Asks for the element's converter first, so lists of lists and lists of structs work by
    // nesting. A list of bool does not compile, because the elements of std::vector<bool> have no
    // address to return.
    static const FieldType* type = VectorFieldType(
        FieldTraits<T>::Get(), sizeof(T), [](const void* v) { return static_cast<const std::vector<T>*>(v)->size(); },
        [](void* v, size_t n) { static_cast<std::vector<T>*>(v)->resize(n); },
        [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(v))[i]; });
    return type;
  }
};

template <typename T, typename = void>
struct IsReflectedStruct : std::false_type {};
// Chosen when T has a static ReflectStruct. Components declare Reflect instead, so they do not
// qualify as fields held by value.
template <typename T>
struct IsReflectedStruct<T, std::void_t<decltype(&T::ReflectStruct)>> : std::true_type {};

template <typename T>
struct FieldTraits<T, std::enable_if_t<IsReflectedStruct<T>::value>> {
  static const FieldType* Get() { return StructFieldType(typeid(T)); }
};

// ---- argument conversion for methods -------------------------------------

template <typename A>
struct ArgOf;
template <> struct ArgOf<bool> { static constexpr ArgKind kind = ArgKind::Bool; static bool From(const Json& j); };
template <> struct ArgOf<int> { static constexpr ArgKind kind = ArgKind::Int; static int From(const Json& j); };
template <> struct ArgOf<float> { static constexpr ArgKind kind = ArgKind::Float; static float From(const Json& j); };
template <> struct ArgOf<double> { static constexpr ArgKind kind = ArgKind::Float; static double From(const Json& j); };
template <> struct ArgOf<std::string> { static constexpr ArgKind kind = ArgKind::String; static std::string From(const Json& j); };
// Lets methods take their string by reference. From returns a temporary that lives until the call
// has ended, so the method must copy the text if it keeps it.
template <> struct ArgOf<const std::string&> : ArgOf<std::string> {};

// ---- builders ------------------------------------------------------------

template <typename C>
class TypeBuilder {
 public:
  // Keeps a reference, so the TypeInfo must outlive the builder; the registrars use one only
  // within a build.
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Appends in call order, and that order is kept in TypeInfo::fields. The lambda stores the
  // member pointer and applies it to whichever object is passed in.
  template <typename M>
  TypeBuilder& Field(const char* name, M C::*member) {
    info_.fields.push_back(FieldInfo{name, FieldTraits<M>::Get(), [member](void* o) -> void* {
                                       return &(static_cast<C*>(o)->*member);
                                     }});
    return *this;
  }

  template <typename R>
  TypeBuilder& Method(const char* name, R (C::*fn)()) {
    info_.methods.push_back(MethodInfo{name, ArgKind::None, [fn](void* o, const Json*) { (static_cast<C*>(o)->*fn)(); }});
    return *this;
  }
  template <typename R, typename A>
  TypeBuilder& Method(const char* name, R (C::*fn)(A)) {
    info_.methods.push_back(MethodInfo{name, ArgOf<A>::kind, [fn](void* o, const Json* arg) {
                                         static const Json empty;
                                         (static_cast<C*>(o)->*fn)(ArgOf<A>::From(arg ? *arg : empty));
                                       }});
    return *this;
  }
  // A static field, read and written through its address.
  template <typename M>
  TypeBuilder& StaticField(const char* name, M* address) {
    info_.staticFields.push_back(FieldInfo{name, FieldTraits<M>::Get(), [address](void*) -> void* { return address; }});
    return *this;
  }
  template <typename R>
  TypeBuilder& StaticMethod(const char* name, R (*fn)()) {
    info_.staticMethods.push_back(StaticMethodInfo{name, ArgKind::None, [fn](const Json*) { return ResultJson(fn); }});
    return *this;
  }
  template <typename R, typename A>
  TypeBuilder& StaticMethod(const char* name, R (*fn)(A)) {
    info_.staticMethods.push_back(StaticMethodInfo{name, ArgOf<A>::kind, [fn](const Json* arg) {
                                                     static const Json empty;
                                                     A a = ArgOf<A>::From(arg ? *arg : empty);
                                                     return ResultJson([&] { return fn(a); });
                                                   }});
    return *this;
  }
  // A routine also becomes a method of the same name that starts it.
  TypeBuilder& Coroutine(const char* name, sniper::Routine (C::*fn)()) {
    std::string n = name;
    info_.routines.push_back(RoutineInfo{n, [fn](void* o) { return (static_cast<C*>(o)->*fn)(); }});
    if constexpr (std::is_base_of_v<Behaviour, C>) {
      if (!info_.FindMethod(n)) {
        info_.methods.push_back(MethodInfo{n, ArgKind::None, [fn, n](void* o, const Json*) {
                                             C* self = static_cast<C*>(o);
                                             self->StartCoroutine(n, (self->*fn)());
                                           }});
      }
    }
    return *this;
  }
  // Inherits the registration of a registered base type.
  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, C>);
    const TypeInfo& base = TypeRegistry::Ensure(typeid(B));
    for (const FieldInfo& f : base.fields) {
      auto access = f.access;
      info_.fields.push_back(FieldInfo{f.name, f.type, [access](void* o) -> void* {
                                         return access(static_cast<B*>(static_cast<C*>(o)));
                                       }});
    }
    for (const MethodInfo& m : base.methods) {
      auto call = m.call;
      info_.methods.push_back(MethodInfo{m.name, m.arg, [call](void* o, const Json* a) {
                                           call(static_cast<B*>(static_cast<C*>(o)), a);
                                         }});
    }
    for (const RoutineInfo& r : base.routines) {
      auto make = r.make;
      info_.routines.push_back(RoutineInfo{r.name, [make](void* o) { return make(static_cast<B*>(static_cast<C*>(o))); }});
    }
    info_.baseNames.push_back(base.name);
    for (auto& n : base.baseNames) info_.baseNames.push_back(n);
    for (const FieldInfo& f : base.staticFields) info_.staticFields.push_back(f);
    for (const StaticMethodInfo& m : base.staticMethods) info_.staticMethods.push_back(m);
    return *this;
  }

 private:
  template <typename F>
  static Json ResultJson(F&& f) {
    using R = decltype(f());
    if constexpr (std::is_void_v<R>) {
      f();
      return nullptr;
    } else {
      return Json(f());
    }
  }

  TypeInfo& info_;
};

// Its constructor only queues the build, so it can run during static initialisation, before the
// registrations it depends on. The lambda copies just the reflect function pointer and so can
// outlive the constructor call.
template <typename C>
struct ComponentRegistrar {
  ComponentRegistrar(const char* name, void (*reflect)(TypeBuilder<C>&)) {
    TypeRegistry::AddPending(typeid(C), name, [reflect](TypeInfo& info) {
      info.isComponent = true;
      info.tickMask = TickMaskOf<C>();
      // Needs a default constructor. The object comes from plain new, so ownership passes to the
      // caller.
      info.create = [] { return static_cast<Behaviour*>(new C()); };
      info.self = [](Behaviour* b) -> void* { return static_cast<C*>(b); };
      TypeBuilder<C> b(info);
      reflect(b);
    });
  }
};

template <typename C>
struct StructRegistrar {
  StructRegistrar(const char* name, void (*reflect)(TypeBuilder<C>&)) {
    TypeRegistry::AddPending(typeid(C), name, [reflect](TypeInfo& info) {
      // The shared_ptr<void> still destroys the object as a C, because the deleter was fixed when
      // make_shared created it.
      info.createStruct = [] { return std::static_pointer_cast<void>(std::make_shared<C>()); };
      TypeBuilder<C> b(info);
      reflect(b);
    });
  }
};

// A class that is neither a component nor a field struct, registered only for
// its static fields and operations.
template <typename C>
struct StaticsRegistrar {
  StaticsRegistrar(const char* name, void (*reflect)(TypeBuilder<C>&)) {
    TypeRegistry::AddPending(typeid(C), name, [reflect](TypeInfo& info) {
      TypeBuilder<C> b(info);
      reflect(b);
    });
  }
};

template <typename E>
struct EnumRegistrar {
  // Enum names are stored at once, with no deferred build, since they depend on no other type.
  EnumRegistrar(const char* name, std::vector<std::pair<std::string, int>> values) {
    TypeRegistry::AddEnum(typeid(E), name, std::move(values));
  }
};

// Calls a registered method by name on a component. False when the type has
// no such method; a failure inside the method is logged and swallowed.
bool CallMethod(Behaviour* target, std::string_view method, const Json* arg = nullptr);
// Reads or writes a reflected field as JSON.
bool ReadField(Behaviour* target, std::string_view field, Json& out);

}  // namespace sniper

#define SNIPER_CONCAT_(a, b) a##b
#define SNIPER_CONCAT(a, b) SNIPER_CONCAT_(a, b)

// In the class:  static void Reflect(sniper::TypeBuilder<Name>& t);
// In its .cpp:   SNIPER_COMPONENT(Name)
#define SNIPER_COMPONENT(Type) \
  static ::sniper::ComponentRegistrar<Type> SNIPER_CONCAT(s_registrar_, __LINE__)(#Type, &Type::Reflect);
#define SNIPER_COMPONENT_NAMED(Type, Name) \
  static ::sniper::ComponentRegistrar<Type> SNIPER_CONCAT(s_registrar_, __LINE__)(Name, &Type::Reflect);
// Fields registered under their own names, each named once:
//   SNIPER_FIELDS(t, CharacterDamage, hitPoints, initialHitPoints);
// is t.Field("hitPoints", &CharacterDamage::hitPoints).Field("initialHitPoints", ...);
// up to 256 fields a call.
#define SNIPER_FIELDS(builder, Type, ...) builder __VA_OPT__(SNIPER_FIELDS_EXPAND(SNIPER_FIELDS_STEP(Type, __VA_ARGS__)))
#define SNIPER_FIELDS_STEP(Type, member, ...) \
  .Field(#member, &Type::member) __VA_OPT__(SNIPER_FIELDS_AGAIN SNIPER_FIELDS_PARENS(Type, __VA_ARGS__))
#define SNIPER_FIELDS_PARENS ()
#define SNIPER_FIELDS_AGAIN() SNIPER_FIELDS_STEP
#define SNIPER_FIELDS_EXPAND(...) SNIPER_FIELDS_EXPAND4(SNIPER_FIELDS_EXPAND4(SNIPER_FIELDS_EXPAND4(SNIPER_FIELDS_EXPAND4(__VA_ARGS__))))
#define SNIPER_FIELDS_EXPAND4(...) SNIPER_FIELDS_EXPAND3(SNIPER_FIELDS_EXPAND3(SNIPER_FIELDS_EXPAND3(SNIPER_FIELDS_EXPAND3(__VA_ARGS__))))
#define SNIPER_FIELDS_EXPAND3(...) SNIPER_FIELDS_EXPAND2(SNIPER_FIELDS_EXPAND2(SNIPER_FIELDS_EXPAND2(SNIPER_FIELDS_EXPAND2(__VA_ARGS__))))
#define SNIPER_FIELDS_EXPAND2(...) SNIPER_FIELDS_EXPAND1(SNIPER_FIELDS_EXPAND1(SNIPER_FIELDS_EXPAND1(SNIPER_FIELDS_EXPAND1(__VA_ARGS__))))
#define SNIPER_FIELDS_EXPAND1(...) __VA_ARGS__
// Structs: static void ReflectStruct(sniper::TypeBuilder<Name>& t);
#define SNIPER_STRUCT(Type, Name) \
  static ::sniper::StructRegistrar<Type> SNIPER_CONCAT(s_registrar_, __LINE__)(Name, &Type::ReflectStruct);
// Static state only: static void ReflectStatics(sniper::TypeBuilder<Name>& t);
#define SNIPER_STATICS(Type, Name) \
  static ::sniper::StaticsRegistrar<Type> SNIPER_CONCAT(s_registrar_, __LINE__)(Name, &Type::ReflectStatics);
#define SNIPER_ENUM(Type, Name, ...) \
  static ::sniper::EnumRegistrar<Type> SNIPER_CONCAT(s_registrar_, __LINE__)(Name, __VA_ARGS__);
