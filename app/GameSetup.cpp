#include "app/GameSetup.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UISystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/fps/SmoothMouseLook.h"
#include "levels/LevelsController.h"
#include "platform/core/Reflection.h"
#include "save/SaveKeys.h"
#include "menus/GenericPopup.h"
#include "shop/ShopPopup.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdPopup.h"
#include "platform/services/MainThreadDispatcher.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"

namespace sniper {

void InstallServices(Engine& engine) {
  // Order matters only within a frame hook: input before UI events, physics
  // before audio and drawing.
  InputSystem::Get();
  UISystem::Get();
  PhysicsSystem::Get();
  AudioSystem::Get();
  // The shop sits below the menus: its messages reach the menu's popup here.
  ShopPopup::SetHandler([](const std::string& name, const std::string& heading, const std::string& description,
                           bool disable) {
    GenericPopup* popup = GenericPopup::instance;
    return popup && popup->ShowPopup(name, heading, description, disable);
  });
  // The ads sit below the menus too.
  AdPopup::SetHandler([](const std::string& name, const std::string& heading, const std::string& description,
                         bool disable) {
    GenericPopup* popup = GenericPopup::instance;
    return popup && popup->ShowPopup(name, heading, description, disable);
  });
  // Ad callbacks come from the network's worker and reach the game through the dispatcher.
  MainThreadDispatcher::Get();
  // A scene change is a long frame anyway: the save file's log is copied
  // back into it there, never in a frame of play.
  engine.scenes().AddLoadedListener([](const SceneInfo&) { PlayerPrefs::Store().CheckpointIfDue(); });
}

ScenarioHooks MakeScenarioHooks() {
  ScenarioHooks hooks;
  hooks.button = [](const std::string& name, bool down) { InputSystem::Get().SimulateButton(name, down); };
  hooks.axis = [](const std::string& name, float value) { InputSystem::Get().SimulateAxis(name, value); };
  hooks.click = [](GameObject* target) { return UISystem::Get().Click(target); };
  hooks.aim = [](const Vec3& point) {
    // Through the player's look, which would otherwise undo a turned camera.
    if (auto* look = GameObject::FindObjectOfType<SmoothMouseLook>()) {
      look->AimAt(point);
      return true;
    }
    Camera* cam = Camera::main();
    if (!cam) return false;
    cam->transform()->LookAt(point);
    return true;
  };
  // What a recording checks at its end: the mission's result and the cash.
  hooks.endState = [] {
    std::vector<Json> out;
    if (LevelsController::instence.Get()) {
      const std::string lc = TypeRegistry::Find(typeid(LevelsController))->name;
      out.push_back({{"static", lc}, {"field", "isLevelComplete"}, {"eq", LevelsController::isLevelComplete}});
      out.push_back({{"static", lc}, {"field", "isGameOver"}, {"eq", LevelsController::isGameOver}});
    }
    const IntKey cash = SaveKeys::PlayerTotalCash();
    if (cash.Exists()) out.push_back({{"pref", cash.key}, {"eq", {{"int", cash.Get()}}}});
    else out.push_back({{"pref_absent", cash.key}});
    return out;
  };
  return hooks;
}

}  // namespace sniper
