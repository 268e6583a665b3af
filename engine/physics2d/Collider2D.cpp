/*
 * Holds the settings shared by the 2D shapes and ties a collider's active life to the physics
 * world. Activation registers it with Physics2DWorld; deactivation and destruction leave through
 * link_.world. Setters store a value and raise a flag, and the fixture stays as it was until the
 * world synchronises.
 */
#include "engine/physics2d/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {
namespace {
bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

Collider2D::Collider2D(Vec2 offset, bool isTrigger, float friction, float bounciness)
    : offset_(Finite(offset) ? offset : Vec2{}),
      isTrigger_(isTrigger),
      friction_(friction),
      bounciness_(bounciness) {
  if (!Finite(offset))
    Log::Warning("Collider2D: the offset is not a finite number; using (0, 0).");
}

Collider2D::~Collider2D() {
  // A null world means there is nothing to leave, as for a clone never activated, whose Link
  // starts empty.
  if (link_.world)
    link_.world->RemoveCollider(*this);
}

void Collider2D::SetTrigger(bool isTrigger) {
  // Setting the same value again must not cost a rebuild.
  if (isTrigger_ == isTrigger)
    return;
  isTrigger_ = isTrigger;
  MarkShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
  if (!Finite(offset)) {
    Log::Warning("Collider2D on '" + Object().Name() + "': ignored an offset that is not finite.");
    return;
  }
  offset_ = offset;
  MarkShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  MarkShapeChanged();
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  MarkShapeChanged();
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  // Without a fixture the answer is false; after SetOffset the old place still answers until the
  // next synchronisation.
  return link_.fixture && link_.fixture->TestPoint(b2Vec2(point.x, point.y));
}

void Collider2D::OnActivate() {
  GetEngine().Get<Physics2DWorld>().AddCollider(*this);
}

void Collider2D::OnDeactivate() {
  if (link_.world)
    link_.world->RemoveCollider(*this);
}

void Collider2D::MarkShapeChanged() {
  link_.shapeDirty = true;
}

}  // namespace engine
