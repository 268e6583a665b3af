#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Engine.h"
#include "engine/core/Pointer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics3d/BoxCollider3D.h"
#include "engine/physics3d/Rigidbody3D.h"
#include "engine/render/Camera.h"
#include "game/dragdrop/DragDrop.h"

namespace gametest {
namespace {

using engine::BoxCollider3D;
using engine::BoxCollider3DDef;
using engine::Rigidbody3D;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// One frame is one fixed step, so every frame moves the bodies exactly once.
constexpr double FRAME = 0.02;
constexpr int PICK_LAYER = game::DragDrop::PICK_LAYER;
// The surfaces' tops are at y = 0; the crate (1 unit) rests with its centre at y = 0.5.
constexpr float REST_Y = 0.5f;

// A small 3D scene seen by the main camera from z = -10: a crate with DragDrop, over a marked
// surface ("car_overlap") at x = 0 and a plain one ("ground") at x = 10.
class DragDropWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Scenes().Registry().Register("Drag", [](engine::Scene&) {});
    scene = engine.Scenes().LoadSceneNow("Drag");
    ASSERT_NE(scene, nullptr);
    SceneObject& cameraObject = scene->CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    camera = &cameraObject.AddComponent<engine::Camera>();
    markedSurface = &MakeSurface("car_overlap", 0.0f);
    MakeSurface("ground", 10.0f);
  }

  SceneObject& MakeSurface(const std::string& name, float x) {
    SceneObject& surface = scene->CreateObject(name);
    surface.GetTransform().SetPosition({x, -0.5f, 0.0f});
    surface.AddComponent<BoxCollider3D>(BoxCollider3DDef{.size = {6.0f, 1.0f, 6.0f}});
    return surface;
  }

  game::DragDrop& MakeCrate(Vec3 position, int layer = PICK_LAYER) {
    SceneObject& object = scene->CreateObject("Crate");
    object.layer = layer;
    object.GetTransform().SetPosition(position);
    crateBody = &object.AddComponent<Rigidbody3D>();
    object.AddComponent<BoxCollider3D>();
    crate = &object;
    auto& drag = object.AddComponent<game::DragDrop>();
    drag.dragAction = game::DragDrop::Action::From([this](game::DragDrop&) { ++drags; });
    drag.dropAction = game::DragDrop::Action::From([this](game::DragDrop&) { ++drops; });
    return drag;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine.Step(FRAME);
  }
  // Long enough for a dropped crate to land and come to rest.
  void Settle() { Frames(100); }

  Vec2 ScreenPointOf(Vec3 world) const { return camera->WorldToScreen(world); }
  Vec3 CratePosition() const { return crate->GetTransform().Position(); }

  void Press(Vec2 at) {
    engine.GetPointer().Press(at);
    Frames(1);
  }
  void MoveTo(Vec2 at) {
    engine.GetPointer().Move(at);
    Frames(1);
  }
  void Release(Vec2 at) {
    engine.GetPointer().Release(at);
    Frames(1);
  }

  engine::Engine engine;
  engine::Scene* scene = nullptr;
  engine::Camera* camera = nullptr;
  SceneObject* markedSurface = nullptr;
  SceneObject* crate = nullptr;
  Rigidbody3D* crateBody = nullptr;
  int drags = 0;
  int drops = 0;
};

TEST_F(DragDropWorld, CrateRestingOnTheMarkedSurfaceAfterFallingIsNoticed) {
  game::DragDrop& drag = MakeCrate({0.0f, 3.0f, 0.0f});
  Frames(1);
  EXPECT_FALSE(drag.isOnCar());
  Settle();
  EXPECT_NEAR(CratePosition().y, REST_Y, 0.05f);
  EXPECT_TRUE(drag.isOnCar());
}

TEST_F(DragDropWorld, PressOnTheCratePicksItUpAndEachHeldFramePullsItTowardsThePointer) {
  MakeCrate({0.0f, REST_Y, 0.0f});
  Settle();
  const Vec3 start = CratePosition();
  Press(ScreenPointOf(start));
  EXPECT_FALSE(crateBody->UseGravity());
  EXPECT_EQ(drags, 0);

  // The pointer 2 units to the right of the crate: 2 units per second to the right, none in depth.
  MoveTo(ScreenPointOf(start + Vec3{2.0f, 0.0f, 0.0f}));
  const Vec3 velocity = crateBody->Velocity();
  EXPECT_NEAR(velocity.x, 2.0f, 1e-3f);
  EXPECT_NEAR(velocity.y, 0.0f, 1e-3f);
  EXPECT_EQ(velocity.z, 0.0f);
  EXPECT_EQ(drags, 1);

  // Held still, the crate keeps closing in on the pointer, above the surface and at its depth.
  const Vec3 target = start + Vec3{2.0f, 1.0f, 0.0f};
  engine.GetPointer().Move(ScreenPointOf(target));
  Frames(150);
  EXPECT_NEAR(CratePosition().x, target.x, 0.1f);
  EXPECT_NEAR(CratePosition().y, target.y, 0.1f);
  EXPECT_NEAR(CratePosition().z, start.z, 1e-3f);
  EXPECT_EQ(drags, 151);
  EXPECT_EQ(drops, 0);
}

