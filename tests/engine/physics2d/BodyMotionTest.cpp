/*
 * Runs rigid bodies through a fixed number of physics steps and compares their velocity, position
 * and rotation with values worked out by hand. Each test builds its objects through the shared
 * fixture, steps the world, then reads results both from the body and from its object's transform,
 * which checks that the two agree. The expected numbers rest on a fixed step of 0.02 s, so 50
 * steps are one second. A last group feeds in unusable values and expects one log line and a body
 * that still works.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Physics2DFixture.h"
#include "engine/core/Log.h"

namespace enginetest {
namespace {

using engine::CircleCollider2D;
using engine::ForceMode2D;
using engine::Rigidbody2D;
using engine::Rigidbody2DDef;
using engine::SceneObject;
using engine::Vec2;

// --- A body given an impulse flies the analytic path x = vx t, y = vy t - g t^2 / 2.

struct FlightCase {
  // Becomes the suffix of the generated test name, so it must be unique within the suite and hold
  // only letters, digits or underscores.
  const char* name;
  float mass;
  Vec2 impulse;
  float gravityScale;
  Vec2 worldGravity;
};

class ImpulseFlight : public Physics2DFixture, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(ImpulseFlight, FollowsTheAnalyticPath) {
  const FlightCase& c = GetParam();
  World().SetGravity(c.worldGravity);
  SceneObject& ball = Make("ball", {1.0f, 2.0f});
  auto& body = ball.AddComponent<Rigidbody2D>(
      Rigidbody2DDef{.mass = c.mass, .gravityScale = c.gravityScale});
  ball.AddComponent<CircleCollider2D>(engine::CircleCollider2DDef{.radius = 0.3f});
  // An impulse changes velocity once by impulse / mass, whatever the step length, so it is given
  // before the first step and the start velocity holds from t = 0. HeavyBall: {20, 30} / 2.5 gives
  // {8, 12}.
  body.AddForce(c.impulse, ForceMode2D::Impulse);

  const Vec2 v0 = c.impulse / c.mass;
  // Gravity points down, so the sign is flipped to make g a positive pull: 9.81 at half scale
  // gives 4.905, and a zero scale gives a straight path.
  const float g = -c.worldGravity.y * c.gravityScale;
  int stepsDone = 0;
  for (int target : {10, 25, 50}) {
    // Targets count steps from the start, so only the difference is run: 10, then 15, then 25
    // steps, checked at 0.2, 0.5 and 1 s.
    Steps(target - stepsDone);
    stepsDone = target;
    const float t = static_cast<float>(target * kFixedStep);
    // Box2D integrates velocity before position (semi-implicit Euler): its height runs below the
    // exact curve by g t dt / 2.
    const float tolerance = g * t * static_cast<float>(kFixedStep) * 0.5f + 2e-3f;
    engine::Vec3 p = ball.GetTransform().Position();
    EXPECT_NEAR(p.x, 1.0f + v0.x * t, 2e-3f) << "t = " << t;
    // UnitMass at t = 1: the exact height is 2 + 4 - 4.905 = 1.095, while stepping gives about
    // 0.997. The gap of 0.098 fits the tolerance of about 0.100.
    EXPECT_NEAR(p.y, 2.0f + v0.y * t - 0.5f * g * t * t, tolerance) << "t = " << t;
    EXPECT_NEAR(body.Velocity().x, v0.x, 1e-4f) << "t = " << t;
    // Under constant gravity the stepped velocity matches the formula apart from rounding, so this
    // bound needs no term that grows with time.
    EXPECT_NEAR(body.Velocity().y, v0.y - g * t, 1e-3f) << "t = " << t;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImpulseFlight,
    ::testing::Values(FlightCase{"UnitMass", 1.0f, {3.0f, 4.0f}, 1.0f, {0.0f, -9.81f}},
                      FlightCase{"HeavyBall", 2.5f, {20.0f, 30.0f}, 1.0f, {0.0f, -9.81f}},
                      FlightCase{"HalfGravityScale", 1.0f, {-2.0f, 6.0f}, 0.5f, {0.0f, -9.81f}},
                      FlightCase{"StrongerWorldGravity", 1.0f, {1.0f, 8.0f}, 1.0f, {0.0f, -20.0f}},
                      FlightCase{"NoGravity", 0.5f, {1.0f, -1.0f}, 0.0f, {0.0f, -9.81f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics2DFixture, ForceActsOverOneStep) {
  World().SetGravity({0.0f, 0.0f});
  SceneObject& box = Make("box", {0.0f, 0.0f});
  auto& body = box.AddComponent<Rigidbody2D>(Rigidbody2DDef{.mass = 2.0f});
  body.AddForce({10.0f, 0.0f}, ForceMode2D::Force);
  Steps(1);
  // dv = F / m * dt, and the force is cleared after the step.
  EXPECT_NEAR(body.Velocity().x, 10.0f / 2.0f * 0.02f, 1e-5f);
  // No force is added before this step. One carried over from the first would raise the speed to
  // 0.2.
  Steps(1);
  EXPECT_NEAR(body.Velocity().x, 0.1f, 1e-5f);
}

// --- The transform and the body stay together.

TEST_F(Physics2DFixture, DynamicBodyMovedByCodeTeleportsAndKeepsItsVelocity) {
  SceneObject& ball = Make("ball", {0.0f, 0.0f});
  auto& body = Floating(ball, {1.0f, 0.0f});
  Steps(10);
  EXPECT_NEAR(ball.GetTransform().Position().x, 0.2f, 1e-4f);
  // Moves the transform between steps. The next step must start from here and add 1 * 0.02, giving
  // 5.02; a body that ignored the move would end near 0.22.
  ball.GetTransform().SetPosition({5.0f, 3.0f, 0.0f});
  Steps(1);
  EXPECT_NEAR(ball.GetTransform().Position().x, 5.02f, 1e-4f);
  EXPECT_NEAR(ball.GetTransform().Position().y, 3.0f, 1e-4f);
  // A velocity derived from the jump itself would be about 240 units/s instead of 1.
  EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
}

TEST_F(Physics2DFixture, SpinIsWrittenToTheRotationAndKeepsTheDepth) {
  SceneObject& wheel = Make("wheel", {0.0f, 0.0f});
  wheel.GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
  auto& body = Floating(wheel);
  wheel.AddComponent<CircleCollider2D>();
  // Degrees per second: 50 steps of 0.02 s turn the wheel by 90 degrees.
  body.SetAngularVelocity(90.0f);
  Steps(50);
  EXPECT_NEAR(wheel.GetTransform().EulerAngles().z, 90.0f, 0.05f);
  EXPECT_NEAR(body.Angle(), 90.0f, 0.05f);
  // The simulation has no z, so writing the body's position back must leave the object's own depth
  // alone.
  EXPECT_FLOAT_EQ(wheel.GetTransform().Position().z, 4.0f);
}

TEST_F(Physics2DFixture, ClonedBodiesMoveIndependently) {
  World().SetGravity({0.0f, 0.0f});
  SceneObject& original = Make("original", {0.0f, 0.0f});
  Floating(original, {1.0f, 0.0f});
  original.AddComponent<CircleCollider2D>();
  Steps(1);
  SceneObject& copy = SceneObject::Clone(original, nullptr, {10.0f, 0.0f, 0.0f}, {});
  // Replaces the whole velocity of the copy only. Over 10 steps it rises 2 * 0.2 = 0.4, while the
  // original, with one step before the cloning, covers 11 * 0.02 = 0.22 along x.
  copy.GetComponent<Rigidbody2D>()->SetVelocity({0.0f, 2.0f});
  Steps(10);
  EXPECT_NEAR(original.GetTransform().Position().x, 0.22f, 1e-4f);
  EXPECT_NEAR(original.GetTransform().Position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(copy.GetTransform().Position().x, 10.0f, 1e-4f);
  EXPECT_NEAR(copy.GetTransform().Position().y, 0.4f, 1e-4f);
}

// --- Bad input: one log line and a usable outcome.

struct BadInputCase {
  const char* name;
  // Takes the engine as well as the object, because one case calls the physics world directly.
  std::function<void(engine::Engine&, SceneObject&)> act;
  const char* logFragment;
};

class BadInput : public Physics2DFixture, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInput, IsLoggedOnceAndSurvived) {
  SceneObject& ball = Make("ball", {0.0f, 0.0f});
  auto& body = ball.AddComponent<Rigidbody2D>(Rigidbody2DDef{.mass = 3.0f});
  ball.AddComponent<CircleCollider2D>();
  // Opened after the setup and before the bad call, so the count covers the call and the steps
  // that follow.
  engine::LogCapture log;
  GetParam().act(engine, ball);
  Steps(3);
  // Exactly one: a message repeated on each of the three steps would fail here, as would silence.
  EXPECT_EQ(log.Count(GetParam().logFragment), 1u) << GetParam().logFragment;
  // The refused -1 must not replace the mass given at creation, and the other cases must leave it
  // alone too.
  EXPECT_FLOAT_EQ(body.Mass(), 3.0f);
  EXPECT_TRUE(std::isfinite(ball.GetTransform().Position().y));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(BadInputCase{"NegativeMass",
                                   [](engine::Engine&, SceneObject& o) {
                                     o.GetComponent<Rigidbody2D>()->SetMass(-1.0f);
                                   },
                                   "refused a mass"},
                      BadInputCase{"NanVelocity",
                                   [](engine::Engine&, SceneObject& o) {
                                     o.GetComponent<Rigidbody2D>()->SetVelocity({NAN, 0.0f});
                                   },
                                   "velocity that is not finite"},
                      BadInputCase{"ForceOnInactiveBody",
                                   [](engine::Engine&, SceneObject& o) {
                                     o.SetActive(false);
                                     o.GetComponent<Rigidbody2D>()->AddForce({1.0f, 0.0f});
                                     // Switched on again before the steps, so the checks run on an
                                     // active body.
                                     o.SetActive(true);
                                   },
                                   "not active"},
                      BadInputCase{"ZeroScale",
                                   [](engine::Engine&, SceneObject& o) {
                                     o.GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
                                   },
                                   "scaled to almost nothing"},
                      BadInputCase{"ZeroRadius",
                                   [](engine::Engine&, SceneObject& o) {
                                     o.GetComponent<CircleCollider2D>()->SetRadius(0.0f);
                                   },
                                   "radius that is not positive"},
                      BadInputCase{"NanPointQuery",
                                   [](engine::Engine& e, SceneObject&) {
                                     e.Get<engine::Physics2DWorld>().OverlapPoint({NAN, 0.0f});
                                   },
                                   "not finite"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest
