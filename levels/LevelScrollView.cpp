#include "levels/LevelScrollView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

namespace sniper {

namespace {
// Bands of the strip's right edge, from the start of the strip (pages 0 and
// 1 in view) to its end (pages 4 and 5): a band holds x in (low, high].
struct Band {
  float low, high;
  bool pages[6];
};
constexpr float kNoLimit = 1e30f;
constexpr Band kBands[] = {
    {7000.0f, 8500.0f, {true, true, false, false, false, false}},   // the upper limit is open: x < 8500
    {5700.0f, 7000.0f, {true, true, true, false, false, false}},
    {4600.0f, 5700.0f, {false, true, true, true, false, false}},
    {3400.0f, 4600.0f, {false, false, true, true, true, false}},
    {2200.0f, 3400.0f, {false, false, false, true, true, true}},
    {1000.0f, 2200.0f, {false, false, false, false, true, true}},
    {-kNoLimit, 1000.0f, {false, false, false, false, false, true}},
};
}  // namespace

bool LevelScrollView::PagesFor(float x, bool (&active)[6]) {
  for (size_t b = 0; b < std::size(kBands); ++b) {
    const Band& band = kBands[b];
    const bool inside = b == 0 ? (x > band.low && x < band.high) : (x > band.low && x <= band.high);
    if (!inside) continue;
    for (int i = 0; i < 6; ++i) active[i] = band.pages[i];
    return true;
  }
  return false;
}

void LevelScrollView::Update() {
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return;
  bool active[6];
  if (!PagesFor(rect->offsetMax().x, active)) return;
  for (size_t i = 0; i < Panels.size() && i < 6; ++i) {
    GameObject* page = Panels[i].Get();
    if (page && page->activeSelf() != active[i]) page->SetActive(active[i]);
  }
}

void LevelScrollView::Reflect(TypeBuilder<LevelScrollView>& t) { SNIPER_FIELDS(t, LevelScrollView, Panels); }
SNIPER_COMPONENT(LevelScrollView)

}  // namespace sniper
