#include "engine/core/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.0f;
constexpr float RAD_TO_DEG = 180.0f / std::numbers::pi_v<float>;

// Keeps an angle in [0, 360), as rotation values read back from a transform are.
float Wrap360(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f)
    a += 360.0f;
  if (a >= 359.9999f)
    a = 0.0f;
  return a;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vec3 axis) {
  float len = axis.Length();
  if (len == 0.0f)
    return {};
  axis = axis / len;
  float half = degrees * DEG_TO_RAD * 0.5f;
  float s = std::sin(half);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::FromAxes(Vec3 ax, Vec3 ay, Vec3 az) {
  // The classic conversion from a rotation matrix (columns ax, ay, az), taking the largest of the
  // four components first so nothing divides by a small number.
  const float trace = ax.x + ay.y + az.z;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(ay.z - az.y) / s, (az.x - ax.z) / s, (ax.y - ay.x) / s, 0.25f * s};
  } else if (ax.x > ay.y && ax.x > az.z) {
    const float s = std::sqrt(1.0f + ax.x - ay.y - az.z) * 2.0f;
    q = {0.25f * s, (ay.x + ax.y) / s, (az.x + ax.z) / s, (ay.z - az.y) / s};
  } else if (ay.y > az.z) {
    const float s = std::sqrt(1.0f + ay.y - ax.x - az.z) * 2.0f;
    q = {(ay.x + ax.y) / s, 0.25f * s, (az.y + ay.z) / s, (az.x - ax.z) / s};
  } else {
    const float s = std::sqrt(1.0f + az.z - ax.x - ay.y) * 2.0f;
    q = {(az.x + ax.z) / s, (az.y + ay.z) / s, 0.25f * s, (ax.y - ay.x) / s};
  }
  const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (len == 0.0f || !std::isfinite(len))
    return {};
  q = {q.x / len, q.y / len, q.z / len, q.w / len};
  // A pure turn about z keeps exact zeros in x and y, so it reads back as one angle.
  if (std::fabs(q.x) < 1e-7f && std::fabs(q.y) < 1e-7f) {
    q.x = 0.0f;
    q.y = 0.0f;
  }
  return q;
}

Quaternion Quaternion::Mirrored(Vec3 signs) const {
  // D R D for a diagonal D of signs: the axis is a pseudo-vector, so it flips with D and again
  // with D's determinant.
  const float det = signs.x * signs.y * signs.z;
  return {det * signs.x * x, det * signs.y * y, det * signs.z * z, w};
}

Quaternion Quaternion::Euler(Vec3 d) {
  if (d.x == 0.0f && d.y == 0.0f)
    return AngleAxis(d.z, {0, 0, 1});
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quaternion::Rotate(Vec3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vec3 q{x, y, z};
  auto cross = [](Vec3 a, Vec3 b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  Vec3 t = cross(q, v) * 2.0f;
  return v + t * w + cross(q, t);
}

Vec3 Quaternion::ToEuler() const {
  if (x == 0.0f && y == 0.0f) {
    return {0.0f, 0.0f, Wrap360(2.0f * std::atan2(z, w) * RAD_TO_DEG)};
  }
  // Inverse of Y * X * Z.
  float sinX = 2.0f * (w * x - y * z);
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey, ez;
  if (std::fabs(sinX) < 0.9999f) {
    ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  } else {
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0.0f;
  }
  return {Wrap360(ex * RAD_TO_DEG), Wrap360(ey * RAD_TO_DEG), Wrap360(ez * RAD_TO_DEG)};
}

}  // namespace engine
