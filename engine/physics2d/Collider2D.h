#pragma once
// Collider2D: the base of the 2D shapes (BoxCollider2D, CircleCollider2D). A collider joins the
// body of the nearest Rigidbody2D on its object or an ancestor; without one it gets a static body
// of its own that follows its transform. Sizes are in the object's local units and are scaled by
// its lossy scale. A trigger reports overlaps (OnOverlapBegin) and pushes nothing; a solid
// collider reports contacts (OnContactBegin). Events go to the scripts on the collider's object
// and on the object holding its body.
//
// Box2D sees only pairs where one side is a dynamic body; the world adds trigger overlaps between
// kinematic bodies and non-dynamic colliders itself. Two static colliders never report anything.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/LogOnce.h"
#include "engine/core/Vec.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics2DWorld;
class Rigidbody2D;

enum class ColliderShape2D { Box, Circle };

// A collider's shape in its object's local space, before scale.
struct ColliderGeometry2D {
  ColliderShape2D shape = ColliderShape2D::Box;
  Vec2 size{1.0f, 1.0f};  // Box: full width and height.
  float radius = 0.5f;    // Circle.
  Vec2 offset;            // Centre relative to the object's origin.
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool isTrigger);
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The body this collider moves with; null when it has a static body of its own or is inactive.
  Rigidbody2D* AttachedRigidbody() const { return link_.holder; }
  // True when the world point lies inside the collider as last synchronised.
  bool OverlapPoint(Vec2 point) const;

  // The shape the world builds for this collider.
  virtual ColliderGeometry2D LocalGeometry() const = 0;

 protected:
  Collider2D(Vec2 offset, bool isTrigger, float friction, float bounciness);
  Collider2D(const Collider2D& other) = default;

  void OnActivate() override;
  void OnDeactivate() override;
  // Asks the world to rebuild the shape at its next synchronisation.
  void MarkShapeChanged();

 private:
  friend class Physics2DWorld;

  // Box2D state of a live collider. Copies start empty so clones never share a fixture.
  struct Link {
    Link() = default;
    Link(const Link&) : Link() {}
    Link& operator=(const Link&) = default;

    Physics2DWorld* world = nullptr;
    Rigidbody2D* holder = nullptr;  // the body's component, or null with ownBody
    b2Body* ownBody = nullptr;      // static body for a collider without a Rigidbody2D
    b2Fixture* fixture = nullptr;
    // One id per switched-on period: a collider switched off and on reports its overlaps afresh.
    std::uint64_t id = 0;
    // The geometry the fixture was built from, in the body's frame.
    Vec2 builtCenter;
    float builtAngle = 0.0f;
    Vec2 builtHalfSize;
    float builtRadius = 0.0f;
    bool shapeDirty = false;
    LogOnce badShapeLog;
    // The pose of ownBody's object as last pushed to Box2D.
    Vec3 pushedPosition;
    float pushedAngle = 0.0f;
  };

  Vec2 offset_;
  bool isTrigger_;
  float friction_;
  float bounciness_;
  Link link_;
};

}  // namespace engine
