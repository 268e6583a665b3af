#pragma once
// Transform: where a scene object is. Local values are relative to the parent; world values are
// derived through the parent chain. Rotations are Euler angles in degrees (applied z, x, y).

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
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 LocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 degrees);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quaternion Rotation() const;
  void SetRotation(Quaternion world);
  Vec3 EulerAngles() const { return Rotation().ToEuler(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // The world scale, ignoring any shear that rotated parents would add.
  Vec3 LossyScale() const;

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Copies local values from another transform (used when cloning).
  void CopyLocalFrom(const Transform& other);

 private:
  SceneObject* object_;
  Vec3 localPosition_;
  Vec3 localEuler_;
  Quaternion localRotation_;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
