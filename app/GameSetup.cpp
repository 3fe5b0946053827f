#include "app/GameSetup.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace sniper {

void InstallServices(Engine& engine) { (void)engine; }

ScenarioHooks MakeScenarioHooks() {
  ScenarioHooks hooks;
  return hooks;
}

}  // namespace sniper
