#pragma once
// Rigidbody3D: puts its object and the colliders on it and its children under 3D physics.
// Units: world units, seconds, kilograms. After each step a dynamic body's pose is written to its
// transform; a transform set by code before the step moves the body there (velocity kept).
// Kinematic bodies follow their transform and are not moved by forces or gravity.
//
// The Bullet body exists while the component is active and enabled; before that the setters
// record values for its creation.

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vec.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Physics3DWorld;

struct Rigidbody3DDef {
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  Vec3 velocity;
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  // How much of each axis the body may move along and turn about (1 free, 0 locked): a body seen
  // from the side, as in a flat view, keeps to its plane with (1, 1, 0) and (0, 0, 1).
  Vec3 linearFactor{1.0f, 1.0f, 1.0f};
  Vec3 angularFactor{1.0f, 1.0f, 1.0f};
};

class Rigidbody3D final : public Component {
  ENGINE_COMPONENT(Rigidbody3D)

 public:
  explicit Rigidbody3D(Rigidbody3DDef def = {});
  Rigidbody3D(const Rigidbody3D& other) = default;
  ~Rigidbody3D() override;

  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  bool UseGravity() const { return def_.useGravity; }
  void SetUseGravity(bool useGravity);
  bool IsKinematic() const { return def_.isKinematic; }
  void SetKinematic(bool isKinematic);
  float Mass() const { return def_.mass; }
  // A mass that is not positive is refused (logged).
  void SetMass(float mass);

  bool HasBody() const { return link_.body != nullptr; }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class Physics3DWorld;

  // Bullet state of a live body. Copies start empty so clones never share a body.
  struct Link {
    Link() = default;
    Link(const Link&) : Link() {}
    Link& operator=(const Link&) = default;

    Physics3DWorld* world = nullptr;
    btRigidBody* body = nullptr;
    btCompoundShape* compound = nullptr;
    // The transform as last written by, or pushed to, physics: any other value was set by code.
    Vec3 syncedPosition;
    Quaternion syncedRotation;
  };

  Rigidbody3DDef def_;
  Link link_;
};

}  // namespace engine
