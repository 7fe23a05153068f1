/*
 * Hands the group's two fields to the reflector, alpha with bounds 0 to 1.
 */
#include "platform/ui/canvas_group.h"

void CanvasGroup::Reflect(Reflector& r) {
  r("alpha", alpha, FieldBounds{0, 1});
  r("blocksRaycasts", blocksRaycasts);
}
