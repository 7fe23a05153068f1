/*
 * Builds the engine's rotation helpers and step-limited moves on glm. Angles are degrees at the
 * interface and radians only around the glm and trigonometric calls. FromEuler and ToEuler share
 * one multiplication order, so they have to change together.
 */
#include "platform/core/math.h"

#include <cmath>

namespace math {

// The axis may have any length but zero, which cannot be normalized.
Quat AngleAxis(float degrees, Vec3 axis) {
  return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quat FromEuler(Vec3 d) {
  const Quat qx = glm::angleAxis(d.x * kDegToRad, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(d.y * kDegToRad, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(d.z * kDegToRad, Vec3(0, 0, 1));
  return qy * qx * qz;
}

float WrapDegrees(float deg) {
  // fmod keeps the sign of its input: -450 becomes -90 here and 270 after the next line.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;  // fmod of tiny negatives can round up to 360
  return r;
}

Vec3 ToEuler(Quat q) {
  // Rotation matrix of q = qy * qx * qz: m[2][1] (row 1, col 2 in row-major) = -sin(x).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row].
  const float sx = -m[2][1];
  float x, y, z;
  // Beyond about 89.7 degrees of pitch both atan2 calls would work on values near zero, and
  // rounding would decide y and z.
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(Clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold z into y.
    x = sx > 0 ? kPi / 2 : -kPi / 2;
    // At 90 degrees of pitch only y - z can be recovered: y 50 and z 20 read back as y 30 and z 0,
    // the same rotation.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return kIdentity;
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Up parallel to forward: any perpendicular will do.
    r = glm::cross(std::fabs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  // b and -b are the same rotation; with a negative dot product the flipped one is the shorter way
  // round.
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(glm::slerp(a, b, t));
}

float Angle(Quat a, Quat b) {
  const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  // The dot product is the cosine of half the angle, hence the factor 2. The clamp keeps a rounded
  // value just above 1 from turning acos into NaN.
  return 2.0f * std::acos(Clamp(d, 0.0f, 1.0f)) * kRadToDeg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle <= 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; a limit beyond the remaining angle clamps
  // to 1 and lands on the target.
  return Slerp(from, to, Clamp01(maxDegrees / angle));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target - current >= 0 ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  // The zero test still matters when maxDelta is negative: the first test then fails at the
  // target, and the division would be 0 / 0.
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

}  // namespace math
