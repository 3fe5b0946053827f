#pragma once
// A view into the scene. The camera looks along its object's +Z with +Y up
// and +X right (left-handed, like the world).
//
// Matrices: worldToCameraMatrix() maps world points into that left-handed
// view space (z = distance in front of the camera). projectionMatrix() maps
// view space straight to OpenGL clip space: x right, y up, depth z/w from -1
// at the near plane to +1 at the far plane, w = view z. GL's normalised
// device space is itself left-handed, so no axis is flipped on the way and
// the clockwise front faces of our meshes stay clockwise on screen: the
// back-end sets glFrontFace(GL_CW) and uses these matrices as they are.
//
// Screen points are pixels from the bottom-left of the screen, viewport
// points 0..1 of the camera's rect; the z of either is the distance along the
// camera's forward axis.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/render/Bounds.h"
#include "platform/render/Ray.h"

namespace sniper {

class RenderWorld;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;       // vertical, degrees
  float nearClipPlane = 0.3f;      // metres
  float farClipPlane = 1000.0f;    // metres
  float depth = 0.0f;              // draw order: lower first
  int cullingMask = -1;            // layer bits drawn
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
  bool orthographic = false;
  float orthographicSize = 5.0f;   // half the view height in metres
  Vec4 rect{0, 0, 1, 1};           // viewport x, y, width, height, 0..1 of the screen
  // Per-layer draw distance in metres; 0 uses farClipPlane. 32 entries.
  std::vector<float> layerCullDistances = std::vector<float>(32, 0.0f);
  bool layerCullSpherical = false;  // distance from the camera rather than depth along forward

  static void Reflect(TypeBuilder<Camera>& t);

  void OnEnable() override;
  void OnDisable() override;

  // The first enabled camera tagged "MainCamera" (in the order they were
  // enabled), or null.
  static Camera* main();
  // Enabled cameras, lowest depth first.
  static const std::vector<Camera*>& allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

  // Screen size in pixels, set by the back-end (1280 x 720 until then).
  static void SetScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();

  Vec4 pixelRect() const;  // x, y, width, height in pixels
  float pixelWidth() const { return pixelRect().z; }
  float pixelHeight() const { return pixelRect().w; }
  // Width over height of the pixel rect unless set.
  float aspect() const;
  void SetAspect(float value) { aspect_ = value; }
  void ResetAspect() { aspect_ = 0.0f; }

  Mat4 worldToCameraMatrix() const;
  Mat4 cameraToWorldMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // What maps world points to the screen, taken together with one look at
  // the screen size: for callers that place many points a frame.
  struct ScreenMapping {
    Vec4 pixelRect{0.0f};
    Mat4 worldToCamera{1.0f};
    Mat4 projection{1.0f};
  };
  ScreenMapping screenMapping() const;

  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  // From the near plane through the point.
  Ray ViewportPointToRay(const Vec3& viewport) const;
  Ray ScreenPointToRay(const Vec3& screen) const;

  // Draw distance for objects of a layer (its cull distance or the far plane).
  float CullDistance(int layer) const;
  // Frustum planes (a, b, c, d) with a·x + b·y + c·z + d >= 0 inside, normals
  // unit length: left, right, bottom, top, near, far.
  void FrustumPlanes(Vec4 out[6]) const;
  // Whether a world box touches the frustum and lies within the layer's distance.
  bool IsVisible(const Bounds& worldBounds, int layer) const;
  // The same with planes from FrustumPlanes, for many tests in a row.
  bool IsVisible(const Bounds& worldBounds, int layer, const Vec4 planes[6]) const;

 private:
  Vec4 PixelRectOf(int screenWidth, int screenHeight) const;
  float AspectFor(const Vec4& pixelRect) const;
  Mat4 ProjectionFor(float aspectRatio) const;

  float aspect_ = 0.0f;
  // The render world this camera listed itself in: it outlives the camera
  // (an engine's objects go before its systems), and the screen size is read
  // at every screen query.
  RenderWorld* world_ = nullptr;
};

}  // namespace sniper
