/*
 * Finds the renderer once in Start and moves its main texture on every update; without a renderer,
 * updates do nothing.
 */
#include "levels/BillboardMove.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace sniper {

void BillboardMove::Start() {
  rend = GetComponent<Renderer>();
  if (!rend) Log::Warning("BillboardMove on '" + gameObject()->Path() + "': no Renderer to scroll");
}

// The offset comes from the total time, not from a running sum: at speed 0.5, 10 seconds give 5
// widths at any frame rate.
void BillboardMove::Update() {
  Renderer* r = rend;
  if (!r) return;
  // Its own material: boards sharing one must not scroll each other.
  r->material()->SetMainTextureOffset(Vec2(Time::time() * scrollSpeed, 0.0f));
}

void BillboardMove::Reflect(TypeBuilder<BillboardMove>& t) { SNIPER_FIELDS(t, BillboardMove, scrollSpeed); }

SNIPER_COMPONENT(BillboardMove)

}  // namespace sniper
