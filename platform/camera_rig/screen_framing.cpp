#include "platform/camera_rig/screen_framing.h"

#include <cmath>

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

void ScreenFraming::Reflect(Reflector& r) {
  // Screens from a strip to a banner; angles a projection can make.
  r("referenceAspect", referenceAspect, FieldBounds{0.05, 20});
  r("maxFieldOfView", maxFieldOfView, FieldBounds{1, 179});
  r("screenY", screenY, FieldBounds{0, 1});
}

float ScreenFraming::FieldOfView(float fieldOfView, float aspect) const {
  // A screen on its side frames as the same screen held upright: as much of the track ahead,
  // and more of the sides.
  if (aspect > 1 && referenceAspect < 1) aspect = 1 / aspect;
  if (!(aspect > 0) || aspect >= referenceAspect) return fieldOfView;
  // The same horizontal half-angle as at the reference aspect.
  const float halfWidth = std::tan(fieldOfView * 0.5f * kDegToRad) * referenceAspect;
  const float widened = 2 * std::atan(halfWidth / aspect) / kDegToRad;
  return std::fmax(fieldOfView, std::fmin(widened, maxFieldOfView));
}

Quat ScreenFraming::Frame(Quat lookRotation, float fov) const {
  // A point at height y on the picture (-1 bottom, 1 top) lies atan(y * tan(fov / 2)) above the
  // axis; tilting the camera up by that angle brings the target down to it.
  const float y = 2 * math::Clamp01(screenY) - 1;
  const float tilt = std::atan(-y * std::tan(fov * 0.5f * kDegToRad)) / kDegToRad;
  return lookRotation * math::AngleAxis(-tilt, Vec3(1, 0, 0));
}
