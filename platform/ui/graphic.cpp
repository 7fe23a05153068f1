/*
 * Reflects the fields common to drawn elements and multiplies out their alpha on a walk to the
 * root.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"

void Graphic::Reflect(Reflector& r) {
  r("color", color);
  r("raycastTarget", raycastTarget);
}

float Graphic::EffectiveAlpha() const {
  float a = color.a;
  // Starts at this node, so a group on the same object counts.
  for (const SceneNode* n = &Node(); n; n = n->Parent())
    if (const CanvasGroup* g = n->Object().GetComponent<CanvasGroup>()) a *= g->alpha;
  return a;
}
