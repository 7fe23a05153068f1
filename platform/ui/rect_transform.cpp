/*
 * Turns anchors, pivot, size and offset into frames that map an element's own space to canvas
 * units. FrameOf climbs to the nearest canvas, then applies FrameIn level by level on the way back
 * down. The setters store a value and mark the layout dirty where a layout group may depend on it,
 * so groups run again before the next draw or pointer test.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/turned_rect.h"
#include "platform/ui/ui_system.h"

void RectTransform::Reflect(Reflector& r) {
  r("anchorMin", anchorMin, FieldBounds{0, 1});
  r("anchorMax", anchorMax, FieldBounds{0, 1});
  r("pivot", pivot);
  r("anchoredPosition", anchoredPosition);
  r("sizeDelta", sizeDelta);
}

// A row depends on which of its children are active.
void RectTransform::OnEnable() {
  turned_ = Object().GetComponent<TurnedRect>();
  MarkUiLayoutDirty(GetWorld());
}

void RectTransform::OnDisable() {
  turned_ = nullptr;
  MarkUiLayoutDirty(GetWorld());
}

// OnEnable also looks the component up, so the link forms whichever of the two is enabled first.
void RectTransform::LinkTurned(const TurnedRect* turned) {
  if (turned_ == turned) return;
  turned_ = turned;
  MarkUiLayoutDirty(GetWorld());
}

namespace {
void SetAndMark(RectTransform& rt, Vec2& field, Vec2 v) {
  if (field == v) return;
  field = v;
  MarkUiLayoutDirty(rt.GetWorld());
}
}  // namespace

void RectTransform::SetAnchorMin(Vec2 v) { SetAndMark(*this, anchorMin, v); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAndMark(*this, anchorMax, v); }
void RectTransform::SetPivot(Vec2 v) { SetAndMark(*this, pivot, v); }
void RectTransform::SetSizeDelta(Vec2 v) { SetAndMark(*this, sizeDelta, v); }

// Only a layout group on the parent would overwrite this position, so elsewhere a move costs no
// layout pass.
void RectTransform::SetAnchoredPosition(Vec2 v) {
  anchoredPosition = v;
  const SceneNode* parent = Node().Parent();
  if (parent && parent->Object().GetComponent<HorizontalLayoutGroup>()) MarkUiLayoutDirty(GetWorld());
}

void UiFrame::CanvasRect(Vec2& min, Vec2& size) const {
  const Vec2 a = origin + scale * rectMin;
  const Vec2 b = origin + scale * (rectMin + rectSize);
  // A negative scale mirrors the rectangle; the reported one is always the right way up.
  min = Vec2(std::min(a.x, b.x), std::min(a.y, b.y));
  size = Vec2(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

UiFrame RectTransform::FrameIn(const UiFrame& parent) const {
  const TurnedRect* t = parent.turned ? turned_ : nullptr;
  const Vec2 pivotOf = t ? t->pivot : pivot;
  const Vec2 aMin = parent.rectMin + parent.rectSize * (t ? t->anchorMin : anchorMin);
  const Vec2 aMax = parent.rectMin + parent.rectSize * (t ? t->anchorMax : anchorMax);
  const Vec2 size = (aMax - aMin) + (t ? t->sizeDelta : sizeDelta);
  // On x, with a parent from 0 to 200, anchors 0 and 1, pivot 0.5, sizeDelta -20 and no offset:
  // size is 180, the pivot lands at 100 and the rectangle spans 10 to 190.
  const Vec2 pivotPos = aMin + (aMax - aMin) * pivotOf + (t ? t->anchoredPosition : anchoredPosition);
  const Vec3 s = Node().LocalScale();
  UiFrame f;
  f.origin = parent.origin + parent.scale * pivotPos;
  f.scale = parent.scale * Vec2(s.x, s.y);
  // The pivot is the zero of the element's own space, which is why scale acts about it.
  f.rectMin = -size * pivotOf;
  f.rectSize = size;
  f.turned = parent.turned;
  return f;
}

UiFrame RectTransform::FrameOf(const SceneObject& object) {
  if (const Canvas* c = object.GetComponent<Canvas>()) return c->RootFrame();
  const SceneNode* parent = object.Node().Parent();
  const UiFrame parentFrame = parent ? FrameOf(parent->Object()) : UiFrame{};
  const RectTransform* rt = object.GetComponent<RectTransform>();
  return rt ? rt->FrameIn(parentFrame) : parentFrame;
}

void RectTransform::CanvasRect(Vec2& min, Vec2& size) const { FrameOf(Object()).CanvasRect(min, size); }
