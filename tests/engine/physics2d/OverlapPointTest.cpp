#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Physics2DFixture.h"

namespace enginetest {
namespace {

using engine::BoxCollider2D;
using engine::BoxCollider2DDef;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::Rigidbody2D;
using engine::Rigidbody2DDef;
using engine::SceneObject;
using engine::Vec2;

bool Contains(const std::vector<Collider2D*>& found, const Collider2D* c) {
  return std::find(found.begin(), found.end(), c) != found.end();
}

// --- Colliders moved through their transforms are found at their new place, before any step.

enum class Carrier { BodyLess, Kinematic, Static, Dynamic, ChildOfMovedParent };

struct MoveCase {
  const char* name;
  Carrier carrier;
  bool stepFirst;
};

class MovedCollider : public Physics2DFixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovedCollider, IsFoundAtItsNewPlace) {
  const MoveCase& c = GetParam();
  SceneObject& root = Make("root", {0.0f, 0.0f});
  SceneObject* carrier = &root;
  switch (c.carrier) {
    case Carrier::BodyLess:
      break;
    case Carrier::Kinematic:
      root.AddComponent<Rigidbody2D>(Rigidbody2DDef{.type = engine::BodyType2D::Kinematic});
      break;
    case Carrier::Static:
      root.AddComponent<Rigidbody2D>(Rigidbody2DDef{.type = engine::BodyType2D::Static});
      break;
    case Carrier::Dynamic:
      Floating(root);
      break;
    case Carrier::ChildOfMovedParent:
      carrier = &root.CreateChild("child");
      carrier->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
      break;
  }
  auto& box = carrier->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {1.0f, 1.0f}});
  const Vec2 before = carrier->GetTransform().Position().xy();
  if (c.stepFirst)
    Steps(2);
  EXPECT_TRUE(Contains(World().OverlapPoint(before), &box));

  root.GetTransform().SetPosition({6.0f, -3.0f, 0.0f});
  const Vec2 after = carrier->GetTransform().Position().xy();
  auto found = World().OverlapPoint(after);
  EXPECT_TRUE(Contains(found, &box));
  EXPECT_FALSE(Contains(World().OverlapPoint(before), &box));
  // Inside means inside the box, not near it.
  EXPECT_FALSE(Contains(World().OverlapPoint(after + Vec2{0.6f, 0.0f}), &box));
  EXPECT_TRUE(Contains(World().OverlapPoint(after + Vec2{0.45f, 0.45f}), &box));

  // A step afterwards keeps it there (the body does not snap back).
  Steps(2);
  EXPECT_TRUE(Contains(World().OverlapPoint(after), &box));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovedCollider,
    ::testing::Values(MoveCase{"BodyLessBeforeAnyStep", Carrier::BodyLess, false},
                      MoveCase{"BodyLessAfterSteps", Carrier::BodyLess, true},
                      MoveCase{"Kinematic", Carrier::Kinematic, true},
                      MoveCase{"Static", Carrier::Static, true},
                      MoveCase{"DynamicMovedByCode", Carrier::Dynamic, true},
                      MoveCase{"ChildOfMovedParent", Carrier::ChildOfMovedParent, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics2DFixture, PointQueryHonoursScaleRotationOffsetAndSwitchedOffColliders) {
  SceneObject& plank = Make("plank", {0.0f, 0.0f});
  plank.GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
  plank.GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f});
  // 1 x 0.2 local, 2 x 0.2 scaled, standing upright after the turn, its centre 1 unit up.
  auto& box = plank.AddComponent<BoxCollider2D>(
      BoxCollider2DDef{.size = {1.0f, 0.2f}, .offset = {0.5f, 0.0f}, .isTrigger = true});
  SceneObject& coin = Make("coin", {5.0f, 0.0f});
  auto& circle = coin.AddComponent<CircleCollider2D>(engine::CircleCollider2DDef{.radius = 0.5f});

  EXPECT_TRUE(Contains(World().OverlapPoint({0.0f, 1.9f}), &box));
  EXPECT_FALSE(Contains(World().OverlapPoint({0.0f, 2.1f}), &box));
  EXPECT_FALSE(Contains(World().OverlapPoint({0.5f, 1.0f}), &box));
  EXPECT_TRUE(Contains(World().OverlapPoint({5.3f, 0.3f}), &circle));
  EXPECT_FALSE(Contains(World().OverlapPoint({5.4f, 0.4f}), &circle));

  circle.SetEnabled(false);
  EXPECT_TRUE(World().OverlapPoint({5.0f, 0.0f}).empty());
  coin.SetActive(false);
  circle.SetEnabled(true);
  EXPECT_TRUE(World().OverlapPoint({5.0f, 0.0f}).empty());
  coin.SetActive(true);
  EXPECT_TRUE(Contains(World().OverlapPoint({5.0f, 0.0f}), &circle));
}

