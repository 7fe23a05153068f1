/*
 * Holds the second placement and hands its own address to the RectTransform beside it while
 * enabled; the null link on disable keeps that pointer from outliving it.
 */
#include "platform/ui/turned_rect.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

void TurnedRect::Reflect(Reflector& r) {
  r("anchorMin", anchorMin, FieldBounds{0, 1});
  r("anchorMax", anchorMax, FieldBounds{0, 1});
  r("pivot", pivot);
  r("anchoredPosition", anchoredPosition);
  r("sizeDelta", sizeDelta);
}

void TurnedRect::OnEnable() {
  if (auto* rt = Object().GetComponent<RectTransform>()) rt->LinkTurned(this);
}

void TurnedRect::OnDisable() {
  if (auto* rt = Object().GetComponent<RectTransform>()) rt->LinkTurned(nullptr);
}
