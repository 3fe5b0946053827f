/*
 * Checks how a camera maps between world, viewport and screen space, and how the main camera is
 * chosen. Each test builds its cameras through one helper, then compares projected points with
 * values worked out by hand or with the result of the inverse call. The expected pixels rest on a
 * 1280 by 720 screen, with y growing upwards and z holding the depth in world units. Two tests
 * change the static screen size midway, so their later numbers use the new size.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

class CameraTest : public EngineFixture {
 protected:
  // The default tag makes the camera a candidate for Camera::main(); a test that needs a camera
  // left out of that choice passes another tag.
  Camera* MakeCamera(const Vec3& pos, const Vec3& euler, const std::string& tag = "MainCamera") {
    GameObject* go = Make("Cam");
    go->SetTag(tag);
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<Camera>();
  }
};

void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, ScreenToWorldAndBackRoundTrips) {
  // The cameras cover no rotation, rotation about all three axes at once, and an orthographic view
  // straight down.
  struct Case {
    bool ortho;
    Vec3 pos, euler;
  } cameras[] = {{false, {0, 0, 0}, {0, 0, 0}}, {false, {3, 2, -5}, {20, 35, 10}}, {true, {1, 4, 0}, {90, 0, 0}}};
  const Vec3 screen[] = {{640, 360, 10}, {0, 0, 1}, {1279, 719, 250}, {100, 600, 0.5f}};
  for (const Case& c : cameras) {
    Camera* cam = MakeCamera(c.pos, c.euler);
    cam->orthographic = c.ortho;
    for (const Vec3& s : screen) {
      Vec3 world = cam->ScreenToWorldPoint(s);
      // The tolerance is 0.002 up to depth 1 and then grows with depth, reaching 0.5 at depth 250,
      // because float error in the world position grows with distance.
      ExpectNear(cam->WorldToScreenPoint(world), s, 2e-3f * std::max(1.0f, s.z));
      // The picking ray through that pixel passes through the same point.
      Ray ray = cam->ScreenPointToRay(s);
      Vec3 toPoint = world - ray.origin;
      // A point practically at the ray's origin has no usable direction to normalise, so the
      // comparison is left out there.
      if (glm::length(toPoint) > 1e-3f) {
        EXPECT_NEAR(glm::dot(Vector3::Normalized(toPoint), ray.direction), 1.0f, 1e-4f);
      }
    }
    // Removed at once, so the next case does not run beside this camera.
    Object::DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraTest, PointAheadIsAtScreenCentreAndBehindHasNegativeDepth) {
  Camera* cam = MakeCamera({0, 1, 0}, {0, 90, 0});  // looking along +X
  Vec3 ahead = cam->WorldToScreenPoint({10, 1, 0});
  ExpectNear(ahead, {640, 360, 10}, 1e-3f);
  // Turned 90 degrees right, the camera's right is world -Z.
  EXPECT_GT(cam->WorldToScreenPoint({10, 1, -2}).x, 640.0f);
  EXPECT_GT(cam->WorldToScreenPoint({10, 3, 0}).y, 360.0f);
  EXPECT_LT(cam->WorldToViewportPoint({-10, 1, 0}).z, 0.0f);
}

TEST_F(CameraTest, NarrowerFieldOfViewEnlargesTheObject) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  auto projectedHeight = [&] {
    // Projects the two ends of an upright segment 1 unit long at depth 10, so the difference is
    // its height in pixels.
    return cam->WorldToScreenPoint({0, 0.5f, 10}).y - cam->WorldToScreenPoint({0, -0.5f, 10}).y;
  };
  cam->fieldOfView = 60;
  float wide = projectedHeight();
  // The field of view is the full vertical angle: at depth 10 the view is 2 * 10 * tan(30°) =
  // 11.55 units high, so one unit takes 720 / 11.55 = 62.4 pixels.
  EXPECT_NEAR(wide, 720.0f * 1.0f / (2 * 10 * std::tan(30 * Mathf::Deg2Rad)), 0.05f);
  cam->fieldOfView = 15;
  float zoomed = projectedHeight();
  // Size follows the tangent of the half angle, not the angle: going from 60 to 15 degrees
  // enlarges by 0.577 / 0.132 = 4.39, not by 4.
  EXPECT_NEAR(zoomed / wide, std::tan(30 * Mathf::Deg2Rad) / std::tan(7.5f * Mathf::Deg2Rad), 1e-3f);
}

TEST_F(CameraTest, ProjectionGivesGlClipDepthAndFollowsScreenSize) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam->nearClipPlane = 0.5f;
  cam->farClipPlane = 200;
  Mat4 p = cam->projectionMatrix();
  // The camera sits unrotated at the origin, so these world points can go straight into the
  // projection, which takes +Z as forward. Dividing by w must give -1 at the near plane and 1 at
  // the far plane.
  Vec4 nearPt = p * Vec4(0, 0, 0.5f, 1), farPt = p * Vec4(0, 0, 200, 1);
  EXPECT_NEAR(nearPt.z / nearPt.w, -1.0f, 1e-4f);
  EXPECT_NEAR(farPt.z / farPt.w, 1.0f, 1e-3f);
  EXPECT_NEAR(cam->aspect(), 1280.0f / 720.0f, 1e-5f);

  Camera::SetScreenSize(800, 800);
  EXPECT_NEAR(cam->aspect(), 1.0f, 1e-6f);
  cam->rect = {0.5f, 0, 0.5f, 1};
  // The rect holds x, y, width and height as fractions of the screen: the right half of 800 pixels
  // starts at 400 and is 400 wide, which puts its centre at x = 600.
  EXPECT_EQ(cam->pixelRect(), Vec4(400, 0, 400, 800));
  ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {600, 400, 5}, 1e-3f);
}

TEST_F(CameraTest, ScreenMappingIsWhatTheSeparateQueriesGive) {
  Camera* cam = MakeCamera({1, 2, -3}, {10, 40, 0});
  struct Case {
    Vec4 rect;
    float aspect;  // 0: from the pixel rect
    bool orthographic;
  };
  const Case cases[] = {{{0, 0, 1, 1}, 0, false}, {{0.5f, 0.25f, 0.5f, 0.5f}, 0, false},
                        {{0, 0, 1, 1}, 2.5f, false}, {{0.2f, 0, 0.6f, 1}, 0, true}};
  for (const Case& c : cases) {
    cam->rect = c.rect;
    // One camera runs through all cases, so the 2.5 set by the third must be cleared or it would
    // carry over into the fourth.
    if (c.aspect > 0) cam->SetAspect(c.aspect);
    else cam->ResetAspect();
    cam->orthographic = c.orthographic;
    const Camera::ScreenMapping m = cam->screenMapping();
    // These comparisons are exact, so the combined query has to reach its values by the same
    // arithmetic as the separate ones.
    EXPECT_EQ(m.pixelRect, cam->pixelRect());
    EXPECT_EQ(m.worldToCamera, cam->worldToCameraMatrix());
    EXPECT_EQ(m.projection, cam->projectionMatrix());
  }
  Camera::SetScreenSize(640, 480);
  // The last case's rect is still set: 0.2 * 640 = 128 and 0.6 * 640 = 384. A mapping kept from
  // the old screen size would fail here.
  EXPECT_EQ(cam->screenMapping().pixelRect, Vec4(128, 0, 384, 480));
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
  Camera* other = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
  Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
  other->depth = 5;
  first->depth = 1;
  second->depth = -1;
  // The list is ordered by rising depth, yet main() ignores depth: second has the lowest, but
  // first was enabled earlier.
  EXPECT_EQ(Camera::main(), first);
  const auto& all = Camera::allCameras();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], second);
  EXPECT_EQ(all[2], other);

  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  first->SetEnabled(true);  // enabled again: now after `second`
  EXPECT_EQ(Camera::main(), second);
  Object::Destroy(second->gameObject());
  // Destroy takes effect with the frame, so the camera lists are checked after one has run.
  Frames(1);
  EXPECT_EQ(Camera::main(), first);
  EXPECT_EQ(Camera::allCamerasCount(), 2);
}

}  // namespace
}  // namespace sniper::test
