/*
 * Holds a body's settings in def_ and passes them to Bullet while the component is active.
 * Activation has the world build the Bullet body from def_, and deactivation or destruction has it
 * torn down. The setters record the value first, so it also serves when no body is live.
 */
#include "engine/physics3d/Rigidbody3D.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace engine {
namespace {
bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Rigidbody3D::Rigidbody3D(Rigidbody3DDef def) : def_(def) {
  // Bullet takes zero mass to mean a body that cannot move, so only positive values get through.
  if (!std::isfinite(def_.mass) || def_.mass <= 0.0f) {
    Log::Warning("Rigidbody3D: the mass must be positive; using 1.");
    def_.mass = 1.0f;
  }
  if (!Finite(def_.velocity)) {
    Log::Warning("Rigidbody3D: the velocity is not finite; starting at rest.");
    def_.velocity = {};
  }
}

Rigidbody3D::~Rigidbody3D() {
  if (link_.world)
    link_.world->RemoveBody(*this);
}

Vec3 Rigidbody3D::Velocity() const {
  // RemoveBody saves the last velocity here, so it survives deactivation and starts the next body.
  if (!link_.body)
    return def_.velocity;
  const btVector3& v = link_.body->getLinearVelocity();
  return {v.x(), v.y(), v.z()};
}

void Rigidbody3D::SetVelocity(Vec3 velocity) {
  if (!Finite(velocity)) {
    Log::Warning("Rigidbody3D on '" + Object().Name() +
                 "': ignored a velocity that is not finite.");
    return;
  }
  def_.velocity = velocity;
  if (link_.body) {
    link_.body->setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z));
    link_.body->activate(true);
  }
}

void Rigidbody3D::SetUseGravity(bool useGravity) {
  // An unchanged value stops here, because applying settings takes the body out of the world and
  // adds it again.
  if (def_.useGravity == useGravity)
    return;
  def_.useGravity = useGravity;
  if (link_.world)
    link_.world->UpdateBodySettings(*this);
}

void Rigidbody3D::SetKinematic(bool isKinematic) {
  if (def_.isKinematic == isKinematic)
    return;
  def_.isKinematic = isKinematic;
  if (link_.world)
    link_.world->UpdateBodySettings(*this);
}

void Rigidbody3D::SetMass(float mass) {
  if (!std::isfinite(mass) || mass <= 0.0f) {
    Log::Warning("Rigidbody3D on '" + Object().Name() + "': refused a mass that is not positive.");
    return;
  }
  // Stored before the call, since ApplySettings reads the mass from def_.
  def_.mass = mass;
  if (link_.world)
    link_.world->UpdateBodySettings(*this);
}

void Rigidbody3D::OnActivate() {
  GetEngine().Get<Physics3DWorld>().AddBody(*this);
}

void Rigidbody3D::OnDeactivate() {
  if (link_.world)
    link_.world->RemoveBody(*this);
}

}  // namespace engine
