#pragma once
// Puts the engine's services in place for a run and wires the scenario
// runner to them.
#include "platform/backend/headless/ScenarioRunner.h"

namespace sniper {

class Engine;

void InstallServices(Engine& engine);
ScenarioHooks MakeScenarioHooks();

}  // namespace sniper
