#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics3d/BoxCollider3D.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody3D.h"

namespace enginetest {
namespace {

using engine::BoxCollider3D;
using engine::BoxCollider3DDef;
using engine::Physics3DWorld;
using engine::RaycastHit;
using engine::Rigidbody3D;
using engine::Rigidbody3DDef;
using engine::SceneObject;
using engine::Vec3;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr double kFixedStep = 0.02;

class Physics3DFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Scenes().Registry().Register("T", [](engine::Scene&) {});
    scene = engine.Scenes().LoadSceneNow("T");
    ASSERT_NE(scene, nullptr);
  }

  SceneObject& MakeBox(const std::string& name, Vec3 position, int layer = 0,
                       Vec3 size = {1.0f, 1.0f, 1.0f}) {
    SceneObject& o = scene->CreateObject(name);
    o.layer = layer;
    o.GetTransform().SetPosition(position);
    o.AddComponent<BoxCollider3D>(BoxCollider3DDef{.size = size});
    return o;
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i)
      engine.Step(kFixedStep);
  }

  Physics3DWorld& World() { return engine.Get<Physics3DWorld>(); }

  engine::Engine engine;
  engine::Scene* scene = nullptr;
};

// --- Ray casts: the first hit among the layers asked for, within the length asked for.
//
// Along +x from the origin: "a" at x = 5, "b" at x = 10 (a child collider of a kinematic body
// whose own object is on layer 0), "c" at x = 15; every box is 1 unit wide, so their near faces
// are at 4.5, 9.5 and 14.5.

struct RayCase {
  const char* name;
  int layerA, layerB, layerC;
  Vec3 direction;
  float maxDistance;
  int mask;
  const char* expectedObject;  // nullptr: no hit
  float expectedDistance;
};

void PrintTo(const RayCase& c, std::ostream* out) {
  *out << c.name;
}

class RaycastCases : public Physics3DFixture, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCases, FirstHitHonoursMaskAndLength) {
  const RayCase& c = GetParam();
  MakeBox("a", {5.0f, 0.0f, 0.0f}, c.layerA);
  SceneObject& bBody = scene->CreateObject("bBody");
  bBody.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  auto& body = bBody.AddComponent<Rigidbody3D>(Rigidbody3DDef{.isKinematic = true});
  SceneObject& b = bBody.CreateChild("b");
  b.layer = c.layerB;
  b.AddComponent<BoxCollider3D>();
  MakeBox("c", {15.0f, 0.0f, 0.0f}, c.layerC);

  RaycastHit hit;
  bool found = World().Raycast({0.0f, 0.0f, 0.0f}, c.direction, hit, c.maxDistance, c.mask);
  if (!c.expectedObject) {
    EXPECT_FALSE(found) << "hit " << (hit.object ? hit.object->Name() : "?");
    return;
  }
  ASSERT_TRUE(found);
  ASSERT_NE(hit.object, nullptr);
  EXPECT_EQ(hit.object->Name(), c.expectedObject);
  EXPECT_EQ(hit.collider, hit.object->GetComponent<BoxCollider3D>());
  EXPECT_EQ(hit.rigidbody, std::string(c.expectedObject) == "b" ? &body : nullptr);
  EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
  EXPECT_NEAR(hit.point.x, c.expectedDistance, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
}

constexpr int kDefault = Physics3DWorld::DefaultRaycastLayers;
constexpr Vec3 kPlusX{1.0f, 0.0f, 0.0f};

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastCases,
    ::testing::Values(
        RayCase{"DefaultMaskHitsNearest", 0, 0, 0, kPlusX, kInfinity, kDefault, "a", 4.5f},
        RayCase{
            "DirectionNeedNotBeUnit", 0, 0, 0, {3.0f, 0.0f, 0.0f}, kInfinity, kDefault, "a", 4.5f},
        RayCase{"DefaultMaskSkipsIgnoreRaycastLayer", 2, 0, 0, kPlusX, kInfinity, kDefault, "b",
                9.5f},
        RayCase{"DefaultMaskSkipsAllIgnored", 2, 2, 2, kPlusX, kInfinity, kDefault, nullptr, 0},
        RayCase{"IgnoreRaycastLayerWhenAskedFor", 2, 0, 0, kPlusX, kInfinity, 1 << 2, "a", 4.5f},
        RayCase{"MaskPicksChildColliderLayer", 0, 3, 0, kPlusX, kInfinity, 1 << 3, "b", 9.5f},
        RayCase{"MaskOfTwoLayersTakesNearer", 0, 3, 5, kPlusX, kInfinity, (1 << 3) | (1 << 5), "b",
                9.5f},
        RayCase{"FarthestOnlyLayer", 0, 0, 7, kPlusX, kInfinity, 1 << 7, "c", 14.5f},
        RayCase{"Layer31", 0, 0, 31, kPlusX, kInfinity, INT_MIN, "c", 14.5f},
        RayCase{"EmptyMaskHitsNothing", 0, 0, 0, kPlusX, kInfinity, 0, nullptr, 0},
        RayCase{"TooShort", 0, 0, 0, kPlusX, 4.4f, kDefault, nullptr, 0},
        RayCase{"JustLongEnough", 0, 0, 0, kPlusX, 4.6f, kDefault, "a", 4.5f},
        RayCase{"MaskedTargetBeyondLength", 0, 3, 0, kPlusX, 9.0f, 1 << 3, nullptr, 0},
        RayCase{"WrongDirection", 0, 0, 0, {-1.0f, 0.0f, 0.0f}, kInfinity, kDefault, nullptr, 0},
        RayCase{"PassesBeside", 0, 0, 0, {1.0f, 0.2f, 0.0f}, kInfinity, kDefault, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics3DFixture, RayFindsCollidersAtTheirNewPlaceAfterATransformMove) {
  SceneObject& a = MakeBox("a", {5.0f, 0.0f, 0.0f});
  SceneObject& kinematic = MakeBox("k", {0.0f, 8.0f, 0.0f});
  kinematic.AddComponent<Rigidbody3D>(Rigidbody3DDef{.isKinematic = true});
  Steps(2);

  a.GetTransform().SetPosition({0.0f, 0.0f, 7.0f});
  kinematic.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
  RaycastHit hit;
  ASSERT_TRUE(World().Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit));
  EXPECT_EQ(hit.object, &kinematic);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  ASSERT_TRUE(World().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit));
  EXPECT_EQ(hit.object, &a);
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

