#pragma once
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

// The root of a screen-space UI: its children are laid out in a reference resolution that is
// scaled to the screen (matching width and height by matchWidthOrHeight, 0 = width, 1 = height,
// blended in log space so that a screen twice as wide and half as high keeps the scale at 0.5).
// Canvases draw in sortOrder (higher on top), equal orders in the order they were activated.
class Canvas : public Component {
 public:
  COMPONENT_TYPE(Canvas, Component)
  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;

  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;

  // Screen pixels per canvas unit; canvas units per screen pixel is 1 / ScaleFactor().
  float ScaleFactor() const;
  // The canvas's size in canvas units: the screen divided by the scale factor.
  Vec2 Size() const;
  // The frame of the canvas itself: origin bottom left, spanning Size().
  UiFrame RootFrame() const;
  Vec2 ScreenToCanvas(Vec2 screen) const { return screen / ScaleFactor(); }
};
