#pragma once
#include "platform/core/math.h"
#include "platform/scene/component.h"

// Another placement of the RectTransform on the same object, taken while its canvas's
// reference resolution is turned (Canvas::Turned: a phone held on its side under a portrait
// reference): a tray across the bottom of an upright phone can stand as a column at the side
// of a turned one. The fields mean what the RectTransform's do; the RectTransform's own are the
// upright placement, and code that moves the element writes those. Read while the object is
// active.
class TurnedRect : public Component {
 public:
  COMPONENT_TYPE(TurnedRect, Component)
  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
};
