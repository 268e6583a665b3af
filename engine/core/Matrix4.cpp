/*
 * Builds and combines affine maps column by column, using Quaternion::Rotate for the turns; the
 * inverse is assembled directly from the same parts and expects a unit rotation.
 */
#include "engine/core/Matrix4.h"

namespace engine {
namespace {

float SafeInverse(float v) {
  return v == 0.0f ? 0.0f : 1.0f / v;
}

Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

Matrix4 Matrix4::TRS(Vec3 translation, const Quaternion& rotation, Vec3 scale) {
  Matrix4 m;
  m.x = rotation.Rotate({scale.x, 0.0f, 0.0f});
  m.y = rotation.Rotate({0.0f, scale.y, 0.0f});
  m.z = rotation.Rotate({0.0f, 0.0f, scale.z});
  m.t = translation;
  return m;
}

Matrix4 Matrix4::InverseTRS(Vec3 translation, const Quaternion& rotation, Vec3 scale) {
  // (T R S)^-1 = S^-1 R^-1 T^-1. The rows of R^-1 are the turned axes.
  const Vec3 ax = rotation.Rotate({1.0f, 0.0f, 0.0f});
  const Vec3 ay = rotation.Rotate({0.0f, 1.0f, 0.0f});
  const Vec3 az = rotation.Rotate({0.0f, 0.0f, 1.0f});
  const Vec3 inv{SafeInverse(scale.x), SafeInverse(scale.y), SafeInverse(scale.z)};
  Matrix4 m;
  // Each column gathers one coordinate from all three turned axes, which transposes the rotation,
  // and each row is divided by its own scale.
  m.x = {ax.x * inv.x, ay.x * inv.y, az.x * inv.z};
  m.y = {ax.y * inv.x, ay.y * inv.y, az.y * inv.z};
  m.z = {ax.z * inv.x, ay.z * inv.y, az.z * inv.z};
  // With no rotation, translation (4, 0, 0) and scale 2, this gives (-2, 0, 0), so the point at x
  // = 6 maps back to 3 - 2 = 1.
  m.t = -m.MultiplyVector(translation);
  return m;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 m;
  m.x = MultiplyVector(o.x);
  m.y = MultiplyVector(o.y);
  m.z = MultiplyVector(o.z);
  m.t = MultiplyPoint(o.t);
  return m;
}

float Matrix4::Determinant() const {
  return Dot(x, Cross(y, z));
}

}  // namespace engine
