#pragma once
// Matrix4: an affine map of 3D space (rotation, scale, mirroring, shear and translation) as a
// 4 x 4 matrix whose last row is 0 0 0 1. Transforms chain them: a child's world matrix is its
// parent's world matrix times its own translation x rotation x scale, so everything drawn, hit or
// simulated under a mirrored or stretched parent lands where the same product says.

#include "engine/core/Quaternion.h"
#include "engine/core/Vec.h"

namespace engine {

struct Matrix4 {
  // Columns: the images of the x, y and z axes, then the translation.
  Vec3 x{1.0f, 0.0f, 0.0f};
  Vec3 y{0.0f, 1.0f, 0.0f};
  Vec3 z{0.0f, 0.0f, 1.0f};
  Vec3 t;

  static Matrix4 Identity() { return {}; }
  // translation x rotation x scale: scale first, then turn, then move.
  static Matrix4 TRS(Vec3 translation, const Quaternion& rotation, Vec3 scale);
  // The inverse of TRS. An axis scaled to zero maps back to zero instead of to infinity, so a
  // flattened object still gives finite local values.
  static Matrix4 InverseTRS(Vec3 translation, const Quaternion& rotation, Vec3 scale);

  Matrix4 operator*(const Matrix4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const { return x * p.x + y * p.y + z * p.z + t; }
  // Directions and offsets: the linear part only, no translation.
  Vec3 MultiplyVector(Vec3 v) const { return x * v.x + y * v.y + z * v.z; }
  // Negative when the map mirrors.
  float Determinant() const;
};

}  // namespace engine
