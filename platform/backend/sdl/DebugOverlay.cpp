/*
 * Draws a debug overlay with Dear ImGui over the game's window: a panel of frame figures and a
 * tree of the scene's objects with an inspector for the one clicked. Init must succeed first;
 * until then, and while the overlay is hidden, ProcessEvent and Draw do nothing. Draw walks the
 * engine's roots through ObjectTree, which stores a clicked object in selected_, and Inspector
 * then shows that object in the same frame. Component values reach the panel as JSON from
 * InspectComponent, rebuilt on every frame the inspector is drawn.
 */
#include "platform/backend/sdl/DebugOverlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace sniper {

Json InspectComponent(Behaviour* c) {
  Json out;
  const TypeInfo* info = c->typeInfo();
  out["type"] = info ? info->name : c->TypeName();
  out["enabled"] = c->enabled();
  Json fields = Json::object();
  if (info) {
    // Field accessors take the pointer that info->self yields, which need not equal the Behaviour
    // pointer; without that hook the component's own address is used.
    void* self = info->self ? info->self(c) : static_cast<void*>(c);
    for (const FieldInfo& f : info->fields) {
      try {
        // A field whose type has no writer shows as "?". The try sits inside the loop so that one
        // throwing field shows its error text and the rest are still read.
        fields[f.name] = f.type && f.type->write ? f.type->write(f.access(self)) : Json("?");
      } catch (const std::exception& e) {
        fields[f.name] = std::string("<") + e.what() + ">";
      }
    }
  }
  out["fields"] = std::move(fields);
  return out;
}

DebugOverlay::~DebugOverlay() {
  // ready_ is set only at the end of a successful Init, and a failed one has already destroyed its
  // context. The two backends go before the context they use.
  if (!ready_) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DebugOverlay::Init(SDL_Window* window, void* glContext, std::string& error) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game or the tests
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "the debug overlay could not start";
    ImGui::DestroyContext();
    return false;
  }
  ready_ = true;
  return true;
}

// True means ImGui wants this mouse or keyboard event for itself. It is passed on to ImGui before
// the want flags are read; other event types always return false.
bool DebugOverlay::ProcessEvent(const SDL_Event& e) {
  if (!ready_ || !visible_) return false;
  ImGui_ImplSDL2_ProcessEvent(&e);
  const ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void DebugOverlay::ObjectTree(GameObject* go) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  // A leaf still reports itself open and pushes a level, so it needs the TreePop below too.
  if (!go->transform()->firstChild()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.Get() == go) flags |= ImGuiTreeNodeFlags_Selected;
  if (!go->activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
  const bool open = ImGui::TreeNodeEx(static_cast<void*>(go), flags, "%s", go->name().c_str());
  if (!go->activeInHierarchy()) ImGui::PopStyleColor();
  if (ImGui::IsItemClicked()) selected_ = go;
  if (open) {
    for (Transform* c = go->transform()->firstChild(); c; c = c->nextSibling()) ObjectTree(c->gameObject());
    ImGui::TreePop();
  }
}

void DebugOverlay::Inspector(GameObject* go) {
  ImGui::Text("%s", go->Path().c_str());
  bool active = go->activeSelf();
  // Works on the live object, but only in the frame the box is clicked. It shows the object's own
  // flag, so a child of an inactive parent can be ticked yet grey in the tree.
  if (ImGui::Checkbox("active", &active)) go->SetActive(active);
  ImGui::Text("tag %s  layer %d", go->tag().c_str(), go->layer());
  const Transform* t = go->transform();
  const Vec3 p = t->localPosition(), r = t->localEulerAngles(), s = t->localScale();
  ImGui::Text("position %.3f %.3f %.3f", p.x, p.y, p.z);
  ImGui::Text("rotation %.1f %.1f %.1f", r.x, r.y, r.z);
  ImGui::Text("scale    %.3f %.3f %.3f", s.x, s.y, s.z);
  for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c)) {
    Json j = InspectComponent(c);
    // ImGui hides what follows "##" but keeps it in the ID, so two components of one type fold
    // separately.
    const std::string label = j["type"].get<std::string>() + "##" + std::to_string(reinterpret_cast<uintptr_t>(c));
    if (ImGui::CollapsingHeader(label.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      for (auto& [name, value] : j["fields"].items()) {
        std::string text = DataFile::Dump(value);
        // Keeps long values from flooding the panel: a 450-byte dump shows its first 200 bytes
        // plus the dots.
        if (text.size() > 200) text = text.substr(0, 200) + "...";
        ImGui::TextWrapped("%s: %s", name.c_str(), text.c_str());
      }
    }
  }
}

void DebugOverlay::Draw(const OverlayStats& stats) {
  if (!ready_ || !visible_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();

  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.75f);
  ImGui::Begin("Frame", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
  const double ms = stats.frameSeconds * 1000.0;
  // A frame of 0.02 s reads "20.00 ms (50 fps)"; a zero length prints 0 fps instead of dividing by
  // it.
  ImGui::Text("%.2f ms  (%.0f fps)", ms, stats.frameSeconds > 0 ? 1.0 / stats.frameSeconds : 0.0);
  ImGui::Text("draw calls %d (UI %d)", stats.drawCalls, stats.uiDrawCalls);
  ImGui::Text("triangles %d", stats.triangles);
  ImGui::Text("cameras %d  culled %d  shadow casters %d", stats.cameras, stats.culled, stats.shadowCasters);
  ImGui::Text("%d x %d", stats.width, stats.height);
  ImGui::End();

  ImGui::SetNextWindowPos(ImVec2(10, 140), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(420, 520), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.85f);
  ImGui::Begin("Objects");
  if (Engine* engine = Engine::Current()) {
    if (ImGui::BeginChild("tree", ImVec2(0, 200), true)) {
      for (GameObject* root : engine->roots())
        if (root && !root->isPendingDestroy()) ObjectTree(root);
    }
    // ImGui needs EndChild and End even when their Begin returned false, so both stay outside the
    // conditions.
    ImGui::EndChild();
    if (GameObject* go = selected_.Get()) Inspector(go);
  }
  ImGui::End();

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace sniper
