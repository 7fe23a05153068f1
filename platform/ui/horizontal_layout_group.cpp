/*
 * Centres a row in two passes over the children: the first sums the widths, the second writes
 * anchors and positions. Both passes must skip the same children, or the row ends up off centre.
 * Enabling only marks the layout dirty; the UI system calls Apply() later.
 */
#include "platform/ui/horizontal_layout_group.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

void HorizontalLayoutGroup::Reflect(Reflector& r) {
  r("spacing", spacing);
  r("paddingLeft", paddingLeft);
  r("paddingRight", paddingRight);
}

void HorizontalLayoutGroup::OnEnable() { MarkUiLayoutDirty(GetWorld()); }

void HorizontalLayoutGroup::Apply() {
  // The row is placed in this element's own rectangle, whose size does not depend on the
  // children, so one pass is enough.
  const float width = RectTransform::FrameOf(Object()).rectSize.x;

  float total = 0;
  int count = 0;
  for (const SceneNode* child : Node().Children()) {
    const SceneObject& o = child->Object();
    const RectTransform* rt = o.GetComponent<RectTransform>();
    if (!o.ActiveSelf() || !rt) continue;
    total += rt->sizeDelta.x;
    ++count;
  }
  if (count == 0) return;
  total += spacing * static_cast<float>(count - 1);

  const float inner = width - paddingLeft - paddingRight;
  // Width 500, no padding, two children of 100 and spacing 10: total is 210 and x starts at 145. A
  // row too wide overflows both sides equally.
  float x = paddingLeft + (inner - total) * 0.5f;
  for (SceneNode* child : Node().Children()) {
    SceneObject& o = child->Object();
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (!o.ActiveSelf() || !rt) continue;
    const Vec2 size = rt->sizeDelta;
    rt->anchorMin = rt->anchorMax = Vec2(0, 0.5f);
    // The position is that of the pivot, hence the added share of the size: the child starting at
    // 145 with pivot 0.5 goes to 195.
    rt->anchoredPosition = Vec2(x + size.x * rt->pivot.x, size.y * (rt->pivot.y - 0.5f));
    x += size.x + spacing;
  }
}