  a.SetActive(false);
  EXPECT_FALSE(World().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit));
}

TEST_F(Physics3DFixture, RayHonoursScaleAndCenter) {
  SceneObject& wide = scene->CreateObject("wide");
  wide.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  wide.GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
  wide.AddComponent<BoxCollider3D>(
      BoxCollider3DDef{.size = {1.0f, 1.0f, 1.0f}, .center = {-1.0f, 0.0f, 0.0f}});
  // Centre at 10 - 2 = 8, half width 1: the near face is at 7.
  RaycastHit hit;
  ASSERT_TRUE(World().Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit));
  EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
}

TEST_F(Physics3DFixture, ABoxTurnedUnderAMirroredParentLiesTheMirroredWay) {
  // A long thin box reaching 4 units along its x axis, turned 30 degrees about z under a parent
  // mirrored in x: it reaches up and to the left, where the mirror shows it.
  SceneObject& mirror = scene->CreateObject("mirror");
  mirror.GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
  SceneObject& beam = mirror.CreateChild("beam");
  beam.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
  beam.AddComponent<BoxCollider3D>(
      BoxCollider3DDef{.size = {4.0f, 0.2f, 0.2f}, .center = {2.0f, 0.0f, 0.0f}});
  const float c = std::cos(30.0f * 3.14159265f / 180.0f);
  const float s = std::sin(30.0f * 3.14159265f / 180.0f);
  RaycastHit hit;
  // Down through the point 3 units along the mirrored direction...
  EXPECT_TRUE(World().Raycast({-3.0f * c, 3.0f * s, 5.0f}, {0.0f, 0.0f, -1.0f}, hit));
  EXPECT_EQ(hit.object, &beam);
  // ...but not through the unmirrored one.
  EXPECT_FALSE(World().Raycast({3.0f * c, 3.0f * s, 5.0f}, {0.0f, 0.0f, -1.0f}, hit));
}

TEST_F(Physics3DFixture, UnusableRayIsLoggedAndMisses) {
  MakeBox("a", {5.0f, 0.0f, 0.0f});
  engine::LogCapture log;
  RaycastHit hit;
  EXPECT_FALSE(World().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, hit));
  EXPECT_FALSE(World().Raycast({NAN, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit));
  EXPECT_EQ(log.Count("Raycast needs"), 2u);
  EXPECT_EQ(hit.collider, nullptr);
}

// --- Bodies: gravity, the gravity switch, velocity, kinematic flag, and resting on a surface.