TEST_F(Physics2DFixture, ColliderAddedBeforeItsBodyJoinsTheBody) {
  SceneObject& ball = Make("ball", {0.0f, 5.0f});
  auto& circle = ball.AddComponent<CircleCollider2D>();
  EXPECT_EQ(circle.AttachedRigidbody(), nullptr);
  auto& body = ball.AddComponent<Rigidbody2D>();
  EXPECT_EQ(circle.AttachedRigidbody(), &body);
  Steps(25);
  // It falls with its collider: the point query finds it below where it started.
  const Vec2 now = ball.GetTransform().Position().xy();
  EXPECT_LT(now.y, 4.0f);
  EXPECT_TRUE(Contains(World().OverlapPoint(now), &circle));
  EXPECT_FALSE(Contains(World().OverlapPoint({0.0f, 5.0f}), &circle));

  // Without its body it stays where it is, on a static body of its own.
  body.SetEnabled(false);
  Steps(5);
  EXPECT_EQ(circle.AttachedRigidbody(), nullptr);
  EXPECT_TRUE(Contains(World().OverlapPoint(now), &circle));
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// A plank turned 30 degrees under a mirrored parent lies along the mirrored direction, as it is
// drawn, both on a body of its own and carried by a kinematic body above the mirror.
TEST_F(Physics2DFixture, APlankTurnedUnderAMirroredParentLiesTheMirroredWay) {
  for (bool carried : {false, true}) {
    SCOPED_TRACE(carried ? "carried by a body" : "on its own");
    engine::SceneObject& mirror = Make(carried ? "carrier" : "mirror", {carried ? 10.0f : 0.0f, 0});
    mirror.GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    if (carried)
      mirror.AddComponent<engine::Rigidbody2D>(
          engine::Rigidbody2DDef{.type = engine::BodyType2D::Kinematic, .gravityScale = 0.0f});
    engine::SceneObject& plank = mirror.CreateChild("plank");
    plank.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    // Two units long from the pivot outwards along local x, thin.
    auto& box = plank.AddComponent<engine::BoxCollider2D>(
        engine::BoxCollider2DDef{.size = {2.0f, 0.1f}, .offset = {1.0f, 0.0f}, .isTrigger = true});
    const engine::Vec2 origin = mirror.GetTransform().Position().xy();
    const float c = std::cos(30.0f * 3.14159265f / 180.0f);
    const float s = std::sin(30.0f * 3.14159265f / 180.0f);
    // The mirrored direction: up and to the left.
    EXPECT_TRUE(Contains(World().OverlapPoint(origin + Vec2{-c, s} * 1.5f), &box));
    EXPECT_FALSE(Contains(World().OverlapPoint(origin + Vec2{c, s} * 1.5f), &box));
    EXPECT_FALSE(Contains(World().OverlapPoint(origin + Vec2{-c, -s} * 1.5f), &box));
  }
}

}  // namespace
}  // namespace enginetest
