#pragma once
#include <cstddef>

#include "platform/scene/component.h"

// Lays its active children out in a row, left to right in child order, centred in its rect
// (between the paddings) and vertically centred. With wrap, a child that would reach past the
// paddings starts another row below (rows spacing apart, each centred, the rows together
// centred vertically): a tray that is a row across an upright phone is a block of rows in a
// column at the side of a turned one. Children keep their own size; their anchors are set to
// the left middle of this rect. The UI system applies it before a pointer test and before
// drawing, when something it reads changed (see UiSystem::MarkLayoutDirty).
class HorizontalLayoutGroup : public Component {
 public:
  COMPONENT_TYPE(HorizontalLayoutGroup, Component)
  void Reflect(Reflector& r) override;
  void OnEnable() override;
  float spacing = 10;
  float paddingLeft = 0;
  float paddingRight = 0;
  bool wrap = false;

  void Apply();

 private:
  // The children from `begin` that make one row in `inner` width: returns the index past its
  // last one, with the row's width (gaps included), height and count of active children.
  size_t RowEnd(size_t begin, float inner, float& width, float& height, int& count) const;
};
