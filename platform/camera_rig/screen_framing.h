#pragma once
#include "platform/core/math.h"
#include "platform/scene/component.h"

// Frames a virtual camera's shot for the screen's aspect, beside its VirtualCamera. The
// virtual camera's fieldOfView is the vertical angle on a screen of referenceAspect (width /
// height); a narrower screen widens it so that the same width of the scene stays in view (a
// portrait phone still sees the whole track), up to maxFieldOfView; a wider one keeps it. A
// screen on its side (wider than high, for a portrait reference) takes the vertical angle of
// the same screen held upright, so that a phone turned sideways sees as much of the track
// ahead as upright, and more to the sides. The look-at target is then shown at screenY of the
// screen's height (0 bottom, 1 top) rather than in its centre: a runner in the lower third
// with the track ahead above it.
class ScreenFraming : public Component {
 public:
  COMPONENT_TYPE(ScreenFraming, Component)
  void Reflect(Reflector& r) override;

  float referenceAspect = 9.0f / 16.0f;
  float maxFieldOfView = 90;
  float screenY = 0.5f;

  // The vertical field of view, in degrees, for `fieldOfView` at referenceAspect.
  float FieldOfView(float fieldOfView, float aspect) const;
  // `lookRotation` (looking straight at the target) turned about its own right axis so that the
  // target sits at screenY of a picture with vertical field of view `fov`.
  Quat Frame(Quat lookRotation, float fov) const;
};
