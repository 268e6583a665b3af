#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Physics2DFixture.h"
#include "engine/core/Ref.h"

namespace enginetest {
namespace {

using engine::BoxCollider2D;
using engine::BoxCollider2DDef;
using engine::CircleCollider2D;
using engine::CircleCollider2DDef;
using engine::Rigidbody2D;
using engine::Rigidbody2DDef;
using engine::SceneObject;
using engine::Vec2;
using Names = std::vector<std::string>;

// --- A moving circle crossing a box: entry is heard once by both sides, whichever is the trigger.

struct EntryCase {
  const char* name;
  bool boxIsTrigger;
  bool circleIsTrigger;
};

class TriggerEntry : public Physics2DFixture, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(TriggerEntry, ReportedOnceOnEntryAndNotWhileOverlapping) {
  const EntryCase& c = GetParam();
  SceneObject& zone = Make("zone", {0.0f, 0.0f});
  zone.AddComponent<BoxCollider2D>(
      BoxCollider2DDef{.size = {4.0f, 4.0f}, .isTrigger = c.boxIsTrigger});
  auto& zoneEars = zone.AddComponent<PhysicsRecorder>();

  // Radius 0.5 from x = -4 at 2 units/s: the circle reaches the box (x = -2) after 0.75 s and
  // stays inside it until 2.75 s.
  SceneObject& ball = Make("ball", {-4.0f, 0.0f});
  Floating(ball, {2.0f, 0.0f});
  ball.AddComponent<CircleCollider2D>(
      CircleCollider2DDef{.radius = 0.5f, .isTrigger = c.circleIsTrigger});
  auto& ballEars = ball.AddComponent<PhysicsRecorder>();

  Steps(30);  // 0.6 s: not there yet.
  EXPECT_TRUE(zoneEars.overlaps.empty());
  EXPECT_TRUE(ballEars.overlaps.empty());

  Steps(20);  // 1.0 s: inside.
  EXPECT_EQ(zoneEars.overlaps, Names{"ball"});
  EXPECT_EQ(ballEars.overlaps, Names{"zone"});

