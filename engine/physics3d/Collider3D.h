#pragma once
// Collider3D: the base of the 3D shapes. A collider joins the body of the nearest Rigidbody3D on
// its object or an ancestor; without one it is static and follows its transform. Its object's
// `layer` (0..31) decides which ray casts see it. Sizes are in the object's local units, scaled by
// its lossy scale.

#include "engine/core/Component.h"
#include "engine/core/LogOnce.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vec.h"

class btBoxShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Physics3DWorld;
class Rigidbody3D;

class Collider3D : public Component {
 public:
  ~Collider3D() override;

  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center);

  // The body this collider moves with; null when it is static or inactive.
  Rigidbody3D* AttachedRigidbody() const { return link_.holder; }

  // Full edge lengths of the box the world builds, in local units before scale.
  virtual Vec3 LocalBoxSize() const = 0;

 protected:
  explicit Collider3D(Vec3 center);
  Collider3D(const Collider3D& other) = default;

  void OnActivate() override;
  void OnDeactivate() override;
  void MarkShapeChanged() { link_.shapeDirty = true; }

 private:
  friend class Physics3DWorld;

  // Bullet state of a live collider. Copies start empty so clones never share a shape.
  struct Link {
    Link() = default;
    Link(const Link&) : Link() {}
    Link& operator=(const Link&) = default;

    Physics3DWorld* world = nullptr;
    Rigidbody3D* holder = nullptr;
    btBoxShape* shape = nullptr;
    btRigidBody* ownBody = nullptr;  // static body of a collider without a Rigidbody3D
    btCompoundShape* ownCompound = nullptr;
    Vec3 builtCenter;
    Quaternion builtRotation;
    Vec3 builtHalfSize;
    bool shapeDirty = false;
    LogOnce badShapeLog;
    Vec3 pushedPosition;
    Quaternion pushedRotation;
  };

  Vec3 center_;
  Link link_;
};

}  // namespace engine
