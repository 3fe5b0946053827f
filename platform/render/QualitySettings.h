#pragma once
// Graphics quality levels: a named list of settings the back-end reads every
// frame. The current level belongs to the running engine (each engine starts
// at defaultLevel). SetQualityLevel without the expensive changes leaves
// anti-aliasing as it was until a later call applies them, since changing it
// means rebuilding the back-end's render targets.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ReflectionFwd.h"

namespace sniper {

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };

struct QualityLevel {
  std::string name;
  int pixelLightCount = 1;         // per-pixel lights besides the main directional one
  ShadowQuality shadows = ShadowQuality::HardOnly;
  int shadowResolution = 1024;     // texels per side of the shadow map
  float shadowDistance = 40.0f;    // metres
  int antiAliasing = 0;            // MSAA samples: 0, 2, 4 or 8
  int masterTextureLimit = 0;      // 0 full size, 1 half, 2 quarter
  float lodBias = 1.0f;
  bool softParticles = false;
  int vSyncCount = 1;
  int particleRaycastBudget = 256;
  float renderScale = 1.0f;        // fraction of the screen resolution rendered
};

class QualitySettings {
 public:
  static constexpr int defaultLevel = 2;

  // "Very Low", "Low", "Medium", "High", "Very High", "Ultra".
  static const std::vector<QualityLevel>& DefaultLevels();
  // Replaces the list (engine configuration); the current level is clamped to it.
  static void SetLevels(std::vector<QualityLevel> levels);
  static const std::vector<QualityLevel>& levels();
  static std::vector<std::string> names();
  static int count() { return static_cast<int>(levels().size()); }

  static int GetQualityLevel();
  // Out-of-range levels are clamped (and logged). Listeners hear every change of level.
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  static void IncreaseLevel(bool applyExpensiveChanges = false);
  static void DecreaseLevel(bool applyExpensiveChanges = false);

  static const QualityLevel& current();
  // The anti-aliasing in effect, which may lag the current level (see above).
  static int antiAliasing();
  static float shadowDistance() { return current().shadowDistance; }
  static ShadowQuality shadows() { return current().shadows; }
  static int pixelLightCount() { return current().pixelLightCount; }
  static float lodBias() { return current().lodBias; }

  // Called with the new level after it changed. Returns an id for removal.
  static int AddListener(std::function<void(int level)> listener);
  static void RemoveListener(int id);

  // What the back-end renders with at the current level (scenarios check these).
  static float renderScale() { return current().renderScale; }
  static int shadowResolution() { return current().shadowResolution; }
  static void ReflectStatics(TypeBuilder<QualitySettings>& t);
};

}  // namespace sniper
