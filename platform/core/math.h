#pragma once
// The engine's math types and the one euler convention everything above uses.
//
// Left-handed world: +x right, +y up, +z forward (the running direction). Euler angles are
// degrees applied z, then x, then y (q = qy * qx * qz); reading them back gives each angle in
// [0, 360).
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// A colour of four floats in 0..1.
struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Rgba&) const = default;
};

namespace math {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Below the lower bound it becomes the lower bound, otherwise above the upper bound the upper.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

Quat FromEuler(Vec3 degrees);
// Each angle in [0, 360).
Vec3 ToEuler(Quat q);
Quat AngleAxis(float degrees, Vec3 axis);
// Forward onto +z, up as close as possible to the hint.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
// Shortest arc, t clamped to 0..1.
Quat Slerp(Quat a, Quat b, float t);
float Angle(Quat a, Quat b);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

}  // namespace math
