/*
 * Maps a write kind to its enumerator's name for log text; a value outside the enum leaves the
 * switch and gives "?".
 */
#include "platform/store/PrefWrite.h"

namespace sniper {

const char* PrefWriteKindName(PrefWriteKind kind) {
  switch (kind) {
    case PrefWriteKind::Int: return "Int";
    case PrefWriteKind::Float: return "Float";
    case PrefWriteKind::String: return "String";
    case PrefWriteKind::Delete: return "Delete";
    case PrefWriteKind::DeleteAll: return "DeleteAll";
    case PrefWriteKind::Flush: return "Flush";
  }
  return "?";
}

}  // namespace sniper
