#pragma once
// Values held by the preference store and the record of one write, which
// listeners (the scenario runner, debug tools) receive after every change.
#include <cstdint>
#include <string>
#include <variant>

namespace sniper {

// A stored value: a 32-bit int, a 32-bit float or a string.
using PrefValue = std::variant<std::int32_t, float, std::string>;

enum class PrefWriteKind { Int, Float, String, Delete, DeleteAll, Flush };

const char* PrefWriteKindName(PrefWriteKind kind);

struct PrefWrite {
  PrefWriteKind kind = PrefWriteKind::Int;
  std::string key;           // empty for DeleteAll and Flush
  std::int32_t intValue = 0;  // set for Int
  float floatValue = 0.0f;    // set for Float
  std::string stringValue;    // set for String
  bool flushOk = true;        // Flush only: false when the commit failed and the changes stay pending

  bool operator==(const PrefWrite&) const = default;
};

}  // namespace sniper
