#pragma once
// Contact2D: what a script hears when a solid contact between two colliders begins. Pointers are
// valid for the duration of the OnContactBegin call only; keep a Ref to hold on to either side.

#include "engine/core/Vec.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct Contact2D {
  // The collider whose object (or body's object) hears this event.
  Collider2D* collider = nullptr;
  // The collider it touched.
  Collider2D* otherCollider = nullptr;
  // The body that holds the other collider; null when it has a static body of its own.
  Rigidbody2D* otherRigidbody = nullptr;
  // A world point where the two touch, in world units.
  Vec2 point;
  // Unit normal pointing from this collider towards the other one.
  Vec2 normal;
  // Velocity of the other side relative to this side at the contact point, world units per second.
  Vec2 relativeVelocity;
};

}  // namespace engine
