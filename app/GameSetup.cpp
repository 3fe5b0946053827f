#include "app/GameSetup.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#ifdef HAVE_SNIPER_AUDIO
#include "platform/audio/AudioSystem.h"
#endif
#ifdef HAVE_SNIPER_INPUT
#include "platform/input/InputSystem.h"
#endif
#ifdef HAVE_SNIPER_UI
#include "platform/ui/UISystem.h"
#endif
#ifdef HAVE_SNIPER_PHYSICS
#include "platform/physics/PhysicsSystem.h"
#endif
#ifdef HAVE_SNIPER_RENDER
#include "platform/render/Camera.h"
#endif
#ifdef HAVE_SNIPER_FPS
#include "platform/fps/SmoothMouseLook.h"
#endif
#ifdef HAVE_SNIPER_LEVELS
#include "levels/LevelsController.h"
#include "platform/core/Reflection.h"
#endif
#ifdef HAVE_SNIPER_SAVE
#include "save/SaveKeys.h"
#endif
#if defined(HAVE_SNIPER_SHOP) && defined(HAVE_SNIPER_MENUS)
#include "menus/GenericPopup.h"
#include "shop/ShopPopup.h"
#endif

namespace sniper {

void InstallServices(Engine& engine) {
  // Order matters only within a frame hook: input before UI events, physics
  // before audio and drawing.
#ifdef HAVE_SNIPER_INPUT
  InputSystem::Get();
#endif
#ifdef HAVE_SNIPER_UI
  UISystem::Get();
#endif
#ifdef HAVE_SNIPER_PHYSICS
  PhysicsSystem::Get();
#endif
#ifdef HAVE_SNIPER_AUDIO
  AudioSystem::Get();
#endif
#if defined(HAVE_SNIPER_SHOP) && defined(HAVE_SNIPER_MENUS)
  // The shop sits below the menus: its messages reach the menu's popup here.
  ShopPopup::SetHandler([](const std::string& name, const std::string& heading, const std::string& description,
                           bool disable) {
    GenericPopup* popup = GenericPopup::instance;
    return popup && popup->ShowPopup(name, heading, description, disable);
  });
#endif
  (void)engine;
}

ScenarioHooks MakeScenarioHooks() {
  ScenarioHooks hooks;
#ifdef HAVE_SNIPER_INPUT
  hooks.button = [](const std::string& name, bool down) { InputSystem::Get().SimulateButton(name, down); };
  hooks.axis = [](const std::string& name, float value) { InputSystem::Get().SimulateAxis(name, value); };
#endif
#ifdef HAVE_SNIPER_UI
  hooks.click = [](GameObject* target) { return UISystem::Get().Click(target); };
#endif
#ifdef HAVE_SNIPER_RENDER
  hooks.aim = [](const Vec3& point) {
#ifdef HAVE_SNIPER_FPS
    // Through the player's look, which would otherwise undo a turned camera.
    if (auto* look = GameObject::FindObjectOfType<SmoothMouseLook>()) {
      look->AimAt(point);
      return true;
    }
#endif
    Camera* cam = Camera::main();
    if (!cam) return false;
    cam->transform()->LookAt(point);
    return true;
  };
#endif
  // What a recording checks at its end: the mission's result and the cash.
  hooks.endState = [] {
    std::vector<Json> out;
#ifdef HAVE_SNIPER_LEVELS
    if (LevelsController::instence.Get()) {
      const std::string lc = TypeRegistry::Find(typeid(LevelsController))->name;
      out.push_back({{"static", lc}, {"field", "isLevelComplete"}, {"eq", LevelsController::isLevelComplete}});
      out.push_back({{"static", lc}, {"field", "isGameOver"}, {"eq", LevelsController::isGameOver}});
    }
#endif
#ifdef HAVE_SNIPER_SAVE
    const IntKey cash = SaveKeys::PlayerTotalCash();
    if (cash.Exists()) out.push_back({{"pref", cash.key}, {"eq", {{"int", cash.Get()}}}});
    else out.push_back({{"pref_absent", cash.key}});
#endif
    return out;
  };
  return hooks;
}

}  // namespace sniper
