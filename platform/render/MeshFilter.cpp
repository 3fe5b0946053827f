/*
 * Registers the mesh component and exposes its mesh field to reflection.
 */
#include "platform/core/Reflection.h"
#include "platform/render/MeshFilter.h"

namespace sniper {

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) { t.Field("mesh", &MeshFilter::mesh); }
SNIPER_COMPONENT(MeshFilter)

}  // namespace sniper
