/*
 * Registers both mask components for reflection; neither has behaviour here, and Mask alone
 * exposes a field.
 */
#include "platform/core/Reflection.h"
#include "platform/ui/RectMask2D.h"

namespace sniper {

void RectMask2D::Reflect(TypeBuilder<RectMask2D>& t) {}
SNIPER_COMPONENT(RectMask2D)

void Mask::Reflect(TypeBuilder<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }
SNIPER_COMPONENT(Mask)

}  // namespace sniper
