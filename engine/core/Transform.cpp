#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {
namespace {
float SafeInverse(float v) {
  return v == 0.0f ? 0.0f : 1.0f / v;
}
}  // namespace

void Transform::SetLocalEulerAngles(Vec3 degrees) {
  localEuler_ = degrees;
  localRotation_ = Quaternion::Euler(degrees);
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q;
  localEuler_ = q.ToEuler();
}

Vec3 Transform::Position() const {
  const SceneObject* parent = object_->Parent();
  return parent ? parent->GetTransform().TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  const SceneObject* parent = object_->Parent();
  localPosition_ = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
  const SceneObject* parent = object_->Parent();
  return parent ? parent->GetTransform().Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
  const SceneObject* parent = object_->Parent();
  SetLocalRotation(parent ? parent->GetTransform().Rotation().Inverse() * world : world);
}

Vec3 Transform::LossyScale() const {
  const SceneObject* parent = object_->Parent();
  return parent ? Vec3::Scale(parent->GetTransform().LossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 scaled = Vec3::Scale(LossyScale(), local);
  Quaternion rotation = Rotation();
  return Position() + (rotation.IsIdentity() ? scaled : rotation.Rotate(scaled));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 offset = world - Position();
  Quaternion rotation = Rotation();
  if (!rotation.IsIdentity())
    offset = rotation.Inverse().Rotate(offset);
  Vec3 s = LossyScale();
  return {offset.x * SafeInverse(s.x), offset.y * SafeInverse(s.y), offset.z * SafeInverse(s.z)};
}

void Transform::CopyLocalFrom(const Transform& other) {
  localPosition_ = other.localPosition_;
  localEuler_ = other.localEuler_;
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
}

}  // namespace engine
