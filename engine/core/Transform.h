#pragma once
// Transform: where a scene object is. Local values are relative to the parent; world values are
// derived from matrices: world = parent's world matrix x translation x rotation x scale. So a child
// turned under a mirrored parent turns the mirrored way, and everything that places, draws, hits or
// simulates an object (renderer, physics, press tests) goes through the same matrices.
// Rotations are Euler angles in degrees (applied z, x, y).
//
// A world matrix is split into a rotation and a signed scale for the values that need them: the
// signs are those of the local scales multiplied down the chain (a parent mirrored in x gives its
// children a world scale negative in x), and the rotation is what remains. Shear that a turned
// child picks up under a non-uniformly scaled parent has no rotation or scale; those two values
// then follow the child's x axis (the matrices themselves keep the shear).
//
// The world matrix, its inverse and the chain's scale signs are kept once computed, so the many
// world queries of one frame do not rebuild the parent chain each time. Changing local values or
// the parent drops what this transform and its descendants keep. The kept values are the same
// products in the same order as computing them afresh, so results do not change.

#include "engine/core/Matrix4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vec.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& object) : object_(&object) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return *object_; }

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkWorldChanged();
  }
  Vec3 LocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 degrees);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkWorldChanged();
  }

  // Local space to the parent's: translation x rotation x scale.
  Matrix4 LocalMatrix() const;
  Matrix4 LocalToWorldMatrix() const;
  // The inverse, built from each level's inverse, so a zero scale gives zeros, not infinities.
  Matrix4 WorldToLocalMatrix() const;

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  // The world rotation: the turn left of the world matrix once the signed world scale is taken out.
  Quaternion Rotation() const;
  // Sets the local rotation so that the world rotation becomes `world`.
  void SetRotation(Quaternion world);
  Vec3 EulerAngles() const { return Rotation().ToEuler(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // The signed world scale: the lengths of the world matrix's axes with the chain's signs.
  Vec3 LossyScale() const;

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  // Offsets: scaled, turned and mirrored, not moved.
  Vec3 TransformVector(Vec3 local) const;
  Vec3 InverseTransformVector(Vec3 world) const;
  // Directions: turned and mirrored like vectors, keeping their length.
  Vec3 TransformDirection(Vec3 local) const;
  Vec3 InverseTransformDirection(Vec3 world) const;

  // Copies local values from another transform (used when cloning).
  void CopyLocalFrom(const Transform& other);

  // Drops the kept world values of this transform and its descendants. Called when local values
  // change and by the object when its parent changes.
  void MarkWorldChanged();

 private:
  // Which world values are kept. A child keeps a value only once its parent keeps it (each is
  // computed from the parent's), so a transform that keeps nothing has descendants that keep
  // nothing and the drop can stop there.
  enum Kept : unsigned char { KEPT_WORLD = 1, KEPT_INVERSE = 2, KEPT_SIGNS = 4 };

  // +1 or -1 per axis: the signs of the local scales multiplied down the chain.
  Vec3 ScaleSigns() const;

  SceneObject* object_;
  Vec3 localPosition_;
  Vec3 localEuler_;
  Quaternion localRotation_;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};

  mutable unsigned char kept_ = 0;
  mutable Matrix4 world_;
  mutable Matrix4 worldInverse_;
  mutable Vec3 signs_;
};

}  // namespace engine
