#include "engine/core/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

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
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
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
    return {0.0f, 0.0f, Wrap360(2.0f * std::atan2(z, w) * kRadToDeg)};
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
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

}  // namespace engine
