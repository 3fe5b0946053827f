#pragma once
// What a header needs to take part in reflection without the type registry
// or the JSON library: the builder a `Reflect` hook receives, the field-kind
// traits a header may specialise for a type of its own, and the JSON type by
// name for declarations. The .cpp that registers fields includes
// platform/core/Reflection.h.
//
//   class CharacterDamage : public Behaviour {
//     static void Reflect(TypeBuilder<CharacterDamage>& t);  // in the .cpp
//   };
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace sniper {

using Json = nlohmann::json;

class GameObject;
struct FieldType;
struct TypeInfo;

template <typename C>
class TypeBuilder;

// How a C++ type reads and writes as a field; specialised per field kind.
template <typename T, typename = void>
struct FieldTraits;

enum class ArgKind { None, Bool, Int, Float, String, Object };

// Field kinds a header can build for a type of its own.
// References to scene objects resolve after the whole file is built; `target`
// gives the object a field refers to, for writing it back.
using RefAssign = bool (*)(void* dst, GameObject* target, std::string& error);
using RefTarget = GameObject* (*)(const void* src);
const FieldType* RefFieldType(std::string name, RefAssign assign, RefTarget target);
// Assets load at once through the asset loaders; `path` gives the path of the
// asset a field holds (null for none).
using AssetAssign = bool (*)(void* dst, const std::string& path, std::string& error);
using AssetPath = const std::string* (*)(const void* src);
const FieldType* AssetFieldType(std::string name, AssetAssign assign, AssetPath path);

}  // namespace sniper
