#pragma once
#include "platform/core/math.h"
#include "platform/scene/component.h"

// The placement of a UI element inside its parent's rectangle, in canvas units (the canvas's
// reference resolution). Anchors and pivot are fractions of the parent rectangle / own size.
class RectTransform : public Component {
 public:
  COMPONENT_TYPE(RectTransform, Component)
  void Reflect(Reflector& r) override;

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // The rectangle in canvas units (origin bottom left of the canvas): min corner and size.
  void CanvasRect(Vec2& min, Vec2& size) const;
};