  Steps(60);  // 2.2 s: still inside, nothing new.
  EXPECT_EQ(zoneEars.overlaps, Names{"ball"});
  EXPECT_EQ(ballEars.overlaps, Names{"zone"});
  EXPECT_TRUE(zoneEars.contacts.empty());
  EXPECT_TRUE(ballEars.contacts.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerEntry,
                         ::testing::Values(EntryCase{"BoxIsTrigger", true, false},
                                           EntryCase{"CircleIsTrigger", false, true},
                                           EntryCase{"BothAreTriggers", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Pairs Box2D itself never collides (no dynamic side): the world finds trigger overlaps
// between kinematic bodies and other non-dynamic colliders; two static colliders stay silent.

enum class Mover { Kinematic, BodyLess };

struct NonDynamicCase {
  const char* name;
  Mover mover;
  bool targetIsKinematic;
  bool expectOverlap;
};

class NonDynamicTrigger : public Physics2DFixture,
                          public ::testing::WithParamInterface<NonDynamicCase> {};

TEST_P(NonDynamicTrigger, MovedThroughTransform) {
  const NonDynamicCase& c = GetParam();
  SceneObject& target = Make("target", {0.0f, 0.0f});
  if (c.targetIsKinematic)
    target.AddComponent<Rigidbody2D>(Rigidbody2DDef{.type = engine::BodyType2D::Kinematic});
  target.AddComponent<BoxCollider2D>();
  auto& targetEars = target.AddComponent<PhysicsRecorder>();

  SceneObject& mover = Make("mover", {-5.0f, 0.0f});
  if (c.mover == Mover::Kinematic)
    mover.AddComponent<Rigidbody2D>(Rigidbody2DDef{.type = engine::BodyType2D::Kinematic});
  mover.AddComponent<BoxCollider2D>(BoxCollider2DDef{.isTrigger = true});
  auto& moverEars = mover.AddComponent<PhysicsRecorder>();

  Steps(2);
  EXPECT_TRUE(moverEars.overlaps.empty());
  mover.GetTransform().SetPosition({0.2f, 0.0f, 0.0f});
  Steps(3);
  mover.GetTransform().SetPosition({0.4f, 0.0f, 0.0f});
  Steps(3);

  Names expectTarget = c.expectOverlap ? Names{"mover"} : Names{};
  Names expectMover = c.expectOverlap ? Names{"target"} : Names{};
  EXPECT_EQ(targetEars.overlaps, expectTarget);
  EXPECT_EQ(moverEars.overlaps, expectMover);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NonDynamicTrigger,
    ::testing::Values(NonDynamicCase{"KinematicIntoStatic", Mover::Kinematic, false, true},
                      NonDynamicCase{"KinematicIntoKinematic", Mover::Kinematic, true, true},
                      NonDynamicCase{"StaticIntoKinematic", Mover::BodyLess, true, true},
                      NonDynamicCase{"StaticIntoStatic", Mover::BodyLess, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Who hears an event: the collider's object and the object holding its body, once each.

TEST_F(Physics2DFixture, ParentHoldingTheBodyHearsItsChildColliders) {
  SceneObject& player = Make("player", {0.0f, 0.0f});
  player.AddComponent<Rigidbody2D>(Rigidbody2DDef{.type = engine::BodyType2D::Kinematic});
  auto& playerEars = player.AddComponent<PhysicsRecorder>();
  SceneObject& palm = player.CreateChild("palm");
  palm.GetTransform().SetLocalPosition({2.0f, 0.0f, 0.0f});
  palm.AddComponent<BoxCollider2D>(BoxCollider2DDef{.isTrigger = true});
  auto& palmEars = palm.AddComponent<PhysicsRecorder>();

  SceneObject& ball = Make("ball", {2.0f, 3.0f});
  Floating(ball, {0.0f, -5.0f});
  ball.AddComponent<CircleCollider2D>();
  auto& ballEars = ball.AddComponent<PhysicsRecorder>();

  Steps(30);
  EXPECT_EQ(palmEars.overlaps, Names{"ball"});
  EXPECT_EQ(playerEars.overlaps, Names{"ball"});
  EXPECT_EQ(ballEars.overlaps, Names{"palm"});
  ASSERT_NE(palm.GetComponent<BoxCollider2D>()->AttachedRigidbody(), nullptr);
  EXPECT_EQ(&palm.GetComponent<BoxCollider2D>()->AttachedRigidbody()->Object(), &player);
}

TEST_F(Physics2DFixture, ScriptOnObjectWithBodyAndColliderHearsOncePerEvent) {
  SceneObject& zone = Make("zone", {0.0f, 0.0f});
  zone.AddComponent<Rigidbody2D>(Rigidbody2DDef{.type = engine::BodyType2D::Static});
  zone.AddComponent<BoxCollider2D>(BoxCollider2DDef{.isTrigger = true});
  auto& zoneEars = zone.AddComponent<PhysicsRecorder>();
  SceneObject& ball = Make("ball", {0.0f, 0.0f});
  Floating(ball);
  ball.AddComponent<CircleCollider2D>();

  Steps(5);
  EXPECT_EQ(zoneEars.overlaps, Names{"ball"});
}

// --- Solid contacts reach both sides with a point and opposite normals.

TEST_F(Physics2DFixture, SolidContactIsDeliveredToBothSides) {
  SceneObject& ground = Make("ground", {0.0f, -0.5f});
  ground.AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {10.0f, 1.0f}});
  auto& groundEars = ground.AddComponent<PhysicsRecorder>();
  SceneObject& ball = Make("ball", {0.0f, 2.0f});
  ball.AddComponent<Rigidbody2D>();
  ball.AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.5f});
  auto& ballEars = ball.AddComponent<PhysicsRecorder>();

  Steps(100);  // Falls 1.5 units in about 0.55 s, then rests on the ground.

  ASSERT_EQ(groundEars.contactNames, Names{"ball"});
  ASSERT_EQ(ballEars.contactNames, Names{"ground"});
  EXPECT_TRUE(groundEars.overlaps.empty());
  const engine::Contact2D& onBall = ballEars.contacts.front();
  const engine::Contact2D& onGround = groundEars.contacts.front();
  EXPECT_EQ(onBall.collider, ball.GetComponent<CircleCollider2D>());
  EXPECT_EQ(onBall.otherCollider, ground.GetComponent<BoxCollider2D>());
  EXPECT_EQ(onGround.otherRigidbody, ball.GetComponent<Rigidbody2D>());
  EXPECT_NEAR(onBall.point.y, 0.0f, 0.05f);
  EXPECT_NEAR(onBall.point.x, 0.0f, 0.05f);
  EXPECT_NEAR(onBall.normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(onGround.normal.y, 1.0f, 1e-3f);
  // The ball was falling onto the ground: seen from the ground it moved downwards.
  EXPECT_LT(onGround.relativeVelocity.y, -1.0f);
  // It came to rest on top of the ground.
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
}

// --- Handlers may destroy objects: the destroyed side hears nothing more.

TEST_F(Physics2DFixture, DestroyingTheOtherObjectInsideTheHandlerIsSafe) {
  SceneObject& ball = Make("ball", {0.0f, 0.0f});
  Floating(ball);
  ball.AddComponent<CircleCollider2D>();
  // Counted outside the ball's script, which is gone once the frame ends.
  int ballHeard = 0;
  ball.AddComponent<PhysicsRecorder>().onOverlap = [&ballHeard](engine::Collider2D&) {
    ++ballHeard;
  };

  // Two zones over the ball: the first to hear it destroys it; the second event is dropped.
  std::vector<PhysicsRecorder*> zones;
  for (const char* name : {"zoneA", "zoneB"}) {
    SceneObject& zone = Make(name, {0.0f, 0.0f});
    zone.AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {3.0f, 3.0f}, .isTrigger = true});
    auto& ears = zone.AddComponent<PhysicsRecorder>();
    ears.onOverlap = [](engine::Collider2D& other) { other.Object().Destroy(); };
    zones.push_back(&ears);
  }
  engine::Ref<SceneObject> ballRef(ball);

  Steps(1);
  EXPECT_EQ(zones[0]->overlaps.size() + zones[1]->overlaps.size(), 1u);
  // The ball hears the zone only if its side of that one event came before the destroy.
  EXPECT_LE(ballHeard, 1);
  EXPECT_FALSE(ballRef) << "the destroy runs at the end of the frame";

  Steps(5);
  EXPECT_EQ(zones[0]->overlaps.size() + zones[1]->overlaps.size(), 1u);
  EXPECT_LE(ballHeard, 1);
}

enum class Reaction { Destroy, Ignore };

class LaterStepsOfTheFrame : public Physics2DFixture,
                             public ::testing::WithParamInterface<Reaction> {};

TEST_P(LaterStepsOfTheFrame, DestroyedObjectHearsNothingMore) {
  // One frame of three fixed steps: the ball meets the killer in the first step and reaches the
  // gate in the third. Once destroyed it is not heard again, although the object exists until
  // the frame ends.
  SceneObject& ball = Make("ball", {0.0f, 0.0f});
  Floating(ball, {50.0f, 0.0f});
  ball.AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.25f});
  SceneObject& killer = Make("killer", {0.0f, 0.0f});
  killer.AddComponent<BoxCollider2D>(BoxCollider2DDef{.isTrigger = true});
  auto& killerEars = killer.AddComponent<PhysicsRecorder>();
  if (GetParam() == Reaction::Destroy)
    killerEars.onOverlap = [](engine::Collider2D& other) { other.Object().Destroy(); };
  SceneObject& gate = Make("gate", {2.5f, 0.0f});
  gate.AddComponent<BoxCollider2D>(BoxCollider2DDef{.isTrigger = true});
  auto& gateEars = gate.AddComponent<PhysicsRecorder>();

