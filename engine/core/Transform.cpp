#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Below this an axis counts as flattened away and has no direction.
constexpr float FLAT_AXIS = 1e-12f;

float Sign(float v) {
  return v < 0.0f ? -1.0f : 1.0f;
}

float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Keeps a direction's length through a linear map; a direction mapped to nothing stays nothing.
Vec3 KeepLength(Vec3 mapped, float length) {
  const float l = mapped.Length();
  return l > 0.0f ? mapped * (length / l) : Vec3{};
}

}  // namespace

void Transform::SetLocalEulerAngles(Vec3 degrees) {
  localEuler_ = degrees;
  localRotation_ = Quaternion::Euler(degrees);
  MarkWorldChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q;
  localEuler_ = q.ToEuler();
  MarkWorldChanged();
}

Matrix4 Transform::LocalMatrix() const {
  return Matrix4::TRS(localPosition_, localRotation_, localScale_);
}

Matrix4 Transform::LocalToWorldMatrix() const {
  if (!(kept_ & KEPT_WORLD)) {
    const SceneObject* parent = object_->Parent();
    world_ = parent ? parent->GetTransform().LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
    kept_ |= KEPT_WORLD;
  }
  return world_;
}

Matrix4 Transform::WorldToLocalMatrix() const {
  if (!(kept_ & KEPT_INVERSE)) {
    const Matrix4 inverse = Matrix4::InverseTRS(localPosition_, localRotation_, localScale_);
    const SceneObject* parent = object_->Parent();
    worldInverse_ = parent ? inverse * parent->GetTransform().WorldToLocalMatrix() : inverse;
    kept_ |= KEPT_INVERSE;
  }
  return worldInverse_;
}

Vec3 Transform::ScaleSigns() const {
  if (!(kept_ & KEPT_SIGNS)) {
    const Vec3 own{Sign(localScale_.x), Sign(localScale_.y), Sign(localScale_.z)};
    const SceneObject* parent = object_->Parent();
    signs_ = parent ? Vec3::Scale(parent->GetTransform().ScaleSigns(), own) : own;
    kept_ |= KEPT_SIGNS;
  }
  return signs_;
}

void Transform::MarkWorldChanged() {
  if (kept_ == 0)
    return;
  kept_ = 0;
  for (std::size_t i = 0; i < object_->ChildCount(); ++i)
    object_->Child(i)->GetTransform().MarkWorldChanged();
}

Vec3 Transform::Position() const {
  return LocalToWorldMatrix().t;
}

void Transform::SetPosition(Vec3 world) {
  const SceneObject* parent = object_->Parent();
  localPosition_ =
      parent ? parent->GetTransform().WorldToLocalMatrix().MultiplyPoint(world) : world;
  MarkWorldChanged();
}

Quaternion Transform::Rotation() const {
  const SceneObject* parent = object_->Parent();
  if (!parent)
    return localRotation_;
  const Matrix4 m = LocalToWorldMatrix();
  const Vec3 signs = ScaleSigns();
  // Take the signed scale out of the axes and square them up (Gram-Schmidt from x), which leaves
  // the turn. The chain's signs give the axes a positive orientation, so z follows from x and y.
  const Vec3 ax = m.x * signs.x;
  const Vec3 ay = m.y * signs.y;
  const float lx = Dot(ax, ax);
  if (lx > FLAT_AXIS) {
    const Vec3 rx = ax / std::sqrt(lx);
    const Vec3 py = ay - rx * Dot(rx, ay);
    const float ly = Dot(py, py);
    if (ly > FLAT_AXIS) {
      const Vec3 ry = py / std::sqrt(ly);
      return Quaternion::FromAxes(rx, ry, Cross(rx, ry));
    }
  }
  // A flattened axis has no direction to read: compose the turns instead, each seen through the
  // mirrors above it (the same result wherever the matrix has one).
  const Transform& p = parent->GetTransform();
  return p.Rotation() * localRotation_.Mirrored(p.ScaleSigns());
}

void Transform::SetRotation(Quaternion world) {
  const SceneObject* parent = object_->Parent();
  if (!parent) {
    SetLocalRotation(world);
    return;
  }
  // The inverse of the composition above: the turn relative to the parent's, seen back through
  // the parent's mirrors.
  const Transform& p = parent->GetTransform();
  SetLocalRotation((p.Rotation().Inverse() * world).Mirrored(p.ScaleSigns()));
}

Vec3 Transform::LossyScale() const {
  const SceneObject* parent = object_->Parent();
  if (!parent)
    return localScale_;
  const Matrix4 m = LocalToWorldMatrix();
  const Vec3 signs = ScaleSigns();
  return {m.x.Length() * signs.x, m.y.Length() * signs.y, m.z.Length() * signs.z};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return LocalToWorldMatrix().MultiplyPoint(local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return WorldToLocalMatrix().MultiplyPoint(world);
}

Vec3 Transform::TransformVector(Vec3 local) const {
  return LocalToWorldMatrix().MultiplyVector(local);
}

Vec3 Transform::InverseTransformVector(Vec3 world) const {
  return WorldToLocalMatrix().MultiplyVector(world);
}

Vec3 Transform::TransformDirection(Vec3 local) const {
  return KeepLength(TransformVector(local), local.Length());
}

Vec3 Transform::InverseTransformDirection(Vec3 world) const {
  return KeepLength(InverseTransformVector(world), world.Length());
}

void Transform::CopyLocalFrom(const Transform& other) {
  localPosition_ = other.localPosition_;
  localEuler_ = other.localEuler_;
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
  MarkWorldChanged();
}

}  // namespace engine
