#pragma once
// The F3 debug overlay (Dear ImGui): frame time, draw calls and the object
// tree with every component's reflected fields shown as JSON.
#include <SDL.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Behaviour;
class GameObject;

struct OverlayStats {
  double frameSeconds = 0;  // smoothed real frame time
  int drawCalls = 0;        // world and UI
  int uiDrawCalls = 0;
  int triangles = 0;
  int cameras = 0;
  int culled = 0;
  int shadowCasters = 0;
  int width = 0, height = 0;
};

// {"type": name, "enabled": bool, "fields": {name: value, ...}}, values as
// scene files write them.
Json InspectComponent(Behaviour* component);

class DebugOverlay {
 public:
  DebugOverlay() = default;
  ~DebugOverlay();
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;

  bool Init(SDL_Window* window, void* glContext, std::string& error);
  // True when the overlay takes the event (the game should not see it).
  bool ProcessEvent(const SDL_Event& e);
  void Toggle() { visible_ = !visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool visible() const { return visible_; }
  void Draw(const OverlayStats& stats);

 private:
  void ObjectTree(GameObject* go);
  void Inspector(GameObject* go);

  bool ready_ = false;
  bool visible_ = false;
  Ref<GameObject> selected_;
};

}  // namespace sniper