  engine.Step(3 * kFixedStep);
  EXPECT_EQ(killerEars.overlaps, Names{"ball"});
  Names expected = GetParam() == Reaction::Destroy ? Names{} : Names{"ball"};
  EXPECT_EQ(gateEars.overlaps, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaterStepsOfTheFrame,
                         ::testing::Values(Reaction::Destroy, Reaction::Ignore),
                         [](const auto& info) {
                           return std::string(info.param == Reaction::Destroy ? "Destroy"
                                                                              : "Ignore");
                         });

// --- Switching a collider off and on reports its overlaps afresh.

enum class Toggle { Component, Object };
enum class Which { Zone, Ball };
enum class Gap { StepBetween, SameFrame };

struct ToggleCase {
  const char* name;
  Toggle toggle;
  Which which;
  Gap gap;
};

class SwitchOffAndOn : public Physics2DFixture, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(SwitchOffAndOn, ReportsTheOverlapAgain) {
  const ToggleCase& c = GetParam();
  SceneObject& zone = Make("zone", {0.0f, 0.0f});
  zone.AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {3.0f, 3.0f}, .isTrigger = true});
  auto& zoneEars = zone.AddComponent<PhysicsRecorder>();
  SceneObject& ball = Make("ball", {0.0f, 0.0f});
  Floating(ball);
  ball.AddComponent<CircleCollider2D>();
  SceneObject& target = c.which == Which::Zone ? zone : ball;

