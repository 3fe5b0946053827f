/*
 * Keeps the list of quality levels, the current index and the anti-aliasing in effect, all stored
 * in the RenderWorld's quality state rather than in this class. SetQualityLevel is the central
 * path: it clamps the index, stores it, optionally applies anti-aliasing, then notifies listeners.
 * The increase and decrease calls go through it, and readers look values up through current().
 */
#include "platform/render/QualitySettings.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/render/RenderWorld.h"

namespace sniper {

// Rows are filled by position, so their order must match the fields of QualityLevel. The order of
// rows matters too: defaultLevel is 2, which picks "Medium" here.
const std::vector<QualityLevel>& QualitySettings::DefaultLevels() {
  using S = ShadowQuality;
  // name, pixel lights, shadows, shadow map, shadow distance, MSAA, texture limit,
  // LOD bias, soft particles, vsync, particle ray budget, render scale
  static const std::vector<QualityLevel> levels = {
      {"Very Low", 0, S::Disable, 256, 0.0f, 0, 1, 0.3f, false, 0, 4, 0.6f},
      {"Low", 0, S::Disable, 512, 20.0f, 0, 0, 0.4f, false, 0, 16, 0.75f},
      {"Medium", 1, S::HardOnly, 1024, 20.0f, 0, 0, 0.7f, false, 1, 64, 0.85f},
      {"High", 2, S::HardOnly, 2048, 40.0f, 2, 0, 1.0f, false, 1, 256, 1.0f},
      {"Very High", 3, S::All, 2048, 70.0f, 4, 0, 1.5f, true, 1, 1024, 1.0f},
      {"Ultra", 4, S::All, 4096, 150.0f, 8, 0, 2.0f, true, 1, 4096, 1.0f},
  };
  return levels;
}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
  SNIPER_ASSERT(!levels.empty(), "at least one quality level is needed");
  auto& q = RenderWorld::Get().quality();
  q.levels = std::move(levels);
  // A shorter list can leave the old index past its end: level 5 with three new levels becomes 2.
  // This must come before the lookup below, which indexes with it.
  q.level = Mathf::Clamp(q.level, 0, static_cast<int>(q.levels.size()) - 1);
  q.appliedAntiAliasing = q.levels[static_cast<size_t>(q.level)].antiAliasing;
}

const std::vector<QualityLevel>& QualitySettings::levels() { return RenderWorld::Get().quality().levels; }

std::vector<std::string> QualitySettings::names() {
  std::vector<std::string> out;
  for (const QualityLevel& l : levels()) out.push_back(l.name);
  return out;
}

int QualitySettings::GetQualityLevel() { return RenderWorld::Get().quality().level; }

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
  auto& q = RenderWorld::Get().quality();
  const int last = static_cast<int>(q.levels.size()) - 1;
  if (index < 0 || index > last) {
    Log::Warning(Str("QualitySettings: level ", index, " is outside 0..", last, ", clamped"));
    index = Mathf::Clamp(index, 0, last);
  }
  const int previous = q.level;
  q.level = index;
  // Applied before the early return, so a call with the unchanged level can still bring in
  // anti-aliasing that an earlier call left pending.
  if (applyExpensiveChanges) q.appliedAntiAliasing = q.levels[static_cast<size_t>(index)].antiAliasing;
  if (previous == index) return;
  // Copy: a listener may add or remove listeners.
  auto listeners = q.listeners;
  // Listeners get the clamped index. One removed during this loop is still called this time,
  // because the loop runs over the copy.
  for (auto& [id, fn] : listeners) fn(index);
}

void QualitySettings::IncreaseLevel(bool applyExpensiveChanges) {
  int level = GetQualityLevel();
  // At the top level nothing happens, which also avoids the out-of-range warning.
  if (level < count() - 1) SetQualityLevel(level + 1, applyExpensiveChanges);
}

void QualitySettings::DecreaseLevel(bool applyExpensiveChanges) {
  int level = GetQualityLevel();
  if (level > 0) SetQualityLevel(level - 1, applyExpensiveChanges);
}

const QualityLevel& QualitySettings::current() {
  auto& q = RenderWorld::Get().quality();
  // The reference points into the stored list, so don't hold it across SetLevels, which replaces
  // that list.
  return q.levels[static_cast<size_t>(q.level)];
}

int QualitySettings::antiAliasing() { return RenderWorld::Get().quality().appliedAntiAliasing; }

int QualitySettings::AddListener(std::function<void(int level)> listener) {
  auto& q = RenderWorld::Get().quality();
  // Ids come from a rising counter and not from list positions, so removing one listener leaves
  // the other ids valid.
  int id = q.nextListener++;
  q.listeners.emplace_back(id, std::move(listener));
  return id;
}

void QualitySettings::RemoveListener(int id) {
  // Find may return null, and then there is no list to remove from.
  RenderWorld* w = RenderWorld::Find();
  if (!w) return;
  auto& l = w->quality().listeners;
  for (auto it = l.begin(); it != l.end(); ++it)
    if (it->first == id) {
      // Erasing invalidates the iterator, so the loop must end here.
      l.erase(it);
      return;
    }
}

void QualitySettings::ReflectStatics(TypeBuilder<QualitySettings>& t) {
  t.StaticMethod("GetQualityLevel", &QualitySettings::GetQualityLevel)
      .StaticMethod("renderScale", &QualitySettings::renderScale)
      .StaticMethod("shadowResolution", &QualitySettings::shadowResolution)
      .StaticMethod("antiAliasing", &QualitySettings::antiAliasing);
}
SNIPER_STATICS(QualitySettings, "QualitySettings")

}  // namespace sniper
