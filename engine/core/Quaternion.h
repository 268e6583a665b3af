#pragma once
// Quaternion: a rotation. Euler angles are in degrees and apply about z, then x, then y, the
// order the scenes' rotation values are written in.

#include "engine/core/Vec.h"

namespace engine {

struct Quaternion {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

  static Quaternion Identity() { return {}; }
  static Quaternion Euler(Vec3 degrees);
  static Quaternion AngleAxis(float degrees, Vec3 axis);
  // The rotation that turns the x, y and z axes onto the given orthonormal, right-handed axes.
  static Quaternion FromAxes(Vec3 x, Vec3 y, Vec3 z);
  Vec3 ToEuler() const;
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion operator*(const Quaternion& o) const;
  Vec3 Rotate(Vec3 v) const;
  // The same turn seen in a mirror that flips the axes whose sign is negative: in a world mirrored
  // in x, a counter-clockwise turn about z looks clockwise.
  Quaternion Mirrored(Vec3 signs) const;
  bool IsIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
};

}  // namespace engine
