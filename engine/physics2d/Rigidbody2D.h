#pragma once
// Rigidbody2D: puts its object and the colliders on it and its children under 2D physics.
// Positions are in world units (metres), velocities in units per second, angles in degrees,
// forces in newtons, impulses in newton-seconds, mass in kilograms. After each physics step the
// body's pose is written to the object's transform; a transform set by code before the step moves
// the body there (velocity kept). Static and kinematic bodies always follow their transform.
//
// The Box2D body exists while the component is active and enabled; before that, the setters only
// record values for its creation.

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vec.h"

class b2Body;

namespace engine {

class Physics2DWorld;

enum class BodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

struct Rigidbody2DDef {
  BodyType2D type = BodyType2D::Dynamic;
  float mass = 1.0f;
  float gravityScale = 1.0f;
  // Box2D's defaults: no damping unless asked for.
  float linearDamping = 0.0f;
  float angularDamping = 0.0f;
  bool fixedRotation = false;
  Vec2 velocity;
  float angularVelocity = 0.0f;  // degrees per second, counter-clockwise
};

class Rigidbody2D final : public Component {
  ENGINE_COMPONENT(Rigidbody2D)

 public:
  explicit Rigidbody2D(Rigidbody2DDef def = {});
  Rigidbody2D(const Rigidbody2D& other) = default;
  ~Rigidbody2D() override;

  BodyType2D Type() const { return def_.type; }
  void SetType(BodyType2D type);
  float Mass() const { return def_.mass; }
  // A mass that is not positive is refused (logged).
  void SetMass(float mass);
  float GravityScale() const { return def_.gravityScale; }
  void SetGravityScale(float scale);
  bool FixedRotation() const { return def_.fixedRotation; }
  void SetFixedRotation(bool fixed);

  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // Force: applied over the next step. Impulse: changes the velocity at once by impulse / mass.
  // Either acts at the centre of mass. Without a live body the call is logged and ignored.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

  // The body's pose as Box2D has it (the transform's when there is no body).
  Vec2 Position() const;
  float Angle() const;

  bool HasBody() const { return link_.body != nullptr; }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class Physics2DWorld;

  // Box2D state of a live body. Copies start empty so clones never share a body.
  struct Link {
    Link() = default;
    Link(const Link&) : Link() {}
    Link& operator=(const Link&) = default;

    Physics2DWorld* world = nullptr;
    b2Body* body = nullptr;
    // The transform as last written by, or pushed to, physics: any other value was set by code.
    Vec3 syncedPosition;
    Quaternion syncedRotation;
    // Box2D's pose at that moment, to tell whether the step moved the body.
    Vec2 syncedBodyPosition;
    float syncedBodyAngle = 0.0f;
  };

  Rigidbody2DDef def_;
  Link link_;
};

}  // namespace engine