TEST_F(DragDropWorld, ReleaseAfterADragRestoresGravityAndRunsTheDropOnce) {
  MakeCrate({0.0f, REST_Y, 0.0f});
  Settle();
  const Vec2 at = ScreenPointOf(CratePosition());
  Press(at);
  MoveTo(at + Vec2{0.0f, 100.0f});
  Release(at + Vec2{0.0f, 100.0f});
  EXPECT_TRUE(crateBody->UseGravity());
  EXPECT_EQ(drops, 1);
  const int dragsBeforeRelease = drags;

  // Free again: the pointer no longer pulls it, and it falls back onto the surface.
  engine.GetPointer().Move(at + Vec2{300.0f, 0.0f});
  Settle();
  EXPECT_EQ(drags, dragsBeforeRelease);
  EXPECT_EQ(drops, 1);
  EXPECT_NEAR(CratePosition().y, REST_Y, 0.05f);
}

TEST_F(DragDropWorld, ReleaseWithoutADragRunsNothing) {
  MakeCrate({0.0f, REST_Y, 0.0f});
  Settle();
  const Vec2 away = ScreenPointOf(CratePosition() + Vec3{-4.0f, 3.0f, 0.0f});
  Press(away);
  Release(away);
  EXPECT_TRUE(crateBody->UseGravity());
  EXPECT_EQ(drags, 0);
  EXPECT_EQ(drops, 0);
}

// A press only picks the crate up when the first thing its ray meets on the pick layer is the
// crate itself.
struct PickCase {
  const char* name;
  int crateLayer;
  bool shieldInFront;
  int shieldLayer;
  bool picked;
};

void PrintTo(const PickCase& c, std::ostream* out) {
  *out << c.name;
}

class PickCases : public DragDropWorld, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickCases, PressStartsADragOnlyWhenTheRayMeetsTheCrateFirst) {
  const PickCase& c = GetParam();
  MakeCrate({0.0f, REST_Y, 0.0f}, c.crateLayer);
  if (c.shieldInFront) {
    SceneObject& shield = scene->CreateObject("Shield");
    shield.layer = c.shieldLayer;
    shield.GetTransform().SetPosition({0.0f, REST_Y, -3.0f});
    shield.AddComponent<BoxCollider3D>();
  }
  Settle();
  const Vec3 start = CratePosition();
  Press(ScreenPointOf(start));
  MoveTo(ScreenPointOf(start + Vec3{2.0f, 0.0f, 0.0f}));
  EXPECT_EQ(!crateBody->UseGravity(), c.picked);
  EXPECT_EQ(drags, c.picked ? 1 : 0);
  EXPECT_NEAR(crateBody->Velocity().x, c.picked ? 2.0f : 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PickCases,
    ::testing::Values(PickCase{"CrateOnThePickLayer", PICK_LAYER, false, 0, true},
                      PickCase{"CrateOffThePickLayer", 0, false, 0, false},
                      PickCase{"ShieldOnThePickLayerInFront", PICK_LAYER, true, PICK_LAYER, false},
                      PickCase{"ShieldOffThePickLayerInFront", PICK_LAYER, true, 0, true}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

TEST_F(DragDropWorld, RestingOverAnUnmarkedSurfaceKeepsTheNoticeAndMovingClearsIt) {
  game::DragDrop& drag = MakeCrate({0.0f, REST_Y, 0.0f});
  Settle();
  ASSERT_TRUE(drag.isOnCar());

  // The surface under the resting crate loses its mark: the notice stays as it was.
  markedSurface->SetName("car");
  Frames(10);
  EXPECT_TRUE(drag.isOnCar());

  // Moving faster than the rest speed clears it.
  crateBody->SetVelocity({0.0f, 3.0f, 0.0f});
  Frames(1);
  EXPECT_FALSE(drag.isOnCar());

  // Landing again on the unmarked surface does not bring it back; once marked again it does.
  Settle();
  EXPECT_NEAR(CratePosition().y, REST_Y, 0.05f);
  EXPECT_FALSE(drag.isOnCar());
  markedSurface->SetName("car_overlap");
  Frames(1);
  EXPECT_TRUE(drag.isOnCar());
}

TEST_F(DragDropWorld, CrateDroppedOntoThePlainSurfaceIsNotOnTheMarkedOne) {
  game::DragDrop& drag = MakeCrate({10.0f, 3.0f, 0.0f});
  Settle();
  EXPECT_NEAR(CratePosition().y, REST_Y, 0.05f);
  EXPECT_FALSE(drag.isOnCar());
}

TEST_F(DragDropWorld, CrateWithoutABodyIgnoresThePointer) {
  SceneObject& object = scene->CreateObject("Loose");
  object.layer = PICK_LAYER;
  object.GetTransform().SetPosition({0.0f, REST_Y, 0.0f});
  object.AddComponent<BoxCollider3D>();
  auto& drag = object.AddComponent<game::DragDrop>();
  drag.dropAction = game::DragDrop::Action::From([this](game::DragDrop&) { ++drops; });
  const Vec2 at = ScreenPointOf({0.0f, REST_Y, 0.0f});
  Press(at);
  MoveTo(at + Vec2{50.0f, 0.0f});
  Release(at + Vec2{50.0f, 0.0f});
  EXPECT_EQ(drops, 0);
  EXPECT_FALSE(drag.isOnCar());
}

}  // namespace
}  // namespace gametest
