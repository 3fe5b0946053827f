/*
 * Turns a camera's settings and transform into matrices, point conversions, picking rays and
 * visibility tests. Points go from world to viewport, where 0 to 1 spans the camera's rect, then
 * to screen pixels, and back the same way; z carries the depth along the view direction
 * throughout. Screen size, the main camera and the camera list come from RenderWorld, which
 * cameras join on enable and leave on disable.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/render/RenderWorld.h"

namespace sniper {

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("rect", &Camera::rect)
      .Field("layerCullDistances", &Camera::layerCullDistances)
      .Field("layerCullSpherical", &Camera::layerCullSpherical)
      .Method("ResetAspect", &Camera::ResetAspect);
}
SNIPER_COMPONENT(Camera)
SNIPER_ENUM(CameraClearFlags, "CameraClearFlags", {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}})

void Camera::OnEnable() {
  world_ = &RenderWorld::Get();
  world_->Add(this);
}

void Camera::OnDisable() {
  if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

Camera* Camera::main() { return RenderWorld::Get().mainCamera(); }

const std::vector<Camera*>& Camera::allCameras() { return RenderWorld::Get().cameras(); }

void Camera::SetScreenSize(int width, int height) { RenderWorld::Get().SetScreenSize(width, height); }
int Camera::screenWidth() { return RenderWorld::Get().screenWidth(); }
int Camera::screenHeight() { return RenderWorld::Get().screenHeight(); }

Vec4 Camera::PixelRectOf(int screenWidth, int screenHeight) const {
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  Vec4 r = glm::clamp(rect, Vec4(0.0f), Vec4(1.0f));
  float x0 = r.x * w, y0 = r.y * h;
  // The far edges are clamped as well, so the rect never leaves the screen: (0.5, 0, 1, 1) on 800
  // by 600 gives x 400 and width 400, not 800.
  float x1 = std::min(r.x + r.z, 1.0f) * w, y1 = std::min(r.y + r.w, 1.0f) * h;
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec4 Camera::pixelRect() const {
  const RenderWorld& world = world_ ? *world_ : RenderWorld::Get();
  return PixelRectOf(world.screenWidth(), world.screenHeight());
}

float Camera::AspectFor(const Vec4& r) const {
  // A positive aspect_ overrides the shape of the rect. A rect without height gives 1 instead of a
  // division by zero.
  if (aspect_ > 0.0f) return aspect_;
  return r.w > 0.0f ? r.z / r.w : 1.0f;
}

float Camera::aspect() const { return aspect_ > 0.0f ? aspect_ : AspectFor(pixelRect()); }

Mat4 Camera::cameraToWorldMatrix() const {
  const Transform* t = transform();
  // The object's scale is left out, which keeps this a pure turn and move; worldToCameraMatrix
  // relies on that to invert it cheaply.
  return glm::translate(Mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // The conjugate undoes a unit rotation. The move is undone first, then the turn, the reverse of
  // cameraToWorldMatrix.
  Mat4 r = glm::mat4_cast(glm::conjugate(t->rotation()));
  return r * glm::translate(Mat4(1.0f), -t->position());
}

Mat4 Camera::ProjectionFor(float aspectRatio) const {
  // A near plane of 0 becomes 0.0001, and a far plane at or before it is pushed just beyond, so
  // that the depth range does not collapse.
  float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    // orthographicSize is half the height: 5 at an aspect of 2 shows 20 by 10 units.
    float h = orthographicSize, w = h * aspectRatio;
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  float fov = Mathf::Clamp(fieldOfView, 1e-3f, 179.0f) * Mathf::Deg2Rad;
  // Left-handed, with clip depth from -w to w. The near plane in FrustumPlanes, r3 + r2, depends
  // on this range.
  return glm::perspectiveLH_NO(fov, aspectRatio, n, f);
}

Mat4 Camera::projectionMatrix() const { return ProjectionFor(aspect()); }

Camera::ScreenMapping Camera::screenMapping() const {
  ScreenMapping m;
  m.pixelRect = pixelRect();
  m.worldToCamera = worldToCameraMatrix();
  // The aspect comes from the rect just stored, so the rect and the projection in one mapping
  // agree.
  m.projection = ProjectionFor(AspectFor(m.pixelRect));
  return m;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec4 v = worldToCameraMatrix() * Vec4(world, 1.0f);
  Vec4 clip = projectionMatrix() * v;
  float w = clip.w;
  // Points level with the camera have a w near zero. Keeping its sign keeps points just behind the
  // camera on the negative side.
  if (std::fabs(w) < 1e-6f) w = w < 0.0f ? -1e-6f : 1e-6f;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, v.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const {
  Vec4 r = pixelRect();
  return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
  Vec4 r = pixelRect();
  return {r.z > 0 ? (screen.x - r.x) / r.z : 0.0f, r.w > 0 ? (screen.y - r.y) / r.w : 0.0f, screen.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  float z = viewport.z;
  // In perspective the half-height grows with depth: a 90 degree view at z 10 reaches 10 up, so
  // with an aspect of 2 the viewport point (1, 0.5) lands at (20, 0, 10) in camera space.
  float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * z;
  float halfW = halfH * aspect();
  Vec3 local((viewport.x * 2.0f - 1.0f) * halfW, (viewport.y * 2.0f - 1.0f) * halfH, z);
  return Vec3(cameraToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
  // Rays start on the near plane. Orthographic ones run parallel to the view direction,
  // perspective ones fan out from the camera's position.
  Vec3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  if (orthographic) return Ray(origin, transform()->forward());
  return Ray(origin, origin - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

float Camera::CullDistance(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layerCullDistances.size()) return farClipPlane;
  float d = layerCullDistances[static_cast<size_t>(layer)];
  // An entry can only shorten the range: with a far plane of 1000, 200 gives 200, while 0 or 2000
  // gives 1000.
  return d > 0.0f ? std::min(d, farClipPlane) : farClipPlane;
}

void Camera::FrustumPlanes(Vec4 out[6]) const {
  Mat4 m = viewProjectionMatrix();
  // glm stores columns first, so a row is gathered across the four columns.
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // A visible point has x, y and z between -w and w, and each bound gives one plane facing inward:
  // left, right, bottom, top, near, far.
  out[0] = r3 + r0;
  out[1] = r3 - r0;
  out[2] = r3 + r1;
  out[3] = r3 - r1;
  out[4] = r3 + r2;
  out[5] = r3 - r2;
  for (int i = 0; i < 6; ++i) {
    float len = glm::length(Vec3(out[i]));
    // Unit normals make a plane's result a distance in world units.
    if (len > 0.0f) out[i] /= len;
  }
}

bool Camera::IsVisible(const Bounds& b, int layer) const {
  Vec4 planes[6];
  FrustumPlanes(planes);
  return IsVisible(b, layer, planes);
}

bool Camera::IsVisible(const Bounds& b, int layer, const Vec4 planes[6]) const {
  for (int i = 0; i < 6; ++i) {
    const Vec4& p = planes[i];
    Vec3 n(p);
    // The box is out only if even its corner farthest along the normal lies behind the plane:
    // centre at -3 with a half-size of 2 gives -1. A box near a frustum corner may pass while out
    // of view.
    if (glm::dot(n, b.center) + p.w + glm::dot(glm::abs(n), b.extents) < 0.0f) return false;
  }
  float limit = CullDistance(layer);
  if (limit >= farClipPlane) return true;  // the far plane already decided
  const Transform* t = transform();
  Vec3 pos = t->position();
  if (layerCullSpherical) {
    // Distance to the nearest point of the box, which is 0 when the camera is inside it.
    Vec3 closest = glm::clamp(pos, b.min(), b.max());
    return glm::length(closest - pos) <= limit;
  }
  Vec3 fwd = t->forward();
  // Here the limit is a flat depth along the view: a box centred 10 ahead that reaches 2 towards
  // the camera counts as 8, however far it is to the side.
  float nearest = glm::dot(fwd, b.center - pos) - glm::dot(glm::abs(fwd), b.extents);
  return nearest <= limit;
}

}  // namespace sniper
