#include "platform/ui/horizontal_layout_group.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

void HorizontalLayoutGroup::Reflect(Reflector& r) {
  r("spacing", spacing);
  r("paddingLeft", paddingLeft);
  r("paddingRight", paddingRight);
  r("wrap", wrap);
}

void HorizontalLayoutGroup::OnEnable() { MarkUiLayoutDirty(GetWorld()); }

namespace {
const RectTransform* Placed(const SceneNode* child) {
  const SceneObject& o = child->Object();
  return o.ActiveSelf() ? o.GetComponent<RectTransform>() : nullptr;
}
}  // namespace

size_t HorizontalLayoutGroup::RowEnd(size_t begin, float inner, float& width, float& height, int& count) const {
  const auto& children = Node().Children();
  width = height = 0;
  count = 0;
  size_t i = begin;
  for (; i < children.size(); ++i) {
    const RectTransform* rt = Placed(children[i]);
    if (!rt) continue;
    const float grown = width + (count > 0 ? spacing : 0) + rt->sizeDelta.x;
    // A row always takes one child, however wide.
    if (wrap && count > 0 && grown > inner) break;
    width = grown;
    height = std::max(height, rt->sizeDelta.y);
    ++count;
  }
  return i;
}

void HorizontalLayoutGroup::Apply() {
  // The rows are placed in this element's own rectangle, whose size does not depend on the
  // children, so one pass is enough.
  const float inner = RectTransform::FrameOf(Object()).rectSize.x - paddingLeft - paddingRight;
  const size_t n = Node().Children().size();
  float width = 0, height = 0, total = 0;
  int count = 0, rows = 0;
  for (size_t i = 0; i < n;) {
    i = RowEnd(i, inner, width, height, count);
    if (count == 0) continue;
    total += height + (rows > 0 ? spacing : 0);
    ++rows;
  }
  if (rows == 0) return;

  // From the top of the block of rows down, in units from this rect's middle.
  float top = total * 0.5f;
  for (size_t begin = 0; begin < n;) {
    const size_t end = RowEnd(begin, inner, width, height, count);
    const float middle = top - height * 0.5f;
    float x = paddingLeft + (inner - width) * 0.5f;
    for (size_t i = begin; i < end; ++i) {
      if (!Placed(Node().Children()[i])) continue;
      RectTransform* rt = Node().Children()[i]->Object().GetComponent<RectTransform>();
      const Vec2 size = rt->sizeDelta;
      rt->anchorMin = rt->anchorMax = Vec2(0, 0.5f);
      rt->anchoredPosition = Vec2(x + size.x * rt->pivot.x, middle + size.y * (rt->pivot.y - 0.5f));
      x += size.x + spacing;
    }
    top -= height + spacing;
    begin = end;
  }
}