TEST_F(Physics3DFixture, DynamicBodyFallsAndGravitySwitchStopsIt) {
  SceneObject& falling = MakeBox("falling", {0.0f, 0.0f, 0.0f});
  auto& body = falling.AddComponent<Rigidbody3D>();
  SceneObject& floating = MakeBox("floating", {5.0f, 0.0f, 0.0f});
  auto& floater = floating.AddComponent<Rigidbody3D>(Rigidbody3DDef{.useGravity = false});
  floater.SetVelocity({2.0f, 0.0f, 0.0f});

  Steps(50);
  const float t = 1.0f;
  const float g = 9.81f;
  // Semi-implicit Euler runs below the exact curve by g t dt / 2.
  EXPECT_NEAR(falling.GetTransform().Position().y, -0.5f * g * t * t, g * t * 0.01f + 2e-3f);
  EXPECT_NEAR(body.Velocity().y, -g * t, 1e-3f);
  EXPECT_NEAR(floating.GetTransform().Position().x, 7.0f, 1e-3f);
  EXPECT_NEAR(floating.GetTransform().Position().y, 0.0f, 1e-5f);

  // Switched on, gravity takes hold; switched off again, the body keeps its velocity.
  floater.SetUseGravity(true);
  Steps(25);
  EXPECT_NEAR(floater.Velocity().y, -g * 0.5f, 1e-3f);
  floater.SetUseGravity(false);
  Steps(25);
  EXPECT_NEAR(floater.Velocity().y, -g * 0.5f, 1e-3f);
  EXPECT_NEAR(floater.Velocity().x, 2.0f, 1e-3f);
}

TEST_F(Physics3DFixture, KinematicBodyIgnoresGravityAndFollowsItsTransform) {
  SceneObject& lift = MakeBox("lift", {0.0f, 0.0f, 0.0f});
  auto& body = lift.AddComponent<Rigidbody3D>(Rigidbody3DDef{.isKinematic = true});
  Steps(25);
  EXPECT_FLOAT_EQ(lift.GetTransform().Position().y, 0.0f);
  lift.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
  Steps(5);
  EXPECT_FLOAT_EQ(lift.GetTransform().Position().y, 2.0f);

  body.SetKinematic(false);
  Steps(25);
  EXPECT_LT(lift.GetTransform().Position().y, 1.0f);
}

TEST_F(Physics3DFixture, BodyComesToRestOnASurfaceFoundByARayDown) {
  MakeBox("overlapCar", {0.0f, -0.5f, 0.0f}, 0, {10.0f, 1.0f, 10.0f});
  SceneObject& crate = MakeBox("crate", {0.0f, 2.0f, 0.0f}, 3);
  auto& body = crate.AddComponent<Rigidbody3D>();
  Steps(150);
  EXPECT_LE(body.Velocity().Length(), 0.1f);
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);

  // Cast down from the crate's centre; its own layer is left out, the way a script skips itself.
  RaycastHit hit;
  ASSERT_TRUE(
      World().Raycast(crate.GetTransform().Position(), {0.0f, -1.0f, 0.0f}, hit, 10.0f, ~(1 << 3)));
  EXPECT_EQ(hit.object->Name(), "overlapCar");
  EXPECT_NEAR(hit.distance, 0.5f, 0.05f);
}

}  // namespace
TEST_F(Physics3DFixture, LockedAxesKeepABodyInItsPlaneAndUprightAfterAGlancingBlow) {
  // A crate dropped on the corner of a block would tumble and slide off in depth; with its
  // depth and its turns about x and y locked it stays in the x-y plane and turns only about z.
  MakeBox("block", {0.0f, -0.5f, 0.0f}, 0, {1.0f, 1.0f, 1.0f});
  SceneObject& crate = MakeBox("crate", {0.8f, 1.0f, 0.7f});
  auto& body = crate.AddComponent<Rigidbody3D>(
      Rigidbody3DDef{.linearFactor = {1.0f, 1.0f, 0.0f}, .angularFactor = {0.0f, 0.0f, 1.0f}});
  Steps(100);
  EXPECT_FLOAT_EQ(crate.GetTransform().Position().z, 0.7f);
  EXPECT_FLOAT_EQ(body.Velocity().z, 0.0f);
  const engine::Vec3 euler = crate.GetTransform().EulerAngles();
  EXPECT_NEAR(std::remainder(euler.x, 360.0f), 0.0f, 0.01f);
  EXPECT_NEAR(std::remainder(euler.y, 360.0f), 0.0f, 0.01f);
  EXPECT_GT(std::abs(std::remainder(euler.z, 360.0f)), 1.0f) << "it tipped over the corner";
}

}  // namespace enginetest
