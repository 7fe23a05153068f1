#pragma once
#include "platform/core/math.h"
#include "platform/scene/component.h"

class SceneObject;
class TurnedRect;

// Where a UI element's own space lies in canvas units: canvas = origin + scale * own.
struct UiFrame {
  Vec2 origin{0, 0};
  Vec2 scale{1, 1};
  Vec2 rectMin{0, 0};  // the element's rectangle in its own space
  Vec2 rectSize{0, 0};
  bool turned = false;  // the canvas's reference resolution is turned (see TurnedRect)

  // The rectangle in canvas units (origin bottom left of the canvas).
  void CanvasRect(Vec2& min, Vec2& size) const;
};

// The placement of a UI element inside its parent's rectangle, in canvas units (the canvas's
// reference resolution). Anchors and pivot are fractions of the parent rectangle / own size.
// The node's local scale (x, y) scales the element and its children about its pivot; rotation
// and z are ignored. While the canvas is turned, a TurnedRect on the same object gives the
// placement instead.
//
// Drawing and pointer tests read the fields as they are. Layout groups run only when something
// they read changed: code that changes a rect in play uses the setters, which tell them.
class RectTransform : public Component {
 public:
  COMPONENT_TYPE(RectTransform, Component)
  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);
  // A position only matters to a layout group that places this element, which sets it again.
  void SetAnchoredPosition(Vec2 v);

  // The rectangle in canvas units (origin bottom left of the canvas): min corner and size.
  void CanvasRect(Vec2& min, Vec2& size) const;
  // This element's frame, given the frame of the parent rectangle.
  UiFrame FrameIn(const UiFrame& parent) const;
  // The frame of any object of a canvas: a canvas root spans the canvas; an object without a
  // rect transform shares its parent's frame; outside any canvas the frame is empty.
  static UiFrame FrameOf(const SceneObject& object);

  // The TurnedRect on the same object while both are active (set by either's OnEnable).
  void LinkTurned(const TurnedRect* turned);

 private:
  const TurnedRect* turned_ = nullptr;
};
