#include <gtest/gtest.h>

#include <string>

#include "RenderFixture.h"

namespace rendertest {
namespace {

using engine::Vec2;
using engine::Vec3;

struct SizeCase {
  float width;
  float height;
};

class CameraSizes : public SceneFixture, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(CameraSizes, EdgesFollowTheScreenAspectAroundTheCamera) {
  const SizeCase size = GetParam();
  engine.SetScreenSize({size.width, size.height});
  engine::Camera& camera = AddCamera({2.0f, -1.0f, -10.0f});
  // Half the height is 5 units, so half the width is 5 times the aspect: at 1280 x 720 that is
  // about 8.89, which puts the edges at x -6.89 and 10.89.
  const float halfWidth = 5.0f * size.width / size.height;
  const engine::ViewEdges edges = camera.Edges();
  EXPECT_NEAR(edges.top, 4.0f, 1e-5f);
  EXPECT_NEAR(edges.bottom, -6.0f, 1e-5f);
  EXPECT_NEAR(edges.left, 2.0f - halfWidth, 1e-4f);
  EXPECT_NEAR(edges.right, 2.0f + halfWidth, 1e-4f);
  EXPECT_NEAR(camera.PixelsPerUnit(), size.height / 10.0f, 1e-4f);

  // The screen's corners and centre are the view's corners and the camera's position.
  const Vec3 bottomLeft = camera.ScreenToWorld({0.0f, 0.0f});
  EXPECT_NEAR(bottomLeft.x, edges.left, 1e-4f);
  EXPECT_NEAR(bottomLeft.y, edges.bottom, 1e-4f);
  // The z that comes back is the camera's own plane, not 0.
  EXPECT_FLOAT_EQ(bottomLeft.z, -10.0f);
  const Vec2 centre = camera.WorldToScreen({2.0f, -1.0f, 7.0f});
  EXPECT_NEAR(centre.x, size.width / 2, 1e-3f);
  EXPECT_NEAR(centre.y, size.height / 2, 1e-3f);
  const Vec2 topRight = camera.WorldToScreen({edges.right, edges.top, 0.0f});
  EXPECT_NEAR(topRight.x, size.width, 1e-2f);
  EXPECT_NEAR(topRight.y, size.height, 1e-2f);
}

TEST_P(CameraSizes, ScreenAndWorldRoundTrip) {
  const SizeCase size = GetParam();
  engine.SetScreenSize({size.width, size.height});
  engine::Camera& camera = AddCamera({-3.5f, 0.25f, -10.0f});
  // At 800 x 600 the point (17, 611) lies above the top row, so this also shows that positions off
  // the screen are not clamped.
  for (const Vec2 screen : {Vec2{0, 0}, Vec2{17, 611}, Vec2{size.width, size.height},
                            Vec2{size.width * 0.3f, size.height * 0.9f}}) {
    const Vec2 back = camera.WorldToScreen(camera.ScreenToWorld(screen));
    EXPECT_NEAR(back.x, screen.x, 1e-2f);
    EXPECT_NEAR(back.y, screen.y, 1e-2f);
  }
  // Only x and y are compared: ScreenToWorld answers on the camera's plane, so the z of 0 does not
  // survive the trip.
  for (const Vec3 world : {Vec3{0, 0, 0}, Vec3{-8, 4.5f, 0}, Vec3{1.25f, -2, 0}}) {
    const Vec3 back = camera.ScreenToWorld(camera.WorldToScreen(world));
    EXPECT_NEAR(back.x, world.x, 1e-4f);
    EXPECT_NEAR(back.y, world.y, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(ThreeWindows, CameraSizes,
                         ::testing::Values(SizeCase{1280, 720}, SizeCase{1920, 1080},
                                           SizeCase{800, 600}),
                         [](const auto& info) {
                           return "Screen" + std::to_string(static_cast<int>(info.param.width)) +
                                  "x" + std::to_string(static_cast<int>(info.param.height));
                         });

using CameraTest = SceneFixture;

TEST_F(CameraTest, ReferenceScreenShowsTenUnitsTopToBottom) {
  // 720 pixels over 10 units: 72 pixels a unit.
  engine::Camera& camera = AddCamera();
  const Vec2 p = camera.WorldToScreen({1.0f, 1.0f, 0.0f});
  EXPECT_FLOAT_EQ(p.x, 712.0f);
  EXPECT_FLOAT_EQ(p.y, 432.0f);
  camera.orthographicSize = 2.5f;
  // Half the size doubles the scale to 144 pixels a unit: 640 + 144 = 784. No frame has to pass
  // before the new size counts.
  EXPECT_FLOAT_EQ(camera.WorldToScreen({1.0f, 0.0f, 0.0f}).x, 784.0f);
}

TEST_F(CameraTest, RayStartsOnTheCameraPlaneAndLooksAlongZ) {
  engine::Camera& camera = AddCamera({1.0f, 2.0f, -10.0f});
  const engine::Ray ray = camera.ScreenPointToRay({712.0f, 432.0f});
  EXPECT_NEAR(ray.origin.x, 2.0f, 1e-4f);
  EXPECT_NEAR(ray.origin.y, 3.0f, 1e-4f);
  EXPECT_FLOAT_EQ(ray.origin.z, -10.0f);
  EXPECT_EQ(ray.direction, (Vec3{0, 0, 1}));
  EXPECT_FLOAT_EQ(ray.PointAt(10.0f).z, 0.0f);
}

TEST_F(CameraTest, MainIsTheFirstActiveCameraMarkedMain) {
  EXPECT_EQ(engine::Camera::Main(engine), nullptr);
  engine::Camera& secondary = AddCamera();
  secondary.role = engine::CameraRole::Secondary;
  EXPECT_EQ(engine::Camera::Main(engine), nullptr);
  engine::Camera& first = AddCamera();
  engine::Camera& second = AddCamera();
  EXPECT_EQ(engine::Camera::Main(engine), &first);
  first.Object().SetActive(false);
  EXPECT_EQ(engine::Camera::Main(engine), &second);
  second.SetEnabled(false);
  EXPECT_EQ(engine::Camera::Main(engine), nullptr);
  // The second camera is still disabled here, so the first is chosen again as soon as its object
  // is active.
  first.Object().SetActive(true);
  EXPECT_EQ(engine::Camera::Main(engine), &first);
  first.Object().Destroy();
  engine.Step(1.0 / 60);
  EXPECT_EQ(engine::Camera::Main(engine), nullptr);
}

TEST_F(CameraTest, WithoutACameraTheDefaultViewIsCentredOnTheOrigin) {
  engine::Renderer& renderer = engine.Get<engine::Renderer>();
  const engine::OrthoView view = renderer.MainView();
  EXPECT_EQ(view.centre, (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(view.halfHeight, 5.0f);
  EXPECT_FLOAT_EQ(view.WorldToScreen({0, 5}).y, 720.0f);
}

TEST_F(CameraTest, NonPositiveSizeIsLoggedAndReadAsFive) {
  engine::LogCapture log;
  engine::SceneObject& object = scene->CreateObject("Odd Camera");
  // The object stays inactive until the bad size is set, so activation is the moment at which the
  // camera first meets it and logs.
  object.SetActive(false);
  auto& camera = object.AddComponent<engine::Camera>();
  camera.orthographicSize = 0.0f;
  object.SetActive(true);
  EXPECT_TRUE(log.Contains("non-positive orthographic size"));
  EXPECT_NEAR(camera.Edges().top, 5.0f, 1e-5f);
}

}  // namespace
}  // namespace rendertest