  Steps(3);
  ASSERT_EQ(zoneEars.overlaps.size(), 1u);

  auto set = [&](bool on) {
    if (c.toggle == Toggle::Component) {
      engine::Collider2D* col = target.GetComponent<engine::Collider2D>();
      col->SetEnabled(on);
    } else {
      target.SetActive(on);
    }
  };
  set(false);
  if (c.gap == Gap::StepBetween)
    Steps(2);
  set(true);
  Steps(3);

  EXPECT_EQ(zoneEars.overlaps, (Names{"ball", "ball"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchOffAndOn,
    ::testing::Values(
        ToggleCase{"ZoneColliderSameFrame", Toggle::Component, Which::Zone, Gap::SameFrame},
        ToggleCase{"ZoneColliderWithStep", Toggle::Component, Which::Zone, Gap::StepBetween},
        ToggleCase{"ZoneObjectWithStep", Toggle::Object, Which::Zone, Gap::StepBetween},
        ToggleCase{"BallColliderSameFrame", Toggle::Component, Which::Ball, Gap::SameFrame},
        ToggleCase{"BallObjectSameFrame", Toggle::Object, Which::Ball, Gap::SameFrame}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics2DFixture, ColliderSwitchedOffInsideAHandlerIsNotHeardAgainUntilOn) {
  SceneObject& zone = Make("zone", {0.0f, 0.0f});
  zone.AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {3.0f, 3.0f}, .isTrigger = true});
  auto& zoneEars = zone.AddComponent<PhysicsRecorder>();
  zoneEars.onOverlap = [](engine::Collider2D& other) { other.SetEnabled(false); };
  SceneObject& ball = Make("ball", {0.0f, 0.0f});
  Floating(ball);
  auto& circle = ball.AddComponent<CircleCollider2D>();

  Steps(5);
  EXPECT_EQ(zoneEars.overlaps, Names{"ball"});
  EXPECT_FALSE(circle.IsEnabled());
  circle.SetEnabled(true);
  Steps(1);
  EXPECT_EQ(zoneEars.overlaps, (Names{"ball", "ball"}));
}

}  // namespace
}  // namespace enginetest
