#include "platform/camera_rig/screen_framing.h"

#include <cmath>
#include <string>

#include "platform/scene/level_check.h"

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

void ScreenFraming::Reflect(Reflector& r) {
  r("referenceAspect", referenceAspect);
  r("maxFieldOfView", maxFieldOfView);
  r("screenY", screenY);
}

void ScreenFraming::CheckLevel(LevelCheck& check) const {
  if (!(referenceAspect > 0.05f && referenceAspect < 20))
    check.Problem("referenceAspect", "a width / height between 0.05 and 20", std::to_string(referenceAspect));
  if (!(maxFieldOfView > 1 && maxFieldOfView < 179))
    check.Problem("maxFieldOfView", "degrees between 1 and 179", std::to_string(maxFieldOfView));
  if (!(screenY >= 0 && screenY <= 1)) check.Problem("screenY", "a share of the screen in 0..1", std::to_string(screenY));
}

float ScreenFraming::FieldOfView(float fieldOfView, float aspect) const {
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
