/*
 * Keeps a body's settings in def_ and passes them on to Box2D while a live body exists, so they
 * can be set before activation and are there when the body is created again. Activation asks the
 * world for the body; deactivation or destruction hands it back. Getters read Box2D when they can
 * and otherwise use the recorded value or the transform.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {
namespace {
constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.0f;
constexpr float RAD_TO_DEG = 180.0f / std::numbers::pi_v<float>;

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

Rigidbody2D::Rigidbody2D(Rigidbody2DDef def) : def_(def) {
  // The finite test is needed besides the sign test, because NaN <= 0 is false and would pass.
  if (!std::isfinite(def_.mass) || def_.mass <= 0.0f) {
    Log::Warning("Rigidbody2D: the mass must be positive; using 1.");
    def_.mass = 1.0f;
  }
  if (!Finite(def_.velocity)) {
    Log::Warning("Rigidbody2D: the velocity is not finite; starting at rest.");
    def_.velocity = {};
  }
}

Rigidbody2D::~Rigidbody2D() {
  // RemoveBody clears the link, so after an earlier deactivation this does nothing.
  if (link_.world)
    link_.world->RemoveBody(*this);
}

void Rigidbody2D::SetType(BodyType2D type) {
  if (def_.type == type)
    return;
  def_.type = type;
  if (link_.world)
    link_.world->UpdateBodySettings(*this);
}

void Rigidbody2D::SetMass(float mass) {
  if (!std::isfinite(mass) || mass <= 0.0f) {
    Log::Warning("Rigidbody2D on '" + Object().Name() + "': refused a mass that is not positive.");
    return;
  }
  def_.mass = mass;
  if (link_.world)
    link_.world->UpdateBodySettings(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
  def_.gravityScale = scale;
  // Gravity scale does not affect the mass data, so it can go straight to the body without the
  // world's help.
  if (link_.body)
    link_.body->SetGravityScale(scale);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  def_.fixedRotation = fixed;
  // Goes through the world because Box2D recomputes the mass when this flag changes, and
  // UpdateBodySettings then restores the one in def_.
  if (link_.world)
    link_.world->UpdateBodySettings(*this);
}

Vec2 Rigidbody2D::Velocity() const {
  // RemoveBody saves the last linear velocity in def_, so this still answers with it after
  // deactivation.
  if (!link_.body)
    return def_.velocity;
  b2Vec2 v = link_.body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (!Finite(velocity)) {
    Log::Warning("Rigidbody2D on '" + Object().Name() +
                 "': ignored a velocity that is not finite.");
    return;
  }
  def_.velocity = velocity;
  if (link_.body)
    link_.body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::AngularVelocity() const {
  return link_.body ? link_.body->GetAngularVelocity() * RAD_TO_DEG : def_.angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) {
    Log::Warning("Rigidbody2D on '" + Object().Name() +
                 "': ignored an angular velocity that is not finite.");
    return;
  }
  def_.angularVelocity = degreesPerSecond;
  if (link_.body)
    link_.body->SetAngularVelocity(degreesPerSecond * DEG_TO_RAD);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!Finite(force)) {
    Log::Warning("Rigidbody2D on '" + Object().Name() + "': ignored a force that is not finite.");
    return;
  }
  if (!link_.body) {
    Log::Warning("Rigidbody2D on '" + Object().Name() +
                 "': ignored a force on a body that is not active.");
    return;
  }
  b2Vec2 f(force.x, force.y);
  // With a mass of 2, an impulse of 6 changes the velocity by 3 at once, while a force of 6 over a
  // step of 0.02 seconds changes it by 0.06.
  if (mode == ForceMode2D::Impulse) {
    link_.body->ApplyLinearImpulseToCenter(f, true);
  } else {
    link_.body->ApplyForceToCenter(f, true);
  }
}

Vec2 Rigidbody2D::Position() const {
  if (!link_.body)
    return GetTransform().Position().xy();
  b2Vec2 p = link_.body->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::Angle() const {
  if (!link_.body)
    return GetTransform().EulerAngles().z;
  // Box2D does not wrap its angle, so a body that keeps spinning can read more than 360 degrees.
  return link_.body->GetAngle() * RAD_TO_DEG;
}

void Rigidbody2D::OnActivate() {
  GetEngine().Get<Physics2DWorld>().AddBody(*this);
}

void Rigidbody2D::OnDeactivate() {
  if (link_.world)
    link_.world->RemoveBody(*this);
}

}  // namespace engine
