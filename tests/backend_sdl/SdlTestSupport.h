#pragma once
// A fresh engine with the windowed client on SDL's offscreen video driver
// (EGL, no X server), and helpers to build small scenes and read pixels.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlClient.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

// RGBA pixels, bottom row first (as GL reads them and screen points count).
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  Vec3 At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  Vec3 At(Vec2 screen) const { return At(static_cast<int>(screen.x), static_cast<int>(screen.y)); }
  template <typename Pred>
  int Count(int x0, int y0, int x1, int y1, Pred pred) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, width); ++x)
        if (pred(At(x, y))) ++n;
    return n;
  }
};

inline bool Near(const Vec3& a, const Vec3& b, float tol = 0.03f) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(tol))); }

class SdlFixture : public EngineFixture {
 protected:
  void SetUp() override {
    // The offscreen driver renders through EGL with no display server.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineFixture::SetUp();
    options.width = 640;
    options.height = 360;
    options.hidden = true;
    options.pace = false;
    options.audio = false;
    options.assetsDir = engine->assetsDir();
  }

  // Opens the client with `options`; false (and skipReason) without GL.
  bool Open() {
    client = SdlClient::Install(*engine, options, skipReason);
    if (client) client->SetKeepFrames(true);
    return client != nullptr;
  }

  // Runs frames and returns the last one's pixels.
  Pixels Render(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(frameStep);
    Pixels p;
    p.width = client->width();
    p.height = client->height();
    p.rgba = client->lastFrame();
    return p;
  }

  static Vec2 ScreenOf(const Vec3& world) {
    Vec3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  // A camera tagged MainCamera looking along +Z from `position`.
  Camera* MakeCamera(const Vec3& position, float fov = 60.0f) {
    GameObject* go = Make("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(position);
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = fov;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0, 1);
    return cam;
  }

  // Lit shaders show their colour as is: white ambient, no lights, no fog.
  void FlatLight() {
    auto* env = Make("Environment")->AddComponent<RenderSettings>();
    env->ambientLight = Color::White();
    env->ambientIntensity = 1.0f;
    env->fog = false;
  }

  MeshRenderer* MakeMesh(const std::string& name, const char* mesh, const Color& color, const Vec3& position,
                         const Vec3& scale = Vec3(1), const char* shader = "Unlit", int layer = 0) {
    GameObject* go = Make(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->mesh = Mesh::Builtin(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    auto m = Material::Create(shader);
    m->SetColor(color);
    r->SetSharedMaterial(m);
    return r;
  }

  ClientOptions options;
  SdlClient* client = nullptr;
  std::string skipReason;
};

#define OPEN_CLIENT_OR_SKIP() \
  do {                        \
    if (!Open()) GTEST_SKIP() << "no OpenGL 3.3 context under SDL's offscreen driver: " << skipReason; \
  } while (0)

}  // namespace sniper::test
