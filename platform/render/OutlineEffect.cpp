#include "platform/render/OutlineEffect.h"

#include <algorithm>

#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderWorld.h"

namespace sniper {

namespace {
constexpr float kReferenceViewHeight = 720.0f;  // pixels: `width` is given at this height
constexpr float kMaxWidth = 16.0f;              // pixels, at the reference height
}  // namespace

void OutlineEffect::Reflect(TypeBuilder<OutlineEffect>& t) { SNIPER_FIELDS(t, OutlineEffect, width); }
SNIPER_COMPONENT(OutlineEffect)

float OutlineEffect::PixelWidth(int viewHeight) const {
  const float w = std::clamp(width, 0.0f, kMaxWidth);
  return w * static_cast<float>(std::max(viewHeight, 1)) / kReferenceViewHeight;
}

const OutlineEffect* OutlineEffect::Of(const Camera* camera) {
  if (!camera) return nullptr;
  const OutlineEffect* effect = camera->gameObject()->GetComponent<OutlineEffect>();
  return effect && effect->isActiveAndEnabled() ? effect : nullptr;
}

void OutlineEffect::Gather(const CameraView& view, std::vector<OutlineDraw>& out) {
  out.clear();
  const OutlineEffect* effect = Of(view.camera);
  if (!effect || effect->width <= 0.0f) return;
  // Items of one renderer come one after another more often than not: look
  // the covering outline up once per run of them.
  const Renderer* last = nullptr;
  const Outline* covering = nullptr;
  for (const DrawItem& item : view.items) {
    if (item.queue >= RenderQueue::FirstTransparent) continue;  // glass and smoke get no line
    if (item.renderer->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
    if (item.renderer != last) {
      last = item.renderer;
      covering = Outline::Covering(item.renderer->gameObject());
    }
    if (!covering) continue;
    out.push_back({&item, covering->color});
  }
}

}  // namespace sniper
